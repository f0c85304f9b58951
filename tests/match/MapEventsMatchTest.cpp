// The map events in a match run by the controller with its combat side: the
// child "MapEvents" made at start-up, monkeys dropped at turn openings, the
// minion cap, the opening held while throws are pending, volcanoes owned by
// the turn's seat, and the events' step only on ticks that run.

#include <gtest/gtest.h>

#include <filesystem>

#include "../match/MatchRig.h"
#include "combat/Silhouette.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/DebrisPlacement.h"
#include "match/EventMarkerNode.h"
#include "match/MapEventsNode.h"
#include "match/MatchCombat.h"
#include "match/MatchEventLog.h"
#include "world/MapEventRules.h"
#include "world/SmokeRules.h"
#include "world/Volcano.h"

namespace qel {
namespace {

using json = nlohmann::json;

struct EventsMatch {
    std::shared_ptr<MatchCombat> c;
    test::MatchRig rig;
    explicit EventsMatch(const std::string& map, json extra = json::object())
        : rig(settings(map, std::move(extra)), test::flat_land(1280, 560, 460), {},
              test::assembled(&c, MatchKind::WINDOW)) {}
    ~EventsMatch() {
        Silhouette::clear_caches();
        SpellLoader::clear_cache();
    }
    static json settings(const std::string& map, json extra) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        Loadout::reset_catalog();
        json s{{"players", 2}, {"seed", 11}, {"turn_time", 0}, {"map", map}, {"arma_from", 0}};
        for (auto& [k, v] : extra.items()) s[k] = v;
        return s;
    }
    Game& g() { return *rig.game; }
    MapEventsNode* node() { return dynamic_cast<MapEventsNode*>(g().find_child(MapEventsNode::NAME)); }
    int monkeys_of(int seat) {
        int n = 0;
        for (const Creature* m : g().state().creatures)
            if (m && m->owner_player_index == seat && m->creature_type_id == MapEventRules::MONKEY_STATE) ++n;
        return n;
    }
    // The seat's turn open for it: moving, or also aiming when `or_aiming`.
    bool move_of(int seat, int limit = 3000, bool or_aiming = false) {
        for (int i = 0; i < limit; ++i) {
            const TurnPhase p = g().turn_phase();
            if (g().current_player_index() == seat && (p == TurnPhase::MOVE || (or_aiming && p == TurnPhase::AIM)))
                return true;
            rig.tick();
        }
        return false;
    }
    bool skip_to(int seat, bool or_aiming = false) {
        rig.script.push_back(test::with_command("skip"));
        rig.tick(2);
        return move_of(seat, 3000, or_aiming);
    }
};

TEST(MapEventsMatch, StartUpMakesTheEventsChildFromTheSettings) {
    EventsMatch m("Rod'Or Areririd", json{{"zombie_monkeys", true}});
    ASSERT_TRUE(m.rig.start());
    MapEventsNode* n = m.node();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->events.event_name(), "monkey");
    EXPECT_TRUE(n->events.zombie_monkeys);
    EXPECT_EQ(n->events.start_from, 0);
    EXPECT_EQ(dynamic_cast<GameCombat&>(m.c->combat()).map_events, &n->events);
    EventsMatch off("Rod'Or Areririd", json{{"map_events", false}});
    ASSERT_TRUE(off.rig.start());
    ASSERT_NE(off.node(), nullptr);
    EXPECT_FALSE(off.node()->events.enabled);
    ASSERT_TRUE(off.move_of(0));
    EXPECT_EQ(off.monkeys_of(0), 0) << "switched off: no strike";
}

