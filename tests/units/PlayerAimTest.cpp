/*
 * Tests aiming and firing: the power gained by charging, the cast command, the pointer's effect on
 * facing and angle, and the meter drawn while aiming. Most tests use AimFixture, where a spell
 * must first be picked to move the player from the move phase into aiming. Shots and cancelled
 * aims are then read from the headless match.
 */
#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "units/UnitFixture.h"

namespace qel {

using test::Sample;

// Power starts at 200 and grows by 1000 / 120 per frame up to 1200. The comparisons are exact, and
// 700.0000000000003 carries the rounding of sixty separate additions, so a single multiplication
// would not match.
TEST(PlayerAim, ChargePowerIsRepeatedClampedAddition) {
    Player p("Player", NullLookPorts::player_look());
    EXPECT_EQ(p.charge_power(0), 200.0);
    EXPECT_EQ(p.charge_power(-3), 200.0);
    EXPECT_EQ(p.charge_power(1), 208.33333333333334);
    EXPECT_EQ(p.charge_power(60), 700.0000000000003);
    EXPECT_EQ(p.charge_power(120), 1200.0);
    EXPECT_EQ(p.charge_power(500), 1200.0);
    // The additions have to stop once the cap is reached, or a count this large would take far too
    // long.
    EXPECT_EQ(p.charge_power(int64_t{1} << 40), 1200.0);
    p.short_charge_mode = true;
    // Short mode adds 25 per frame and so reaches 1200 after 40.
    EXPECT_EQ(p.charge_power(1), 225.0);
    EXPECT_EQ(p.charge_power(40), 1200.0);
    p.debug_lock_min_power = true;
    EXPECT_EQ(p.charge_power(40), 200.0);
    EXPECT_EQ(Player("Player", NullLookPorts::player_look()).get_power_normalized(), 0.0);
}

namespace {

// m is declared before p because p refers to a player living inside it, and members are
// initialised in declaration order.
struct AimFixture {
    AimFixture() : m(test::flat_arena(400, 240, 150), 3), p(m.add_player(Vec2{200.0f, 150.0f})) {
        m.give_control(0);
        test::settle(m);
        spell->spell_id = 10;
        spell->spell_category = SpellCategory::BALL;
    }
    HeadlessMatch m;
    Player& p;
    SpellPtr spell = std::make_shared<Spell>();
};

}  // namespace

TEST(PlayerAim, CastCommandFiresFromTheLaunchDistance) {
    AimFixture f;
    ASSERT_TRUE(f.m.pick_spell(f.spell));
    // The third value is the number of charge frames, and 60 gives the same power as
    // charge_power(60).
    f.m.tick(Sample().at(300, f.p.position.y).command("cast", {300, f.p.position.y, 60}));
    ASSERT_EQ(f.m.shots.size(), 1u);
    const auto& shot = f.m.shots[0];
    EXPECT_EQ(shot.power, 700.0000000000003);
    EXPECT_FLOAT_EQ(shot.start.x, f.p.position.x + 30.0f);
    EXPECT_FLOAT_EQ(shot.direction.x, 1.0f);
    EXPECT_EQ(f.p.phase, Player::Phase::MOVE);
    EXPECT_TRUE(f.p.fire_point.has_value());
}

TEST(PlayerAim, CastIgnoredInMoveOrForFixedStrength) {
    AimFixture f;
    // No spell has been picked, so the player is still in the move phase.
    f.p.cast_command(Vec2{300, 100}, 10);
    EXPECT_TRUE(f.m.shots.empty());
    f.spell->spell_category = SpellCategory::BOLT;
    ASSERT_TRUE(f.m.pick_spell(f.spell));
    EXPECT_TRUE(f.p.fixed_strength);
    f.p.cast_command(Vec2{300, 100}, 10);
    EXPECT_TRUE(f.m.shots.empty());
    // A click fires it at full power.
    f.m.tick(Sample().press("fire").at(100, 50));
    ASSERT_EQ(f.m.shots.size(), 1u);
    EXPECT_EQ(f.m.shots[0].power, 1200.0);
}

// A pointer straight above counts as left. The angle is -pi/2 because y grows downwards.
TEST(PlayerAim, PointerAboveFacesLeftAndCancelLeavesAim) {
    AimFixture f;
    ASSERT_TRUE(f.m.pick_spell(f.spell));
    f.m.tick(Sample().at(f.p.position.x, 20));
    EXPECT_FALSE(f.p.facing_right);
    EXPECT_NEAR(f.p.aim_angle, -1.5707963267948966, 1e-12);
    EXPECT_FALSE(f.p.meter_overlay.empty());
    f.m.tick(Sample().press("cancel_aim"));
    EXPECT_EQ(f.p.phase, Player::Phase::MOVE);
    EXPECT_EQ(f.m.aim_cancels, 1);
    EXPECT_TRUE(f.p.meter_overlay.empty());
}

TEST(PlayerAim, ShownChargeRedrawsTheMeterUnlessTurnIsPrivate) {
    AimFixture f;
    ASSERT_TRUE(f.m.pick_spell(f.spell));
    f.p.ui_aim(Vec2{400, 100});
    // A power of 700 is (700 - 200) / 1000, half of the range.
    f.p.ui_charge(true, f.p.charge_power(60));
    // 100 trail dots plus the 50 bright ones of a charge of 50.
    EXPECT_EQ(f.p.meter_overlay.size(), 150u);
}

TEST(PlayerAim, NoMeterWhileTheTurnIsPrivate) {
    struct PrivateMatch : HeadlessMatch {
        PrivateMatch() : HeadlessMatch(test::flat_arena(400, 240, 150), 3) {}
        bool turn_is_private() const override { return true; }
    } m;
    Player& p = m.add_player(Vec2{200.0f, 150.0f});
    m.give_control(0);
    test::settle(m);
    auto spell = std::make_shared<Spell>();
    ASSERT_TRUE(m.pick_spell(spell));
    p.ui_aim(Vec2{400, 100});
    p.ui_charge(true, 700.0);
    EXPECT_TRUE(p.meter_overlay.empty());
}

TEST(PlayerAim, TowerCastsFromTheSilhouetteCentre) {
    AimFixture f;
    Image pic(40, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 40; ++x) pic.set_pixel(x, y, Color8{255, 255, 255, 255});
    f.p.is_in_tower = true;
    f.p.tower_shape = TowerShape::for_texture(pic);
    const Vec2 o = f.p.fire_origin();
    EXPECT_EQ(o.x, f.p.position.x);
    // The position is 16 above the tower's base and the centre of a 96-pixel picture is 48 above
    // it, so the shot starts 32 above the position.
    EXPECT_EQ(o.y, f.p.position.y + 16.0f - 48.0f);
}

}  // namespace qel
