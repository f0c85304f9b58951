/*
 * Tests what happens to damage on its way to a player's hit points: shields, a tower or a dragon
 * may take part of it first, and the rest decides on stun and signals. Most cases need only a bare
 * Player with a null look. Those that depend on match hooks or on ticking build a HeadlessMatch.
 */
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "platform/log/Log.h"
#include "units/UnitFixture.h"

namespace qel {

namespace {

// Records each hp_changed signal as a pair of current and maximum. The connection captures this,
// so an Events must stay where it was built and the player must not emit after it is gone.
struct Events {
    explicit Events(Player& p) {
        p.hp_changed.connect([this](int a, int b) { seen.push_back({a, b}); });
    }
    std::vector<std::pair<int, int>> seen;
};

}  // namespace

TEST(PlayerDamage, ShieldsTakeDamageNewestFirst) {
    // Shields of 30 and then 20 are added. Damage of 25 uses up the newer 20 and takes 5 from the
    // older, leaving 25 in one record. Damage of 60 goes 10 past both, giving 240 and a stun,
    // while exactly 50 leaves the player unstunned.
    struct Case {
        int damage;
        int hp_after;
        int shield_after;
        size_t records;
        bool stunned;
    } cases[] = {{25, 250, 25, 1, false}, {60, 240, 0, 0, true}, {50, 250, 0, 0, false}, {0, 250, 50, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Player p("Player", NullLookPorts::player_look());
        p.add_shield(30);
        p.add_shield(20);
        Events e(p);
        p.take_damage(c.damage);
        EXPECT_EQ(p.hp, c.hp_after);
        EXPECT_EQ(p.shield_hp, c.shield_after);
        EXPECT_EQ(p.shield_stack.size(), c.records);
        EXPECT_EQ(p.stunned(), c.stunned);
        // The signal fires once per hit, even for zero damage.
        EXPECT_EQ(e.seen.size(), 1u);
    }
}

// The absorbing flag acts before the shield stack, so the record is not worn down and no signal is
// sent.
TEST(PlayerDamage, AllAbsorbingShieldTakesEverythingSilently) {
    Player p("Player", NullLookPorts::player_look());
    p.add_shield(30);
    p.shield_absorbs_all = true;
    Events e(p);
    p.take_damage(100);
    EXPECT_EQ(p.hp, 250);
    EXPECT_EQ(p.shield_stack.records()[0].absorbed, 0);
    EXPECT_TRUE(e.seen.empty());
    EXPECT_FALSE(p.stunned());
}

TEST(PlayerDamage, TowerTakesTheCeilingOfTheScaledDamage) {
    Player p("Player", NullLookPorts::player_look());
    p.is_in_tower = true;
    p.tower_hp = 40;
    p.tower_max_hp = 60;
    p.tower_damage_multiplier = 0.5;
    Events e(p);
    p.take_damage(25);
    // 25 * 0.5 = 12.5 is rounded up to 13, and 40 - 13 = 27.
    EXPECT_EQ(p.tower_hp, 27);
    EXPECT_EQ(p.hp, 250);
    EXPECT_TRUE(p.stunned());
    ASSERT_EQ(e.seen.size(), 1u);
    // In a tower the signal reports both pools together: 250 + 27 of 250 + 60.
    EXPECT_EQ(e.seen[0], (std::pair<int, int>{277, 310}));
    // Breaking: the wendrel leaves, its own hit points untouched.
    p.take_damage(100);
    // The scaled 50 exceeds the remaining 27, and the surplus is not passed on to the player.
    EXPECT_FALSE(p.is_in_tower);
    EXPECT_EQ(p.hp, 250);
    EXPECT_EQ(e.seen.back(), (std::pair<int, int>{250, 250}));
}

TEST(PlayerDamage, HotfixedMultipliersCannotOverflow) {
    LogCapture log;
    // The scaled damage has to be bounded before it becomes an int, since converting an infinite,
    // NaN or huge double is undefined.
    for (double mult :
         {1e300, -1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        Player p("Player", NullLookPorts::player_look());
        p.is_in_tower = true;
        p.tower_hp = 40;
        p.tower_max_hp = 60;
        p.tower_damage_multiplier = mult;
        p.take_damage(25);
        EXPECT_GE(p.tower_hp, 0);
        EXPECT_LE(p.tower_hp, 60);
    }
    Player nan_tower("Player", NullLookPorts::player_look());
    nan_tower.is_in_tower = true;
    nan_tower.tower_hp = 40;
    nan_tower.tower_max_hp = 60;
    nan_tower.tower_damage_multiplier = std::numeric_limits<double>::quiet_NaN();
    nan_tower.take_damage(25);
    // NaN acts as a multiplier of 1, so 40 - 25 = 15.
    EXPECT_EQ(nan_tower.tower_hp, 15);
    EXPECT_GE(log.errors_and_warnings(), 2u);
}

// Results stay within 0 and 250 in both directions. Zero damage still emits a signal but does not
// stun.
TEST(PlayerDamage, HitPointsClampAndNegativeDamageHeals) {
    Player p("Player", NullLookPorts::player_look());
    p.take_damage(300);
    EXPECT_EQ(p.hp, 0);
    Player q("Player", NullLookPorts::player_look());
    q.hp = 100;
    q.take_damage(-20);
    EXPECT_EQ(q.hp, 120);
    q.take_damage(-1000);
    EXPECT_EQ(q.hp, 250);
    Events e(q);
    q.take_damage(0);
    EXPECT_EQ(e.seen.size(), 1u);
    EXPECT_FALSE(q.stunned());
}

// Healing ignores zero and negative amounts. Rot takes 3 down to 1 and stops there, so it cannot
// kill, and a lich does not rot.
TEST(PlayerDamage, HealAndUndeadRot) {
    Player p("Player", NullLookPorts::player_look());
    p.hp = 100;
    p.heal(0);
    p.heal(-5);
    EXPECT_EQ(p.hp, 100);
    p.heal(500);
    EXPECT_EQ(p.hp, 250);
    Player u("Player", NullLookPorts::player_look());
    u.is_undead = true;
    u.hp = 3;
    u.tick_undead_rot();
    EXPECT_EQ(u.hp, 1);
    u.tick_undead_rot();
    EXPECT_EQ(u.hp, 1);
    u.is_lich = true;
    u.hp = 50;
    u.tick_undead_rot();
    EXPECT_EQ(u.hp, 50);
}

TEST(PlayerDamage, FlameFormPassesTheDragonShare) {
    struct DragonMatch : HeadlessMatch {
        DragonMatch() : HeadlessMatch(nullptr, 1) {}
        // Of 50 the dragon could take half, but it has only 10, so the player loses 40. An amount
        // of 1 is not split, as its half is 0 in integer division.
        int flame_split(int, int amount) override {
            if (amount <= 1 || dragon <= 0) return amount;
            const int share = std::min(amount / 2, dragon);
            dragon -= share;
            return amount - share;
        }
        int dragon = 10;
    } m;
    Player& p = m.add_player(Vec2{0, 0});
    p.flame_form = true;
    p.take_damage(50);
    EXPECT_EQ(p.hp, 210);
    EXPECT_EQ(m.dragon, 0);
    p.take_damage(1);
    EXPECT_EQ(p.hp, 209);
}

// The tower hides the birds although the player is stunned. They appear when it breaks and go when
// the stun ends.
TEST(PlayerDamage, StunBirdsShowOnlyWithoutProtection) {
    Player p("Player", NullLookPorts::player_look());
    p.is_in_tower = true;
    p.tower_hp = 10;
    p.tower_max_hp = 10;
    p.take_damage(5);
    EXPECT_TRUE(p.stunned());
    EXPECT_FALSE(p.birds_shown);
    p.take_damage(100);
    EXPECT_TRUE(p.birds_shown);
    p.set_stunned(false);
    EXPECT_FALSE(p.birds_shown);
}

TEST(PlayerDamage, DamageToAnUntransformedFlierEndsTheFlightAtRest) {
    HeadlessMatch m(test::flat_arena(400, 240, 150), 3);
    Player& p = m.add_player(Vec2{200.0f, 150.0f});
    m.give_control(0);
    test::settle(m);
    p.start_flight();
    // Zero damage is enough to mark the flight as ending at rest.
    p.take_damage(0);
    EXPECT_TRUE(p._flight_ends_at_rest);
    // The tick limit makes a flight that never ends fail the check below instead of hanging the
    // test.
    for (int i = 0; i < 400 && p.flight_active; ++i) m.tick(test::idle());
    EXPECT_FALSE(p.flight_active);
    Player& q = m.add_player(Vec2{300.0f, 150.0f});
    // A transformed player keeps flying normally after being hit.
    q.transform_book = 3;
    q.start_flight();
    q.take_damage(10);
    EXPECT_FALSE(q._flight_ends_at_rest);
}

}  // namespace qel