TEST(MapEventsMatch, AMonkeyDropsAtEachOpeningUntilTheSeatHoldsFourMinions) {
    EventsMatch m("Rod'Or Areririd");
    ASSERT_TRUE(m.rig.start());
    ASSERT_TRUE(m.move_of(0));
    EXPECT_EQ(m.monkeys_of(0), 1) << "the first opening's strike";
    EXPECT_EQ(m.monkeys_of(1), 0);
    ASSERT_TRUE(m.skip_to(1));
    EXPECT_EQ(m.monkeys_of(1), 1);
    // Seat 0 reaches four minions: its next opening drops none.
    auto minion = std::make_shared<Spell>();
    minion->spell_name = "Filler";
    minion->summon_creature = true;
    minion->creature_type_id = 3;
    minion->creature_hp = 30;
    minion->creature_size = 24;
    for (double x : {100.0, 140.0, 180.0}) ASSERT_TRUE(m.c->combat()._make_minion(minion, 0, Point2{x, 440.0}));
    const size_t before = m.g().state().creatures.size();
    ASSERT_TRUE(m.skip_to(0));
    EXPECT_EQ(m.monkeys_of(0), 1);
    EXPECT_EQ(m.g().state().creatures.size(), before) << "a seat with four minions gets no monkey";
}

TEST(MapEventsMatch, PendingThrowsHoldTheOpeningAndTheEventsStepOnlyOnRunningTicks) {
    EventsMatch m("Rod'Or Areririd");
    ASSERT_TRUE(m.rig.start());
    ASSERT_TRUE(m.move_of(0));
    ASSERT_TRUE(m.skip_to(1));
    // Seat 0's monkey has landed; at seat 0's next opening it throws.
    m.rig.script.push_back(test::with_command("skip"));
    bool held_open = false;
    for (int i = 0; i < 3000 && !(m.g().current_player_index() == 0 && m.g().turn_phase() == TurnPhase::MOVE); ++i) {
        m.rig.tick();
        if (m.g().current_player_index() == 0 && m.c->monkey_throws_pending(m.g()) > 0) {
            held_open = true;
            EXPECT_EQ(m.g().turn_phase(), TurnPhase::FIRE) << "the opening waits for the throw";
        }
    }
    EXPECT_TRUE(held_open) << "the monkey threw at its seat's opening";
    EXPECT_EQ(m.c->monkey_throws_pending(m.g()), 0);
    // A held match steps nothing of the events.
    MapEventsNode* n = m.node();
    ASSERT_NE(n, nullptr);
    const int64_t stepped = n->ticks_stepped;
    m.rig.tick(3);
    EXPECT_EQ(n->ticks_stepped, stepped + 3);
    m.g().hold().set_menu_paused(true);
    m.rig.tick(5);
    EXPECT_EQ(n->ticks_stepped, stepped + 3);
    m.g().hold().set_menu_paused(false);
}

TEST(MapEventsMatch, AVolcanoRisesForTheTurnsSeatAndTheOpeningWaitsForItsEruption) {
    EventsMatch m("Redur'o Dudizera");
    ASSERT_TRUE(m.rig.start());
    // Turn 0 is on the period: the first opening erupts for seat 0.
    EXPECT_TRUE(m.c->volcano_erupting(m.g()));
    EXPECT_EQ(m.g().turn_phase(), TurnPhase::FIRE);
    EXPECT_EQ(m.node()->events.volcano_count(), 1u);
    ASSERT_TRUE(m.move_of(0));
    EXPECT_FALSE(m.c->volcano_erupting(m.g()));
    // The owner's fall ends its volcano.
    m.g().player(0)->hp = 0;
    m.g().verdict().check(false);
    EXPECT_EQ(m.node()->events.volcano_count(), 0u);
}

