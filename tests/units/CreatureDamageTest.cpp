/*
 * Checks how hit points and shields answer to hits, healing, rot, undeath and explosion, and how
 * knockback reaches the mover. The arithmetic cases use a bare Creature, which has no mover and
 * starts at 100 of 100 hit points. Cases that need ground, spells or the freeing of the dead run
 * in a MinionWorld. Hits listens to hp_changed, since whether a change is signalled is checked as
 * well as its size.
 */
#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "units/CreatureFixture.h"

namespace qel {

using test::minion_spell;
using test::MinionWorld;

namespace {

// The handler captures this, so a Hits must stay at one address while the creature can still
// signal. Signals sent before it is made are not counted.
struct Hits {
    explicit Hits(Creature& c) {
        c.hp_changed.connect([this](int hp, int max) { events.push_back({hp, max}); });
    }
    std::vector<std::pair<int, int>> events;
};

}  // namespace

TEST(CreatureDamage, HalvingKeepsTheLargerHalf) {
    struct Case {
        int amount;
        int taken;
    };
    // Half is rounded up: 5 costs 3 and 1 still costs 1. A hit of 0 costs nothing and does not
    // stun, yet it signals once like the rest.
    for (const Case& k : {Case{5, 3}, Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{7, 4}, Case{0, 0}}) {
        Creature c("Creature", NullLookPorts::creature_look());
        c.creature_hp = 10;
        c.creature_max_hp = 10;
        c.halves_damage = true;
        Hits h(c);
        c.take_damage(k.amount);
        EXPECT_EQ(10 - c.creature_hp, k.taken) << k.amount;
        EXPECT_EQ(h.events.size(), 1u);
        EXPECT_EQ(c.stunned(), k.taken > 0);
    }
}

TEST(CreatureDamage, ShieldsTakeNewestFirstAndAFullyAbsorbedHitNeitherStunsNorHurts) {
    Creature c("Creature", NullLookPorts::creature_look());
    c.shield_stack.push(ShieldRecord{20, 5, 0.0, false});
    c.shield_stack.push(ShieldRecord{10, 0, 0.0, false});
    // The records went straight onto the stack, so the total must be summed again: 20 - 5 plus 10
    // gives 25.
    c._recompute_shield_hp();
    Hits h(c);
    // The newer record gives its 10 and goes, the older takes the other 8: absorbed rises from 5
    // to 13 and 7 remain. The signal fires although the hit points stand.
    c.take_damage(18);
    EXPECT_EQ(c.shield_hp, 7);
    ASSERT_EQ(c.shield_stack.size(), 1u);
    EXPECT_EQ(c.shield_stack.records()[0].absorbed, 13);
    EXPECT_FALSE(c.stunned());
    EXPECT_EQ(c.creature_hp, 100);
    EXPECT_EQ(h.events, (std::vector<std::pair<int, int>>{{100, 100}}));
    c.take_damage(10);
    EXPECT_EQ(c.shield_hp, 0);
    EXPECT_EQ(c.creature_hp, 97);
    EXPECT_TRUE(c.stunned());
}

TEST(CreatureDamage, ABypassingHitOnAShieldedHalvingMountTakesItAllAndStuns) {
    Creature c("Creature", NullLookPorts::creature_look());
    c.halves_damage = true;
    c.add_shield(50);
    // The second argument skips the shield and the halving alike, so 30 costs 30 rather than 15.
    c.take_damage(30, true);
    EXPECT_EQ(c.creature_hp, 70);
    EXPECT_EQ(c.shield_hp, 50);
    EXPECT_TRUE(c.stunned());
}

TEST(CreatureDamage, ClampsHealsAndIgnoresNonPositiveAmounts) {
    Creature c("Creature", NullLookPorts::creature_look());
    c.take_damage(500);
    EXPECT_EQ(c.creature_hp, 0);
    c.heal(30);
    EXPECT_EQ(c.creature_hp, 30);
    c.heal(500);
    EXPECT_EQ(c.creature_hp, 100);
    Hits h(c);
    c.heal(0);
    c.heal(-5);
    c.add_shield(0);
    c.add_shield(-3);
    EXPECT_TRUE(h.events.empty());
    EXPECT_EQ(c.shield_hp, 0);
    EXPECT_TRUE(c.shield_stack.empty());
}

TEST(CreatureDamage, UndeadRotNeverKills) {
    Creature c("Creature", NullLookPorts::creature_look());
    c.is_undead = true;
    c.creature_hp = 3;
    // Rot stops at 1: from 3 it takes 2, and at 1 it changes nothing and stays silent.
    c.tick_undead_rot();
    EXPECT_EQ(c.creature_hp, 1);
    Hits h(c);
    c.tick_undead_rot();
    EXPECT_EQ(c.creature_hp, 1);
    EXPECT_TRUE(h.events.empty());
    Creature living("Creature", NullLookPorts::creature_look());
    living.creature_hp = 50;
    living.tick_undead_rot();
    EXPECT_EQ(living.creature_hp, 50);
}

TEST(CreatureDamage, ZombieHitPointsAndKinds) {
    struct Case {
        int type;
        int hp;
        int new_hp;
        int new_type;
    };
    // Rising keeps a quarter, rounded down but at least 1: 7 gives 1, 2 would give 0 and is lifted
    // to 1, 100 gives 25. The maximum stays 100, and kind 9 comes back as kind 7.
    for (const Case& k : {Case{1, 7, 1, 1}, Case{1, 2, 1, 1}, Case{1, 100, 25, 1}, Case{9, 40, 10, 7}}) {
        Creature c("Creature", NullLookPorts::creature_look());
        c.creature_type_id = k.type;
        c.creature_hp = k.hp;
        ASSERT_TRUE(c.can_raise_as_zombie());
        c.raise_as_zombie(3, Color{0.0f, 1.0f, 0.0f});
        EXPECT_EQ(c.creature_hp, k.new_hp) << k.hp;
        EXPECT_EQ(c.creature_max_hp, 100);
        EXPECT_EQ(c.creature_type_id, k.new_type);
        EXPECT_EQ(c.owner_player_index, 3);
        EXPECT_TRUE(c.is_undead);
        EXPECT_FALSE(c.can_raise_as_zombie());
    }
    for (int never : {2, 6, 11, 12, 25, 32, 39}) {
        Creature c("Creature", NullLookPorts::creature_look());
        c.creature_type_id = never;
        EXPECT_FALSE(c.can_raise_as_zombie()) << never;
    }
}

TEST(CreatureDamage, AShieldedDragonCannotRiseAnUnshieldedOneBreathesOnlyTheZombieBreath) {
    MinionWorld w;
    SpellPtr breath = test::plain_spell(300, "Zombie Breath");
    w.m.zombie_breath_record = breath;
    SpellPtr dragon_spell = minion_spell("Summon Storm Dragon", 14, 120, 64);
    dragon_spell->creature_spells = {test::plain_spell(301), test::plain_spell(302)};
    Creature* d = w.make(dragon_spell, Vec2{200.0f, 100.0f});
    d->add_shield(5);
    EXPECT_FALSE(d->can_raise_as_zombie());
    // The 5 points use up the shield exactly and leave the body at 120, so the quarter kept below
    // is 30.
    d->take_damage(5);
    ASSERT_TRUE(d->can_raise_as_zombie());
    d->raise_as_zombie(1, Color{});
    EXPECT_EQ(d->creature_type_id, 26);
    EXPECT_EQ(d->creature_hp, 30);
    ASSERT_EQ(d->get_creature_spells().size(), 1u);
    EXPECT_EQ(d->get_creature_spells()[0], breath);
}

TEST(CreatureDamage, TheTreePushedSidewaysStaysAndFallsWhenDugOut) {
    MinionWorld w;
    Creature* tree = w.m.plant_seed(minion_spell("Plant Seed", 0, 60, 48), 0, Vec2{200.0f, 170.0f});
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->creature_type_id, 12);
    w.settle(tree);
    const double y0 = tree->mover->pos_y;
    tree->apply_knockback(Vec2{1.0f, 0.0f}, 10.0);
    tree->apply_knockback(Vec2{0.0f, -1.0f}, 10.0);
    EXPECT_EQ(tree->mover->vel_x, 0.0);
    EXPECT_EQ(tree->mover->vel_y, 0.0);
    w.run(30);
    EXPECT_EQ(tree->mover->pos_y, y0);
    // This takes the ground from under the tree. It then drops straight down, and the push still
    // adds no sideways movement.
    w.m.terrain()->destroy_circle(Vec2{200.0f, 210.0f}, 40.0);
    tree->apply_knockback(Vec2{1.0f, 0.0f}, 10.0);
    w.run(30);
    EXPECT_GT(tree->mover->pos_y, y0 + 5.0);
    EXPECT_FLOAT_EQ(tree->mover->pos_x, 200.0f);
}

