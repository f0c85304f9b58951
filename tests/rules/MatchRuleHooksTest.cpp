// A minion's cast, cancel and exploding death, the zombie monkeys' hop and
// the Gate offered under the water, in matches the root assembles.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AssembledRig.h"
#include "combat/Projectile.h"
#include "platform/scene/ObjectRef.h"
#include "app/NullPorts.h"
#include "core/Loadout.h"
#include "core/SimInput.h"
#include "core/WaterRules.h"
#include "core/SpellLoader.h"
#include "match/MatchEventLog.h"
#include "match/SpellbookPanel.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"

namespace qel {
namespace {

using nlohmann::json;
using test::AssembledRig;

json duel() { return json{{"players", 2}, {"sim_seed", 4}, {"turn_time", 0}}; }

constexpr int STORM_SHIELD_ID = 41;
constexpr int HURRICANE_ID = 39;

// Collects the bursts the match shows.
class BurstsSeen : public MatchEventView {
public:
    std::vector<Vec2> at;
    void drain(std::span<const MatchEvent> events) override {
        for (const MatchEvent& e : events)
            if (const auto* b = std::get_if<BurstShown>(&e)) at.push_back(b->at);
    }
};

// Seat 0's minion of the summon record, landed and picked in the first MOVE.
Creature* picked_minion(AssembledRig& a, const std::string& summon) {
    test::MatchRig& rig = *a.rig;
    Game& g = a.game();
    EXPECT_TRUE(rig.start());
    EXPECT_GT(rig.until(TurnPhase::MOVE), 0);
    const SpellPtr record = SpellLoader::fetch(summon);
    EXPECT_TRUE(record) << summon;
    if (!record) return nullptr;
    Player* wendrel = g.player(0);
    Creature* m = MinionMaker::summon(g, g, record, 0, Vec2{wendrel->position.x + 60, wendrel->position.y - 20});
    EXPECT_TRUE(m);
    if (!m) return nullptr;
    for (int i = 0; i < 200 && !(m->mover && m->mover->on_ground); ++i) rig.tick();
    rig.script.push_back(test::with_command("cycle"));
    rig.tick();
    EXPECT_EQ(g.unit_control().selected(), m);
    return m;
}

// Seat 0's frost giant picked, with its first spell (a bolt) aimed.
Creature* aiming_giant(AssembledRig& a) {
    Creature* giant = picked_minion(a, "Spells/Book of Frost/Spells/summon_frost_giant");
    if (!giant) return nullptr;
    a.rig->script.push_back(test::with_command("spell", json::array({0})));
    a.rig->tick();
    EXPECT_EQ(a.game().turn_phase(), TurnPhase::AIM);
    EXPECT_EQ(giant->phase, Creature::Phase::AIM);
    return giant;
}

// A world click of the fire button at the point.
json click_at(Vec2 at) {
    const int64_t fire = SimInput::_bit("fire");
    return json::array({fire, fire, 0, static_cast<int>(at.x), static_cast<int>(at.y), json::array()});
}

// Every spell a minion's record gives is cast from the picked minion: the
// pick takes the turn to its FIRE phase through the cast dispatch, aimed at
// the other wendrel, as a wendrel's own cast does.
TEST(MinionCasts, APickedMinionCastsEverySpellItsRecordGives) {
    test::install_content();
    const char* const summons[] = {
        "Spells/Book of Arcane/Spells/summon_imps",       "Spells/Book of Frost/Spells/summon_sylph",
        "Spells/Book of Frost/Spells/summon_frost_giant", "Spells/Book of Stone/Spells/summon_dwarf",
        "Spells/Book of Nature/Spells/summon_man_trap",   "Spells/Book of Storm/Spells/summon_storm_sprite",
        "Spells/Book of Void/Spells/summon_stalker",      "Spells/Book of Overlight/Spells/summon_pixies",
        "Spells/Book of Seas/Spells/summon_brine_goblin",
    };
    int cast = 0;
    for (const char* summon : summons) {
        const SpellPtr record = SpellLoader::fetch(summon);
        ASSERT_TRUE(record) << summon;
        for (size_t slot = 0; slot < record->creature_spells.size(); ++slot) {
            const std::string name = record->creature_spells[slot] ? record->creature_spells[slot]->spell_name : "";
            SCOPED_TRACE(std::string(summon) + ": " + name);
            AssembledRig a(MatchKind::HEADLESS_BOTS, duel());
            Game& g = a.game();
            // Two minion spells ask the owner's book for their partner.
            const SpellList book{Loadout::by_id(STORM_SHIELD_ID), Loadout::by_id(HURRICANE_ID)};
            g.state().player_loadouts = {book, book};
            Creature* m = picked_minion(a, summon);
            ASSERT_TRUE(m);
            ASSERT_EQ(g.state().spell_panel->spells.size(), record->creature_spells.size());
            a.rig->script.push_back(test::with_command("spell", json::array({static_cast<int>(slot)})));
            a.rig->tick();
            ASSERT_NE(g.turn_phase(), TurnPhase::MOVE) << "the pick was refused";
            // At the other wendrel; a seed is planted in the open between them.
            Vec2 target = g.player(1)->position;
            if (g.click_mode() == Game::SEED) target = Vec2{(m->position.x + target.x) / 2, target.y - 100};
            // A charged aim fires by the cast command; a click fires the rest.
            if (g.turn_phase() == TurnPhase::AIM && g.click_mode() == Game::NO_MODE && !m->fixed_strength)
                a.rig->script.push_back(test::with_command("cast", json::array({target.x, target.y, 40})));
            else
                a.rig->script.push_back(click_at(target));
            bool fired = false;
            for (int i = 0; i < 4 && !fired; ++i) {
                a.rig->tick();
                fired = g.turn_phase() == TurnPhase::FIRE || g.turn_phase() == TurnPhase::RESOLVE;
            }
            EXPECT_TRUE(fired) << "the cast left the match in phase " << static_cast<int>(g.turn_phase());
            EXPECT_FALSE(g.picks().pick_is_open());
            cast += fired;
        }
    }
    EXPECT_GT(cast, 0);
}

// A cast minion's bolt is the cast dispatch's plain route: a shot of the
// seat flies from the minion.
TEST(MinionCasts, AMinionsBoltFliesAsTheSeatsShot) {
    test::install_content();
    AssembledRig a(MatchKind::WINDOW, duel());
    Game& g = a.game();
    Creature* giant = aiming_giant(a);
    ASSERT_TRUE(giant);
    ASSERT_TRUE(giant->fixed_strength);
    a.rig->script.push_back(click_at(g.player(1)->position));
    a.rig->tick();
    EXPECT_EQ(g.turn_phase(), TurnPhase::FIRE);
    EXPECT_NE(a.combat().last_route, 0) << "the cast went through the dispatch";
    EXPECT_EQ(giant->phase, Creature::Phase::MOVE);
}

// Cancelling a minion's aim hands the turn back to MOVE with the pick gone;
// the seat may pick again.
TEST(MinionCasts, ACancelledMinionAimHandsTheTurnBack) {
    test::install_content();
    AssembledRig a(MatchKind::HEADLESS_BOTS, duel());
    Game& g = a.game();
    Creature* giant = aiming_giant(a);
    ASSERT_TRUE(giant);
    const int64_t cancel = SimInput::_bit("cancel_aim");
    a.rig->script.push_back(json::array({cancel, cancel, 0, 0, 0, json::array()}));
    a.rig->tick();
    EXPECT_EQ(g.turn_phase(), TurnPhase::MOVE);
    EXPECT_FALSE(g.current_spell());
    EXPECT_FALSE(giant->fixed_strength);
    EXPECT_EQ(g.click_mode(), Game::NO_MODE);
    EXPECT_EQ(g.state().spell_panel->selected_index, -1);
    a.rig->script.push_back(test::with_command("spell", json::array({0})));
    a.rig->tick();
    EXPECT_EQ(g.turn_phase(), TurnPhase::AIM) << "the seat picks again";
    EXPECT_EQ(giant->phase, Creature::Phase::AIM);
}

// Vine Bloom is the Man-Trap's own: the wendrel's pick of it is refused,
// the picked trap casts it with one confirming click, and at its owner's
// next turn start the trap throws its five thorn and five vine bombs and
// dies.
TEST(MinionCasts, AManTrapsVineBloomBurstsIntoBombsAtItsOwnersNextTurn) {
    test::install_content();
    constexpr int VINE_BLOOM_ID = 95;
    AssembledRig a(MatchKind::HEADLESS_BOTS, duel());
    Game& g = a.game();
    const SpellPtr bloom = Loadout::by_id(VINE_BLOOM_ID);
    ASSERT_TRUE(bloom);
    const ObjectRef<Creature> trap(picked_minion(a, "Spells/Book of Nature/Spells/summon_man_trap"));
    ASSERT_TRUE(trap.get());
    EXPECT_EQ(g.cast_rules().refusal(bloom.get(), g.player(0)), "only a minion can cast this");
    int bloom_slot = -1;
    for (size_t i = 0; i < g.state().spell_panel->spells.size(); ++i)
        if (g.state().spell_panel->spells[i] && g.state().spell_panel->spells[i]->spell_id == VINE_BLOOM_ID)
            bloom_slot = static_cast<int>(i);
    ASSERT_GE(bloom_slot, 0) << "the trap's bar offers its bloom";
    a.rig->script.push_back(test::with_command("spell", json::array({bloom_slot})));
    a.rig->tick();
    ASSERT_EQ(g.click_mode(), Game::CONFIRM) << "a self cast waits for its click";
    a.rig->script.push_back(click_at(trap->position));
    const int turn = g.turns().number();
    for (int i = 0; i < 600 && g.turns().number() == turn; ++i) a.rig->tick();
    ASSERT_EQ(g.current_player_index(), 1) << "the cast ended the seat's turn";
    ASSERT_TRUE(trap.get()) << "primed, not yet burst";
    // The other seat skips; the owner's turn opens and the trap bursts.
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    a.rig->script.push_back(test::with_command("skip"));
    std::vector<std::string> thrown;
    for (int i = 0; i < 600 && g.current_player_index() != 0; ++i) a.rig->tick();
    for (int i = 0; i < 5 && thrown.empty(); ++i) {
        for (const Projectile* shot : a.combat().combat().shots())
            if (shot->spell) thrown.push_back(shot->spell->spell_name);
        if (thrown.empty()) a.rig->tick();
    }
    EXPECT_EQ(thrown.size(), 10u);
    for (int i = 0; i < 60 && trap.get() && trap->creature_hp > 0; ++i) a.rig->tick();
    EXPECT_TRUE(!trap.get() || trap->creature_hp <= 0) << "the bloom spends the trap";
}

// An imp that explodes shows the imp blast where it stood.
TEST(MinionCasts, AnExplodingImpShowsItsBlast) {
    test::install_content();
    AssembledRig a(MatchKind::HEADLESS_BOTS, duel());
    auto seen = std::make_shared<BurstsSeen>();
    a.match.events->attach(seen);
    Game& g = a.game();
    Creature* imp = picked_minion(a, "Spells/Book of Arcane/Spells/summon_imps");
    ASSERT_TRUE(imp);
    const Vec2 at = imp->position;
    seen->at.clear();
    imp->explode();
    a.rig->tick();
    ASSERT_EQ(seen->at.size(), 1u);
    EXPECT_EQ(seen->at[0].x, at.x);
    EXPECT_EQ(seen->at[0].y, at.y);
    (void)g;
}

// An undead monkey hops in a match whose map events send zombie monkeys and
// jumps by the default row in any other.
TEST(MinionRules, UndeadMonkeysHopOnlyWithZombieMonkeys) {
    struct Case {
        bool zombie_monkeys;
        bool undead;
        Vec2 high;
    };
    const Case cases[] = {
        {true, true, Vec2{0, 2}},
        {false, true, Vec2{1, 8}},
        {false, false, Vec2{0, 2}},
        {true, false, Vec2{0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("zombie monkeys ") + (c.zombie_monkeys ? "on" : "off") +
                     (c.undead ? ", undead" : ", living"));
        json settings = duel();
        settings["zombie_monkeys"] = c.zombie_monkeys;
        AssembledRig a(MatchKind::HEADLESS_BOTS, settings);
        ASSERT_TRUE(a.rig->start());
        Game& g = a.game();
        auto monkey = std::make_shared<Spell>();
        monkey->spell_name = "Monkey";
        monkey->summon_creature = true;
        monkey->creature_type_id = 36;
        monkey->creature_hp = 20;
        monkey->creature_size = 24;
        Creature* m = MinionMaker::summon(g, g, monkey, 0, Vec2{300, 380});
        ASSERT_TRUE(m);
        m->is_undead = c.undead;
        const Vec2 high = m->_get_jump_velocities(1);
        EXPECT_EQ(high.x, c.high.x);
        EXPECT_EQ(high.y, c.high.y);
    }
}

// A wendrel under the water floor at its turn is offered its Gate.
TEST(MatchRules, ASunkWendrelIsOfferedItsGate) {
    test::install_content();
    const SpellPtr gate = Loadout::by_id(WaterRules::GATE_SPELL_ID);
    ASSERT_TRUE(gate);
    AssembledRig a(MatchKind::HEADLESS_BOTS, duel());
    Game& g = a.game();
    g.state().player_loadouts = {SpellList{gate}, SpellList{gate}};
    ASSERT_TRUE(a.rig->start());
    ASSERT_GT(a.rig->until(TurnPhase::MOVE), 0);
    Player* p = g.player(g.current_player_index());
    ASSERT_TRUE(g.water() && p->mover);
    p->position.y = static_cast<float>(g.water()->floor_y_position + 40);
    ASSERT_TRUE(g.cast_rules().below_floor(g.current_player_index()));
    g.cast_rules().auto_select_gate();
    ASSERT_TRUE(g.current_spell());
    EXPECT_EQ(g.current_spell()->spell_id, WaterRules::GATE_SPELL_ID);
}

// The host of a match with peers: every watcher it knows when the match
// starts gets the spectator snapshot then.
TEST(MatchRules, WatchersKnownAtTheStartGetTheirSnapshot) {
    class HostWithWatchers : public NullConnection {
    public:
        bool open() const override { return true; }
        std::vector<int64_t> spectator_peers() const override { return {7, 9}; }
        void send_snapshot(int64_t peer, const json& snapshot) override {
            if (snapshot.is_object()) sent.push_back(peer);
        }
        std::vector<int64_t> sent;
    };
    auto host = std::make_shared<HostWithWatchers>();
    AssembledRig a(MatchKind::LOCKSTEP_PEER, duel(), test::flat_land(960, 480, 400), host);
    Game& g = a.game();
    a.rig->enter();
    a.rig->driver.run_until([&g] { return g.startup_failed() || g.startup_step() > 34; }, 400);
    ASSERT_FALSE(g.startup_failed());
    ASSERT_TRUE(g.online());
    EXPECT_EQ(host->sent, (std::vector<int64_t>{7, 9}));
}

}  // namespace
}  // namespace qel