// What an event volcano tells the screen: its record's cast sound where it
// rises, the crater's sound while a salvo opens, each shot's own cast sound
// without a position, and, when its five turns are over, its record's
// explosion where it stood.
TEST(MapEventsMatch, AnEventVolcanoSoundsItsRiseCraterAndShotsAndEndsWithItsBlast) {
    struct Heard : MatchEventView {
        std::vector<std::pair<std::string, Vec2>> casts;
        std::vector<std::pair<std::string, Vec2>> blasts;
        void drain(std::span<const MatchEvent> events) override {
            for (const MatchEvent& e : events) {
                if (const auto* c = std::get_if<CastSounded>(&e); c && c->spell.get())
                    casts.emplace_back(c->spell.get()->spell_name, c->at);
                if (const auto* b = std::get_if<ExplosionShown>(&e); b && b->spell.get())
                    blasts.emplace_back(b->spell.get()->spell_name, b->at);
            }
        }
        int casts_of(const std::string& name, bool placed) const {
            int n = 0;
            for (const auto& [spell, at] : casts) n += spell == name && (placed == (at.x != 0.0f || at.y != 0.0f));
            return n;
        }
    };
    auto heard = std::make_shared<Heard>();
    EventsMatch m("Redur'o Dudizera");
    m.g().events().attach(heard);
    ASSERT_TRUE(m.rig.start());
    // The salvo falls near the wendrels: here they outlast it.
    for (int seat = 0; seat < 2; ++seat) {
        m.g().player(seat)->MAX_HP = 1000000;
        m.g().player(seat)->hp = 1000000;
    }
    ASSERT_EQ(m.node()->events.volcano_count(), 1u);
    const EventPoint where = m.node()->events.standing_volcanoes().front();
    ASSERT_TRUE(m.move_of(0));
    // The rise and the crater's sound at the volcano, the shots' without a place.
    EXPECT_GE(heard->casts_of("Volcano", true), 2);
    EXPECT_GE(heard->casts_of("Fire Ball", false) + heard->casts_of("Napalm Bomb", false), 1);
    EXPECT_EQ(heard->casts_of("Fire Ball", true) + heard->casts_of("Napalm Bomb", true), 0);
    // Four more eruptions at seat 0's openings, then the fifth opening ends it.
    auto blasts_at_the_volcano = [&] {
        int n = 0;
        for (const auto& [spell, at] : heard->blasts)
            n += spell == "Volcano" && at.x == static_cast<float>(where.x) && at.y == static_cast<float>(where.y);
        return n;
    };
    const int at_rise = blasts_at_the_volcano();
    for (int turn = 0; turn < Volcano::MAX_TURNS && blasts_at_the_volcano() == at_rise; ++turn) {
        // A wendrel the salvos dropped in the sea opens its turn aiming its way out.
        ASSERT_TRUE(m.skip_to(1, true));
        ASSERT_TRUE(m.skip_to(0, true));
    }
    EXPECT_EQ(blasts_at_the_volcano(), at_rise + 1) << "one closing blast where it stood";
}

TEST(MapEventsMatch, AnArenaWithoutEventsStrikesNothing) {
    EventsMatch m("Grassy Hills");
    ASSERT_TRUE(m.rig.start());
    ASSERT_NE(m.node(), nullptr);
    EXPECT_EQ(m.node()->events.event_name(), "");
    ASSERT_TRUE(m.move_of(0));
    ASSERT_TRUE(m.skip_to(1));
    EXPECT_EQ(m.g().state().creatures.size(), 0u);
}

TEST(MapEventsMatch, AVanishCountsDownAtItsOwnersOpeningsAndHidesUntilThen) {
    EventsMatch m("Grassy Hills");
    ASSERT_TRUE(m.rig.start());
    ASSERT_TRUE(m.move_of(0));
    auto& combat = dynamic_cast<GameCombat&>(m.c->combat());
    const UnitRef me(m.g().player(0));
    const UnitRef other(m.g().player(1));
    combat.smoke.set_vanish(me, 2);
    EXPECT_TRUE(combat._smoke_hidden(me));
    EXPECT_TRUE(combat._smoke_hidden_from(other, me));
    ASSERT_TRUE(m.skip_to(1));
    EXPECT_TRUE(combat._smoke_hidden(me)) << "another seat's opening leaves it";
    ASSERT_TRUE(m.skip_to(0));
    EXPECT_TRUE(combat._smoke_hidden(me)) << "one of two turns gone";
    ASSERT_TRUE(m.skip_to(1));
    ASSERT_TRUE(m.skip_to(0));
    EXPECT_FALSE(combat._smoke_hidden(me)) << "ended at the owner's second opening";
    // Being struck ends a vanish at once.
    combat.smoke.set_vanish(me, 2);
    combat._smoke_struck(me);
    EXPECT_FALSE(combat._smoke_hidden(me));
}