TEST(CreatureDamage, KnockbackUnseatsAndLaunches) {
    MinionWorld w;
    Creature* c = w.make(minion_spell("Summon Dwarf", 1), Vec2{200.0f, 150.0f});
    w.settle(c);
    // The direction is normalised first: (3, -4) has length 5, so strength 10 gives (6, -8).
    c->apply_knockback(Vec2{3.0f, -4.0f}, 10.0);
    EXPECT_TRUE(c->is_jumping);
    EXPECT_NEAR(c->mover->vel_x, 6.0, 1e-5);
    EXPECT_NEAR(c->mover->vel_y, -8.0, 1e-5);
    Creature bare("Creature", NullLookPorts::creature_look());
    bare.apply_knockback(Vec2{1.0f, 0.0f}, 5.0);
    EXPECT_FALSE(bare.is_jumping);
}

TEST(CreatureDamage, ExplodingReportsThenEmptiesWithoutHpChanged) {
    MinionWorld w;
    SpellPtr imps = minion_spell("Summon Imps", 11, 40);
    Creature* c = w.make(imps, Vec2{200.0f, 150.0f});
    EXPECT_TRUE(c->can_explode);
    EXPECT_FALSE(w.make(minion_spell("Summon Dwarf", 1), Vec2{100.0f, 150.0f})->can_explode);
    Hits h(*c);
    c->explode();
    EXPECT_EQ(c->creature_hp, 0);
    EXPECT_TRUE(h.events.empty());
    ASSERT_EQ(w.m.explosions.size(), 1u);
    // The report carries the 40 points held before the emptying, so it must be made first.
    EXPECT_EQ(w.m.explosions[0].hp, 40);
    w.run(1);
    EXPECT_EQ(w.m.creatures().size(), 1u);
}

}  // namespace qel
