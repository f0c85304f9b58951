/*
 * Checks what deep water does to a player: sinking, being parked under the floor, drowning,
 * swimming, skidding on ice, and the pushes a tower lets through. The fixture drops the player at
 * x = 300, over the sea, so idle ticks alone carry it into the water. Tests with a familiar hand
 * over a spell book, make the familiars and charge one before they run on.
 */
#include <gtest/gtest.h>

#include "core/WaterRules.h"
#include "units/UnitFixture.h"

namespace qel {

namespace {

// Ground only left of x = 120; the sea fills the rest. Floor 240, surface 208.
struct WaterFixture {
    // `shore` is static because it runs here, before the fixture's members exist.
    explicit WaterFixture(SpellList book = {}) : m(shore(), 11) {
        p = &m.add_player(Vec2{300.0f, 100.0f}, std::move(book));
        m.give_control(0);
    }
    static std::shared_ptr<Image> shore() {
        auto img = std::make_shared<Image>(600, 240);
        for (int x = 0; x < 120; ++x)
            for (int y = 150; y < 240; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
        return img;
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) m.tick(test::idle());
    }
    HeadlessMatch m;
    // Points at the player inside `m`.
    Player* p = nullptr;
};

// Twelve spells with ids in a row: book(96) holds 96 to 107.
SpellList book(int first) {
    SpellList out;
    for (int id = first; id < first + 12; ++id) {
        auto s = std::make_shared<Spell>();
        s->spell_id = id;
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(PlayerWater, SinksFiveSixthsOfAPixelATickThenParksBelowTheFloor) {
    WaterFixture f;
    // Bounds the wait, so a body that never sinks fails the ASSERT below instead of hanging the
    // run.
    int guard = 0;
    while (!f.p->sinking && guard++ < 600) f.m.tick(test::idle());
    ASSERT_TRUE(f.p->sinking);
    const double y0 = f.p->position.y;
    // Six ticks at 5/6 px make 5 px.
    f.run(6);
    EXPECT_NEAR(f.p->position.y - y0, 5.0, 1e-3);
    f.p->add_shield(40);
    guard = 0;
    while (!f.p->sunk && guard++ < 600) f.m.tick(test::idle());
    ASSERT_TRUE(f.p->sunk);
    EXPECT_FALSE(f.p->sinking);
    // 256 below the floor at 240, less the radius of 16: the centre is parked at 480.
    EXPECT_EQ(f.p->position.y, 240.0f + 256.0f - 16.0f);
    EXPECT_EQ(f.m.sinkings[0], 1);
    // Going under takes the whole shield of 40 but leaves the hit points alone.
    EXPECT_EQ(f.p->shield_hp, 0);
    EXPECT_EQ(f.p->hp, 250);
    // Teleported back above the water floor: dry again at the next tick.
    f.p->position = Vec2{60.0f, 100.0f};
    // Unit and mover each hold a position, so both have to be moved.
    f.p->mover->set_position(60.0, 100.0);
    f.run(1);
    EXPECT_FALSE(f.p->sunk);
}

TEST(PlayerWater, ASinkingWendrelAimsAndCasts) {
    WaterFixture f;
    int guard = 0;
    while (!f.p->sinking && guard++ < 600) f.m.tick(test::idle());
    ASSERT_TRUE(f.p->sinking);
    auto spell = std::make_shared<Spell>();
    spell->spell_id = 4;
    ASSERT_TRUE(f.m.pick_spell(spell));
    const float y = f.p->position.y;
    f.m.tick(test::Sample().at(f.p->position.x + 100.0, f.p->position.y - 100.0));
    // The pointer is 100 right and 100 up, and up is negative: atan2(-100, 100) is about -0.785.
    // The tolerance covers the sinking during the tick.
    EXPECT_NEAR(f.p->aim_angle, -0.785, 0.01);
    EXPECT_GT(f.p->position.y, y);
    f.m.tick(test::Sample().command("cast", {400, 0, 30}));
    ASSERT_EQ(f.m.shots.size(), 1u);
    EXPECT_EQ(f.p->phase, Player::Phase::MOVE);
}

TEST(PlayerWater, OneHitPointSinksOutToDeathUnparked) {
    WaterFixture f;
    f.p->hp = 1;
    int guard = 0;
    while (!f.m.player_dead(0) && guard++ < 800) f.m.tick(test::idle());
    EXPECT_TRUE(f.m.player_dead(0));
    EXPECT_EQ(f.p->hp, 0);
    EXPECT_FALSE(f.p->sunk);
    // Death comes above 440, short of the parking place at 480.
    EXPECT_LT(f.p->position.y, 240.0f + 200.0f);
}

TEST(PlayerWater, SeahorseSwimsSixteenBelowTheSurface) {
    WaterFixture f(book(96));
    f.m.make_familiars();
    ASSERT_TRUE(f.m.familiars()->do_charge(*f.p));
    f.run(240);
    EXPECT_FALSE(f.p->sinking);
    // The feet rest at 224, 16 under the surface at 208.
    EXPECT_NEAR(f.p->mover->pos_y + f.p->mover->radius, 208.0 + 16.0, 0.01);
}

TEST(PlayerWater, FrostSkidderPaysForUnfrozenWaterAndStopsAtLowHealth) {
    Image sheet(160, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x) sheet.set_pixel(x, y, Color8{200, 220, 255, 255});
    // The sheet goes to WaterRules and not to a match, so it can be set before the fixture is
    // built.
    ASSERT_TRUE(WaterRules::set_ice_sheet(sheet));
    WaterFixture f(book(48));
    f.m.make_familiars();
    f.p->hp = 26;
    ASSERT_TRUE(f.m.familiars()->do_charge(*f.p));
    // The charge itself costs 20 of the 26 hit points.
    EXPECT_EQ(f.p->hp, 6);
    f.run(240);
    // Freezing water takes 5 of the remaining 6 and stops at 1, so skidding alone does not kill.
    EXPECT_EQ(f.p->hp, 1);
    // Standing on the ice it froze, it no longer skids but the ice holds it.
    EXPECT_EQ(f.p->_water_mode(), Familiars::WATER_NONE);
    EXPECT_FALSE(f.p->sinking);
    // Ice at the surface row, in the column where the player came down.
    EXPECT_TRUE(f.m.terrain()->is_solid(300, 208));
}

TEST(PlayerWater, IceCastleSkidsForFreeWithoutAFamiliar) {
    Image sheet(160, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x) sheet.set_pixel(x, y, Color8{200, 220, 255, 255});
    ASSERT_TRUE(WaterRules::set_ice_sheet(sheet));
    WaterFixture f;
    auto castle = std::make_shared<Spell>();
    castle->spell_id = Player::ICE_CASTLE_SPELL;
    castle->tower_hp = 50;
    f.p->hp = 3;
    f.p->enter_tower(castle);
    // The castle's spell id is enough for skidding; no familiars were made. The 3 hit points must
    // last through all 240 ticks.
    EXPECT_EQ(f.p->_water_mode(), Familiars::WATER_SKID);
    f.run(240);
    EXPECT_EQ(f.p->hp, 3);
    EXPECT_FALSE(f.p->sinking);
    EXPECT_TRUE(f.m.terrain()->is_solid(300, 208));
}

TEST(PlayerWater, SwimmerLeavingTheColumnsFalls) {
    WaterFixture f(book(96));
    f.m.make_familiars();
    ASSERT_TRUE(f.m.familiars()->do_charge(*f.p));
    f.run(120);
    // The arena is 600 wide, so 605 lies past its last column. There the water floor becomes
    // infinite and nothing carries the body.
    f.p->mover->set_position(605.0, f.p->mover->pos_y);
    f.run(3);
    EXPECT_TRUE(std::isinf(f.p->mover->water_floor_y));
    EXPECT_FALSE(f.p->mover->on_ground);
}

TEST(PlayerWater, KnockbackInATowerOnlyPushesDown) {
    WaterFixture f;
    // Set directly, without a spell, so the push rule is tested apart from any tower body.
    f.p->is_in_tower = true;
    f.p->mover->vel_x = 0;
    f.p->mover->vel_y = 0;
    // Both parts are dropped: the sideways one and the upward one.
    f.p->apply_knockback(Vec2{1.0f, -1.0f}, 10.0);
    EXPECT_EQ(f.p->mover->vel_x, 0.0);
    EXPECT_EQ(f.p->mover->vel_y, 0.0);
    f.p->apply_knockback(Vec2{0.0f, 1.0f}, 4.0);
    EXPECT_EQ(f.p->mover->vel_y, 4.0);
    f.p->is_in_tower = false;
    f.p->mover->knocked = false;
    // A zero direction still counts as a knock: the vel_y of 4 left from before becomes 0, and the
    // body is jumping afterwards.
    f.p->apply_knockback(Vec2{0.0f, 0.0f}, 4.0);
    EXPECT_EQ(f.p->mover->vel_x, 0.0);
    EXPECT_EQ(f.p->mover->vel_y, 0.0);
    EXPECT_TRUE(f.p->is_jumping);
}

}  // namespace qel