TEST(MapEventsMatch, TheMarkerDrawsEachComingStrikeAndRunsThroughAHold) {
    EventsMatch m("Rod'Or Areririd");
    ASSERT_TRUE(m.rig.start());
    ASSERT_TRUE(m.move_of(0));
    auto* marker = dynamic_cast<EventMarkerNode*>(m.g().find_child(EventMarkerNode::NAME));
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->is_in_group("hold_keeps_running"));
    m.rig.tick(1);
    const auto& strikes = marker->shown();
    ASSERT_FALSE(strikes.empty());
    EXPECT_EQ(strikes.size(), m.node()->events.next_strikes(m.g()).size());
    EXPECT_GT(strikes.front().turn, m.g().turns().number()) << "never the current turn";
    ASSERT_TRUE(marker->update_drawing());
    EXPECT_EQ(marker->commands().size(), 4 * strikes.size()) << "base, band, shine and the icon per bubble";
    // Held: the match stands, the marker's clock runs on.
    m.g().hold().set_menu_paused(true);
    const double clock = marker->clock;
    m.rig.tick(4);
    EXPECT_GT(marker->clock, clock);
    m.g().hold().set_menu_paused(false);
    // Once the match is over nothing is foretold.
    m.g().state().game_over = true;
    m.rig.tick(1);
    EXPECT_TRUE(marker->shown().empty());
}

// A computer seat that stays idle.
class IdleBot : public SeatPlayer {
public:
    nlohmann::json sample(Game&) override { return json::array({0, 0, 0, 0, 0, json::array()}); }
    std::vector<int64_t> book() const override { return {}; }
    std::string display_name() const override { return {}; }
};

TEST(MapEventsMatch, BotSidesRememberWhereTheyLastSawAUnit) {
    SmokeBooks::forget_all();
    EventsMatch m("Grassy Hills");
    change_ports(m.g(), [&](MatchPorts& p) { p.seat_players.emplace_back(1, std::make_shared<IdleBot>()); });
    ASSERT_TRUE(m.rig.start());
    m.rig.tick(3);
    const Player* me = m.g().player(0);
    const int side = 1;  // free-for-all: the bot seat's own side
    const EventPoint far{-999.0, -999.0};
    const EventPoint seen = SmokeBooks::last_seen(m.c->match_serial, static_cast<int64_t>(me->unit_id()), side, far);
    EXPECT_DOUBLE_EQ(seen.x, me->position.x);
    // A vanished unit keeps the place where it was last seen.
    auto& combat = dynamic_cast<GameCombat&>(m.c->combat());
    combat.smoke.set_vanish(UnitRef(m.g().player(0)), 3);
    const double x0 = me->position.x;
    m.g().player(0)->position.x += 50.0f;
    m.rig.tick(1);
    EXPECT_DOUBLE_EQ(SmokeBooks::last_seen(m.c->match_serial, static_cast<int64_t>(me->unit_id()), side, far).x, x0);
    // Another match starts with empty books.
    EventsMatch other("Grassy Hills");
    EXPECT_NE(other.c->match_serial, m.c->match_serial);
    SmokeBooks::forget_all();
}

TEST(MapEventsMatch, AHeadlessHostPlacesNoScenery) {
    for (const bool server : {false, true}) {
        EventsMatch m("Ashen Shrines", json{{"map_events", false}});
        ASSERT_TRUE(m.rig.start());
        m.rig.reg.current_map_data = json{{"classic_type", DebrisNode::ASHEN_SHRINES_TYPE}, {"seed", 99}};
        m.c->server_mode = server;
        m.g().arena_edges().refit_to_land();
        EXPECT_EQ(m.g().find_child(DebrisNode::NAME) != nullptr, !server) << server;
        m.c->create_map_events(m.g(), MapEventSettings{});
        EXPECT_EQ(m.g().find_child(EventMarkerNode::NAME) != nullptr, !server) << server;
        EXPECT_NE(m.g().find_child(MapEventsNode::NAME), nullptr) << "the strikes are simulation";
    }
}

}  // namespace
}  // namespace qel
