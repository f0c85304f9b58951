// Lasting circles, rain showers and storms on fixture arenas.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/PersistentEmitter.h"
#include "core/SharedSequence.h"

namespace qel::test {
namespace {

// The amounts differ on purpose: 5 for damage and 7 for healing, so a change in health shows which
// of the two acted. The radius of 60 is what the reach checks below measure against.
Spell effect_spell(int type, int lifetime = 3, double rate = 0.5) {
    Spell s;
    s.spell_name = "Effect";
    s.creates_persistent_effect = true;
    s.persistent_effect_type = type;
    s.persistent_lifetime_turns = lifetime;
    s.persistent_tick_rate = rate;
    s.persistent_radius = 60.0;
    s.persistent_damage_per_tick = 5;
    s.persistent_heal_per_tick = 7;
    return s;
}

TEST(PersistentEffect, ActsOnEveryThirtyFirstTickFromItsMaking) {
    Arena a;
    Player& w = a.seat(400, 300);
    // The player whose seat owns the effect stands at its centre and still loses or gains health,
    // so weather acts on its own seat, unlike the damage aura in the next test.
    a.combat().persistent._spawn_persistent_effect(Point2::of(w.position), effect_spell(PersistentEffect::WEATHER), 0);
    std::vector<int> acted;
    // On paper the rate of 0.5 s is 30 frames of 1/60 s, but the action falls one frame later. The
    // second one comes at 62, not 61, so the wait starts afresh at each action and no remainder is
    // carried over.
    for (int tick = 1; tick <= 62; ++tick) {
        const int before = w.hp;
        a.combat().persistent.step(1.0 / 60.0);
        if (w.hp != before) acted.push_back(tick);
    }
    EXPECT_EQ(acted, (std::vector<int>{31, 62}));
}

TEST(PersistentEffect, KindsAlliesAndReach) {
    Arena a;
    Player& owner = a.seat(400, 300);
    Player& mate = a.seat(430, 300);  // another seat, whatever its team
    // Both start below their maximum, or healing could not show. The second player is 30 px from
    // the centre, well within 60, so staying at 100 is due to the seat and not to the distance.
    owner.hp = mate.hp = 100;
    PersistentEffects& fx = a.combat().persistent;
    fx._spawn_persistent_effect(Point2::of(owner.position), effect_spell(PersistentEffect::HEAL), 0);
    // Calling apply directly performs one action without waiting for the tick timer.
    fx.persistent_effects[0].apply(a.combat());
    EXPECT_EQ(owner.hp, 107);
    EXPECT_EQ(mate.hp, 100);
    fx.persistent_effects.clear();
    // Exactly the radius is inside; a pixel further is not.
    Player& edge = a.seat(460, 300);
    Player& out = a.seat(461.5f, 300);
    // Using the owner's own height for the centre leaves purely horizontal distances: 60 to the
    // player at 460, who takes 5, and 61.5 to the one at 461.5, who takes nothing. The owner is at
    // distance 0 and keeps the 107 from the healing.
    fx._spawn_persistent_effect(Point2{400, owner.position.y}, effect_spell(PersistentEffect::DAMAGE_AURA), 0);
    fx.persistent_effects[0].apply(a.combat());
    EXPECT_EQ(owner.hp, 107);
    EXPECT_EQ(edge.MAX_HP - edge.hp, 5);
    EXPECT_EQ(out.hp, out.MAX_HP);
}

TEST(PersistentEffect, LifetimesCountEveryTurnEndAndDrawingNeverDividesByZero) {
    Arena a;
    PersistentEffects& fx = a.combat().persistent;
    fx._spawn_persistent_effect(Point2{100, 100}, effect_spell(PersistentEffect::FIRE, 1), 0);
    fx._spawn_persistent_effect(Point2{200, 100}, effect_spell(PersistentEffect::FIRE, 1), 1);
    fx._spawn_persistent_effect(Point2{300, 100}, effect_spell(PersistentEffect::FIRE, 2), 1);
    // One turn end ages the effects of both seats at once. The two with lifetime 1 expire, one
    // from each seat, and the one with lifetime 2 stays with a turn left.
    a.combat()._tick_persistent_effects();
    ASSERT_EQ(fx.persistent_effects.size(), 1u);
    EXPECT_EQ(fx.expired_total, 2);
    PersistentEffect e;
    // Compared exactly with 0.0, so an infinity or a NaN from dividing by the lifetime would fail,
    // and so would a negative strength for -3.
    for (int life : {0, -3}) {
        e.lifetime_turns = life;
        EXPECT_EQ(e.strength(), 0.0);
    }
    // Beyond sense is capped; zero rates take the floor.
    fx._spawn_persistent_effect(Point2{}, effect_spell(PersistentEffect::FIRE, 100000, 0.0), 0);
    EXPECT_EQ(fx.persistent_effects.back().lifetime_turns, PersistentEffects::MAX_LIFETIME_TURNS);
    // A zero rate would leave no time at all between two actions, so the stored rate has to be
    // above zero.
    EXPECT_GT(fx.persistent_effects.back().tick_rate, 0.0);
}

TEST(Rain, DropTicksAndTheShowersEnd) {
    // The tick of the first drop, which is also the gap to the second, then the number of drops
    // and the tick in which the shower stops.
    struct Case {
        double rate;
        int every;
        int drops;
        int ends;
    };
    // At 60 ticks a second 0.15 s is 9 ticks, while 0.1 s is 6 on paper but gives 7. A shower of 3
    // s covers 180 ticks and stops in the next one. So 180 / 9 gives 20 drops, and with a gap of 7
    // the 25th falls in tick 175, the 26th being due only in 182.
    for (const Case c : {Case{0.15, 9, 20, 181}, {0.1, 7, 25, 181}}) {
        Arena a;
        auto s = std::make_shared<Spell>();
        s->is_rain_spell = true;
        s->rain_spawn_rate = c.rate;
        s->rain_duration = 3.0;
        s->explosion_radius = 4.0;
        PersistentEffects& r = a.combat().persistent;
        r._start_rain_spell(s, Point2{400, 0});
        std::vector<int> drops;
        int ended = 0;
        // The limit of 200 lies beyond the expected end, so a shower that fails to stop leaves
        // ended at 0 and is reported instead of looping on.
        for (int tick = 1; tick <= 200 && r._rain_active; ++tick) {
            const int before = r.rain_drops;
            r._process_rain(1.0 / 60.0);
            if (r.rain_drops != before) drops.push_back(tick);
            if (!r._rain_active) ended = tick;
        }
        ASSERT_FALSE(drops.empty());
        EXPECT_EQ(drops[0], c.every) << c.rate;
        EXPECT_EQ(drops[1], 2 * c.every) << c.rate;
        EXPECT_EQ(static_cast<int>(drops.size()), c.drops) << c.rate;
        EXPECT_EQ(ended, c.ends) << c.rate;
    }
}

TEST(Rain, EachDropTakesTwoSharedDrawsXFirst) {
    Arena a;
    auto s = std::make_shared<Spell>();
    s->rain_area_width = 300.0;
    PersistentEffects& r = a.combat().persistent;
    r._start_rain_spell(s, Point2{400, 0});
    SharedSequence& seq = a.m.world().shared_random();
    // Reseeding comes after the start of the rain, so draws taken by the start cannot shift the
    // two that belong to the drop.
    seq.reseed(3);
    r._spawn_rain_projectile();
    SharedSequence ref;
    ref.reseed(3);
    // The first draw spreads the drop over the width around the aimed x: 400 - 150 + draw * 300,
    // which lies between 250 and 550.
    const double x = 400.0 + (-150.0 + ref.randf() * 300.0);
    ref.randf();
    // Both sequences began at seed 3, so their next numbers agree only if the drop took as many
    // draws as the reference did, namely two.
    EXPECT_EQ(seq.randf(), ref.randf());
    ASSERT_EQ(a.combat().shots().size(), 1u);
    EXPECT_NEAR(a.combat().shots()[0]->position.x, x, 1e-9);
}

// Stands in for an emitter's behaviour: the first base lets it sit in behavior_node, the second
// receives the storm's calls. It keeps a reference, so the caller's vector must exist for as long
// as the storms may call it.
class RecordingEmitter : public ProjectileBehavior, public PersistentEmitter {
public:
    explicit RecordingEmitter(std::vector<std::string>& log) : log(log) {}
    void begin_burst(int n) override { log.push_back("begin_burst " + std::to_string(n)); }
    void finish() override { log.push_back("finish"); }
    std::vector<std::string>& log;
};

TEST(Storms, ALifetimeThreeStormBurstsTwiceMoreThenFinishes) {
    Arena a;
    Player& w = a.seat(400, 300);
    a.seat(600, 300);
    auto s = std::make_shared<Spell>();
    s->is_overhead_emitter = true;
    s->emitter_persists = true;
    s->persistent_lifetime_turns = 3;
    Storms& storms = a.combat().storms;
    Projectile* e = storms._spawn_overhead_emitter(0, UnitRef(&w), s, 300.0);
    ASSERT_TRUE(e);
    // Spawning counts as the first of the three bursts, which leaves two for later turns.
    EXPECT_EQ(e->get_tag("burst_index"), 1);
    std::vector<std::string> log;
    // The recorder goes in after the spawn, so the log holds only what the storms call on later
    // turns.
    e->behavior_node = std::make_unique<RecordingEmitter>(log);
    ASSERT_EQ(storms.active_storms.size(), 1u);
    storms.release_persistent_emitter(e);
    EXPECT_TRUE(storms.owes_emitter_a_turn(e));
    storms._reactivate_storms(1);  // another seat's turn
    EXPECT_TRUE(log.empty());
    storms._reactivate_storms(0);
    EXPECT_EQ(log, (std::vector<std::string>{"begin_burst 2"}));
    // The third burst is the last one owed, so finish follows in the same call and the record is
    // dropped, after which nothing is owed to the emitter.
    storms._reactivate_storms(0);
    EXPECT_EQ(log, (std::vector<std::string>{"begin_burst 2", "begin_burst 3", "finish"}));
    EXPECT_TRUE(storms.active_storms.empty());
    EXPECT_FALSE(storms.owes_emitter_a_turn(e));
    // One turn: no record.
    s->persistent_lifetime_turns = 1;
    storms._spawn_overhead_emitter(0, UnitRef(&w), s, 300.0);
    EXPECT_TRUE(storms.active_storms.empty());
}

TEST(Storms, AnOwnersDeathEndsWhatIsOwed) {
    Arena a;
    Player& w = a.seat(400, 300);
    auto s = std::make_shared<Spell>();
    s->persistent_lifetime_turns = 3;
    Storms& storms = a.combat().storms;
    Projectile* e = storms._spawn_overhead_emitter(0, UnitRef(&w), s, 300.0);
    ASSERT_TRUE(e);
    // Two of the three bursts were still to come; clearing by seat number cancels them without a
    // further turn.
    storms._clear_storms_for_player(0);
    EXPECT_FALSE(storms.owes_emitter_a_turn(e));
}

}  // namespace
}  // namespace qel::test
