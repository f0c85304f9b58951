// Child shots of a blast, mines that outlive the turn, minion behaviours.

#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/MinionBehavior.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"

namespace qel::test {
namespace {

constexpr double NO_DRAW = 1e9;

SecondaryShots::Launch launch(ScatterPattern p, int i, int n) {
    return SecondaryShots::scatter(p, i, n, Point2{}, 10.0, [](double, double) { return NO_DRAW; });
}

// Positive y points down here. With four children the index advances by a quarter turn on an
// ellipse centred on (0, -4), 8 wide and 6 high to each side: child 0 at (8, -4), child 1 at (0,
// 2), child 2 at (-8, -4), child 3 at (0, -10). The brine ring starts at (0, 2) and runs the other
// way round.
TEST(Scatter, EvenPatternsGiveTheirVelocitiesWithoutDrawing) {
    struct Case {
        ScatterPattern pattern;
        int i;
        double vx, vy;
    };
    const Case cases[] = {
        {ScatterPattern::UNIFORM_CIRCLE, 0, 8.0, -4.0},  {ScatterPattern::UNIFORM_CIRCLE, 1, 0.0, 2.0},
        {ScatterPattern::UNIFORM_CIRCLE, 2, -8.0, -4.0}, {ScatterPattern::UNIFORM_CIRCLE, 3, 0.0, -10.0},
        {ScatterPattern::BRINE_RING, 0, 0.0, 2.0},       {ScatterPattern::BRINE_RING, 1, 8.0, -4.0},
        {ScatterPattern::BRINE_RING, 2, 0.0, -10.0},     {ScatterPattern::BRINE_RING, 3, -8.0, -4.0625},
    };
    for (const Case& c : cases) {
        const SecondaryShots::Launch l = launch(c.pattern, c.i, 4);
        EXPECT_TRUE(l.sets_velocity);
        EXPECT_NEAR(l.vx, c.vx, 1e-9) << static_cast<int>(c.pattern) << " " << c.i;
        EXPECT_NEAR(l.vy, c.vy, 1e-9) << static_cast<int>(c.pattern) << " " << c.i;
    }
    // The brine ring is exact: -65/16, not -4.
    EXPECT_EQ(launch(ScatterPattern::BRINE_RING, 3, 4).vy, -65.0 / 16.0);
    // A lone child takes the start of the circle, the same x velocity as child 0 of four.
    EXPECT_EQ(launch(ScatterPattern::UNIFORM_CIRCLE, 0, 1).vx, 8.0);
}

// Draws come from a stream shared with the rest of the tick, so the number of draws per child is
// part of the rule. Values 1 and 5 draw nothing, and value 9 draws twice like value 0.
TEST(Scatter, EachPatternDrawsAFixedNumberOfTimesPerChildInOrder) {
    struct Case {
        int pattern;
        int draws;
    };
    for (const Case c : {Case{0, 2}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 1}, Case{5, 0}, Case{9, 2}}) {
        std::vector<std::pair<double, double>> asked;
        // The fake draw notes the range it was asked for and returns its low end, so both the
        // count and the order of the requests can be checked.
        SecondaryShots::scatter(static_cast<ScatterPattern>(c.pattern), 0, 3, Point2{2.5, 0}, 10.0,
                                [&](double p, double q) {
                                    asked.emplace_back(p, q);
                                    return p;
                                });
        EXPECT_EQ(static_cast<int>(asked.size()), c.draws) << c.pattern;
        if (c.pattern == 3) {
            // Order matters as much as count, because swapping the two requests would hand the
            // same stream values to different ranges. The symmetric range comes first, the wholly
            // negative one second.
            EXPECT_EQ(asked[0], (std::pair{-7.75, 7.75}));
            EXPECT_EQ(asked[1], (std::pair{-16.7, -5.0}));
        }
    }
    // INHERIT_SOFT keeps the parent's x velocity and always goes up.
    const auto soft = SecondaryShots::scatter(ScatterPattern::INHERIT_SOFT, 0, 1, Point2{2.5, 0}, 10.0,
                                              [](double p, double q) { return (p + q) / 2.0; });
    EXPECT_DOUBLE_EQ(soft.vx, 2.5);
    EXPECT_LT(soft.vy, 0.0);
}

// Builds a parent that holds its child spell through a shared pointer. The count, the pattern and
// the ticks of pre-advance belong to the parent; the speed belongs to the child.
SpellPtr scattering(ScatterPattern pattern, int count, int pre_advance) {
    auto child = std::make_shared<Spell>();
    child->spell_name = "Child";
    child->base_speed = 300.0;
    auto s = std::make_shared<Spell>();
    s->spell_name = "Parent";
    s->secondary_spell = child;
    s->secondary_count = count;
    s->sub_projectile_pattern = pattern;
    s->secondary_pre_advance_ticks = pre_advance;
    return s;
}

TEST(SecondaryShots, PreAdvanceMovesTheChildAlongItsFinalVelocity) {
    Arena a;
    a.seat(100, 300);
    SpellPtr s = scattering(ScatterPattern::UNIFORM_CIRCLE, 4, 3);
    // Emptying the list first makes index 0 the first child and lets the size check count nothing
    // but children.
    a.combat().active_projectiles.clear();
    EXPECT_EQ(a.combat().secondary._spawn_secondary_projectiles(Point2{400, 200}, *s, Point2{}), 4);
    ASSERT_EQ(a.combat().active_projectiles.size(), 4u);
    Projectile* first = a.combat().active_projectiles[0].get();
    // Child 0 of four flies at (8, -4) per tick, so three ticks of pre-advance move it from (400,
    // 200) to (400 + 24, 200 - 12).
    EXPECT_NEAR(first->position.x, 424.0, 1e-9);
    EXPECT_NEAR(first->position.y, 188.0, 1e-9);
    EXPECT_FALSE(first->owner_player.alive());
}

// Either missing part is enough to spawn nothing: a child spell with a count of zero, or a count
// of three without a child spell. Both return 0 instead of failing.
TEST(SecondaryShots, NoChildSpellOrNoCountMakesNothingAndAHugeCountIsCapped) {
    Arena a;
    a.seat(100, 300);
    SpellPtr none = scattering(ScatterPattern::UNIFORM_CIRCLE, 0, 0);
    EXPECT_EQ(a.combat().secondary._spawn_secondary_projectiles(Point2{400, 200}, *none, Point2{}), 0);
    SpellPtr orphan = scattering(ScatterPattern::UNIFORM_CIRCLE, 3, 0);
    orphan->secondary_spell.reset();
    EXPECT_EQ(a.combat().secondary._spawn_secondary_projectiles(Point2{400, 200}, *orphan, Point2{}), 0);
    SpellPtr huge = scattering(ScatterPattern::UNIFORM_CIRCLE, 1000000, 0);
    // The cap is read through count_of, which spares the test from spawning the shots.
    EXPECT_EQ(SecondaryShots::count_of(*huge), SecondaryShots::MAX_SECONDARY_COUNT);
}

TEST(SecondaryShots, ChangingThePatternShiftsTheLaterDrawsOfTheTick) {
    // Builds a fresh arena per pattern, spawns two children and returns the next shared number.
    // Equal results mean that both patterns left the stream at the same place.
    auto after = [](ScatterPattern p) {
        Arena a;
        a.seat(100, 300);
        a.combat().secondary._spawn_secondary_projectiles(Point2{400, 200}, *scattering(p, 2, 0), Point2{});
        return a.m.shared_u32();
    };
    EXPECT_NE(after(ScatterPattern::RANDOM_UPWARD), after(ScatterPattern::UNIFORM_BURST));
    EXPECT_NE(after(ScatterPattern::UNIFORM_CIRCLE), after(ScatterPattern::RANDOM_SCATTER));
    // Neither of these two patterns draws, so swapping them leaves later draws unchanged even
    // though the children fly differently.
    EXPECT_EQ(after(ScatterPattern::UNIFORM_CIRCLE), after(ScatterPattern::BRINE_RING));
}

// The counter drops by one at each turn opening: 2 becomes 1 and the mine stays, 1 becomes 0 and
// it goes. A value of -1 means no limit, which the five extra openings confirm.
TEST(Mines, ACountedMineLeavesSilentlyAtItsLastTurnOpeningAndAnEndlessOneStays) {
    Arena a;
    a.seat(100, 300);
    Projectile* counted = a.combat()._make_projectile(Point2{300, 290});
    Projectile* endless = a.combat()._make_projectile(Point2{500, 290});
    counted->mine_turns_remaining = 2;
    endless->mine_turns_remaining = -1;
    a.combat()._on_became_mine(counted);
    // Registering the same mine again must not add a second entry, or it would be counted down
    // twice per turn. The size of 2 below covers both mines.
    a.combat()._on_became_mine(counted);
    a.combat()._on_became_mine(endless);
    EXPECT_EQ(a.combat().persistent_mines.size(), 2u);
    a.combat()._tick_mines_on_new_turn();
    EXPECT_FALSE(counted->has_exploded);
    a.combat()._tick_mines_on_new_turn();
    EXPECT_TRUE(counted->has_exploded);
    // Leaving the mine list does not destroy the projectile at once. It is flagged as exploded and
    // due to be freed, so the pointer can still be read here.
    EXPECT_TRUE(counted->due_free());
    ASSERT_EQ(a.combat().persistent_mines.size(), 1u);
    for (int i = 0; i < 5; ++i) a.combat()._tick_mines_on_new_turn();
    EXPECT_FALSE(endless->has_exploded);
}

// The counters are static because the registry's factory makes the instances. They are shared by
// all of them, so a test must reset a counter before relying on it.
class CountingBehavior : public MinionBehavior {
public:
    static inline int woken = 0;
    static inline int deaths = 0;
    void on_owner_turn_start() override { ++woken; }
    void on_death() override { ++deaths; }
};

// A hook that sits on the wendrel itself. Its node name differs from the "CreatureBehavior" used
// for minions, so being woken shows that it is found by its interface and not by name.
class WendrelHook : public Node, public MinionBehaviorHooks {
public:
    WendrelHook() : Node("AnyName") {}
    int woken = 0;
    void on_owner_turn_start() override { ++woken; }
};

TEST(MinionBehaviors, AttachedFromTheRegistryAndWokenForTheOwnersUnitsOnly) {
    // The name given here must match creature_behavior_script.name on the spell, since summoning
    // looks the factory up by that string.
    BehaviorRegistry::add(BehaviorKind::MINION, "counting_test", [] { return std::make_unique<CountingBehavior>(); });
    CountingBehavior::woken = 0;
    Arena a;
    Player& w = a.seat(100, 300);
    a.seat(600, 300);
    auto s = std::make_shared<Spell>();
    s->summon_creature = true;
    s->creature_type_id = 3;
    s->creature_size = 32;
    s->creature_behavior_script.name = "counting_test";
    Creature* mine = a.m.summon(s, 0, Vec2{300, 280});
    Creature* theirs = a.m.summon(s, 1, Vec2{500, 280});
    ASSERT_TRUE(mine && theirs);
    auto* b = dynamic_cast<CountingBehavior*>(mine->find_child("CreatureBehavior"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->creature.get(), mine);
    EXPECT_EQ(b->game, &a.combat());
    // The wendrel takes ownership of the hook, and add returns a plain pointer for later reading.
    WendrelHook* hook = w.add(std::make_unique<WendrelHook>());
    // The result counts both kinds of hook for seat 0: one minion behaviour and one on the
    // wendrel. The static counter stays at 1 because the minion of seat 1 is not woken.
    EXPECT_EQ(a.combat()._rearm_creature_behaviors(0), 2);
    EXPECT_EQ(CountingBehavior::woken, 1);
    EXPECT_EQ(hook->woken, 1);
    // An unknown name attaches nothing.
    s->creature_behavior_script.name = "no_such_behaviour";
    // A failed lookup does not stop the summon: the creature appears, just without a behaviour
    // child.
    Creature* bare = a.m.summon(s, 0, Vec2{400, 280});
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->find_child("CreatureBehavior"), nullptr);
}

}  // namespace
}  // namespace qel::test
