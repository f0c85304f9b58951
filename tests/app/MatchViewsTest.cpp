// What a match tells after a tick reaches the views the root gives its kind:
// the tally of every match, the screen of a match that draws, the recorder
// of one that leaves a replay.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/MatchAssembly.h"
#include "app/NullLookPorts.h"
#include "combat/Combat.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchEventLog.h"
#include "match/MatchRig.h"
#include "presentation/EffectAnimation.h"
#include "presentation/GameFx.h"
#include "presentation/MatchFx.h"
#include "replay/ReplayRecorder.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

int tower_puffs(Game& g) {
    MatchFx* fx = MatchFx::of(g);
    Node* layer = fx ? fx->projectile_container() : nullptr;
    int n = 0;
    if (!layer) return n;
    for (const auto& c : layer->children())
        if (auto* a = dynamic_cast<EffectAnimation*>(c.get()); a && a->look().sheet == GameFx::CLOCK_PUFF_SHEET) ++n;
    return n;
}

int booms_at(const ReplayRecorder& r, int x) {
    int n = 0;
    const nlohmann::json events = r.data().value("events", nlohmann::json::array());
    for (const nlohmann::json& e : events)
        if (e.size() >= 4 && e[1] == "boom" && e[2] == x) ++n;
    return n;
}

TEST(MatchViews, ATicksEventsReachTheViewsTheRootGivesItsKind) {
    struct Case {
        MatchKind kind;
        bool screen;
        bool recorder;
    };
    const Case cases[] = {
        {MatchKind::WINDOW, true, true},
        {MatchKind::HEADLESS_BOTS, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MatchProfile::of(c.kind).name));
        MatchNeeds needs;
        needs.local_sample = [](Game&) { return test::idle_sample(); };
        needs.quit_program = [](int) {};
        AssembledMatch m = MatchAssembly::build(c.kind, std::move(needs));
        ASSERT_TRUE(m.events);
        EXPECT_EQ(&m.game->events(), m.events.get()) << "the match tells the log the root built it with";
        test::MatchRig rig(nlohmann::json{{"players", 2}, {"seed", 5}, {"turn_time", 0}},
                           test::flat_land(960, 480, 400), {}, [&m] { return std::move(m.game); });
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        auto* recorder = dynamic_cast<ReplayRecorder*>(g.recording().recorder().get());
        EXPECT_EQ(recorder != nullptr, c.recorder);
        EXPECT_EQ(m.events->view_count(),
                  1 + static_cast<std::size_t>(c.screen) + static_cast<std::size_t>(c.recorder));

        // What the simulation tells during a tick, through its own way in and straight onto the log.
        UnitMatch& units = g;
        units.spawn_tower_smoke({100, 50});
        m.events->add(BoomRecorded{321.0, 40.0, {}});
        EXPECT_EQ(tower_puffs(g), 0) << "nothing is shown before the tick ends";
        if (recorder) {
            EXPECT_EQ(booms_at(*recorder, 321), 0);
        }
        rig.tick(1);
        EXPECT_EQ(tower_puffs(g), c.screen ? 1 : 0);
        if (recorder) {
            EXPECT_EQ(booms_at(*recorder, 321), 1);
        }
        EXPECT_TRUE(m.events->pending().empty()) << "drained, or never kept";
    }
}

// Every kind starts its units undrawn: the root's null looks, never a
// base class's steps; only a view that draws a unit dresses it.
TEST(MatchViews, UnitsStartUndrawnInEveryKind) {
    auto record = std::make_shared<Spell>();
    record->spell_id = 1001;
    record->spell_name = "fixture minion";
    record->summon_creature = true;
    record->creature_type_id = 1;
    record->creature_size = 32;
    for (const MatchKind kind : {MatchKind::WINDOW, MatchKind::HEADLESS_BOTS}) {
        SCOPED_TRACE(std::string(MatchProfile::of(kind).name));
        MatchNeeds needs;
        needs.local_sample = [](Game&) { return test::idle_sample(); };
        needs.quit_program = [](int) {};
        AssembledMatch m = MatchAssembly::build(kind, std::move(needs));
        test::MatchRig rig(nlohmann::json{{"players", 2}, {"seed", 5}, {"turn_time", 0}},
                           test::flat_land(960, 480, 400), {}, [&m] { return std::move(m.game); });
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        Creature* minion = MinionMaker::summon(g, g, record, 0, Vec2{300, 250});
        ASSERT_NE(minion, nullptr);
        rig.tick(2);
        for (int seat = 0; seat < g.seat_count(); ++seat)
            EXPECT_NE(dynamic_cast<const NullPlayerLook*>(g.player(seat)->look.get()), nullptr) << "seat " << seat;
        EXPECT_NE(dynamic_cast<const NullCreatureLook*>(minion->look.get()), nullptr);
    }
}

// The combat side tells its looks, sounds and tally through the
// ports the root binds: each reaches the match's log as its event kind.
TEST(MatchViews, TheCombatSidesLooksAndTallyAreEventsOfTheLog) {
    struct Kinds : MatchEventView {
        std::vector<std::size_t> seen;
        void drain(std::span<const MatchEvent> events) override {
            for (const MatchEvent& e : events) seen.push_back(e.index());
        }
    };
    AssembledMatch m = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    // Only this view reads the log: the tally's own views stay out on purpose.
    const auto views = m.events->views();
    for (const auto& view : views) m.events->detach(view.get());
    auto kinds = std::make_shared<Kinds>();
    m.events->attach(kinds);
    Combat& combat = m.combat->combat();
    Spell spell;
    spell.spell_name = "fixture blast";
    combat._impact_sound(Point2{10, 20}, spell);
    combat._spawn_light_burst(Point2{30, 40});
    combat._frost_puff(Point2{50, 60});
    combat._award_healed(1, 25);
    EXPECT_TRUE(kinds->seen.empty()) << "told after the tick";
    m.game->drain_events();
    const std::vector<std::size_t> want = {MatchEvent(ImpactSounded{}).index(), MatchEvent(LightBurstShown{}).index(),
                                           MatchEvent(FrostPuffShown{}).index(), MatchEvent(TallyNoted{}).index()};
    EXPECT_EQ(kinds->seen, want);
}

}  // namespace
}  // namespace qel
