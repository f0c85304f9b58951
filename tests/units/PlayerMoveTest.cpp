/*
 * Checks how input samples turn into walking, jumping and aiming, and how a knock and the frost
 * familiar change a flight. The two scenario tests walk a table: each row gets a fresh match,
 * settled on flat ground, then an optional setup, one tick per sample and a check against the x
 * noted after settling. Rows share no match, so their order does not matter. The last two tests
 * stand outside the tables, one with a second seat and one on a plain function call.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "units/MoveScenarioTable.h"
#include "units/UnitFixture.h"

namespace qel {

using test::Sample;

namespace {

struct MoveScenario {
    std::string name;
    // Runs on the settled body before the first sample; nullptr skips it.
    std::function<void(HeadlessMatch&, Player&)> before;
    std::vector<nlohmann::json> samples;
    // start_x is read before the setup above runs, so a setup that moved the body would count as
    // travel.
    std::function<void(HeadlessMatch&, Player&, double start_x)> check;
};

SpellPtr aimed_spell() {
    auto s = std::make_shared<Spell>();
    s->spell_id = 0;
    s->spell_category = SpellCategory::BALL;
    return s;
}

std::vector<nlohmann::json> repeat(const nlohmann::json& s, int n) { return std::vector<nlohmann::json>(n, s); }

}  // namespace

TEST(PlayerMove, Scenarios) {
    const std::vector<MoveScenario> table = {
        {"jump and walk in one tick jumps",
         nullptr,
         {Sample().hold("move_right").press("high_jump")},
         [](HeadlessMatch& m, Player& p, double) {
             EXPECT_TRUE(p.is_jumping);
             EXPECT_FALSE(p.mover->on_ground);
             EXPECT_EQ(m.jumps[0], 1);
         }},
        {"stunned jump is ignored and aiming works",
         [](HeadlessMatch&, Player& p) { p.set_stunned(true); },
         {Sample().press("high_jump"), Sample().hold("move_left")},
         [](HeadlessMatch& m, Player& p, double x0) {
             EXPECT_EQ(m.jumps[0], 0);
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_EQ(p.position.x, x0);
             EXPECT_TRUE(m.pick_spell(aimed_spell()));
             EXPECT_EQ(p.phase, Player::Phase::AIM);
         }},
        {"aim refused mid-jump, accepted after landing",
         nullptr,
         {Sample().press("long_jump"), test::idle()},
         [](HeadlessMatch& m, Player& p, double) {
             // Two ticks after the press the body is still in the air, so both ways into aiming
             // are refused. Settling lands it, and the same call then succeeds.
             EXPECT_FALSE(p.enter_aim_mode());
             EXPECT_FALSE(m.pick_spell(aimed_spell()));
             EXPECT_EQ(p.phase, Player::Phase::MOVE);
             test::settle(m);
             EXPECT_TRUE(p.enter_aim_mode());
             EXPECT_EQ(p.phase, Player::Phase::AIM);
         }},
        {"jumps earn no steps", nullptr,
         [] {
             // All input sits in the first of 60 ticks, so the distance comes from the jump: over
             // 30 px travelled, yet no step counted.
             auto v = repeat(test::idle(), 60);
             v[0] = Sample().hold("move_right").press("long_jump");
             return v;
         }(),
         [](HeadlessMatch& m, Player& p, double x0) {
             EXPECT_GT(p.position.x, x0 + 30.0);
             EXPECT_EQ(m.steps[0], 0);
         }},
        {"walking earns steps of one pixel", nullptr, repeat(Sample().hold("move_right"), 60),
         [](HeadlessMatch& m, Player& p, double x0) {
             // Adding 0.5 before the cast rounds to the nearest pixel: 49.6 px becomes 50, and
             // then 48 to 50 steps pass.
             const int walked = static_cast<int>(p.mover->pos_x - x0 + 0.5);
             EXPECT_GE(walked, 48);
             EXPECT_GE(m.steps[0], walked - 2);
             EXPECT_LE(m.steps[0], walked);
         }},
    };
    for (const MoveScenario& sc : table) {
        SCOPED_TRACE(sc.name);
        HeadlessMatch m(test::flat_arena(400, 240, 150), 7);
        Player& p = m.add_player(Vec2{200.0f, 150.0f});
        m.give_control(0);
        // The body must stand before the samples start, or a jump row would begin in mid-air.
        test::settle(m);
        const double x0 = p.position.x;
        if (sc.before) sc.before(m, p);
        for (const auto& s : sc.samples) m.tick(s);
        sc.check(m, p, x0);
    }
}

// The facade's scenarios; the match tests run the same table on the controller.
TEST(PlayerMove, FacadeScenariosOnTheHeadlessDriver) {
    for (const test::FacadeMoveScenario& sc : test::facade_move_scenarios()) {
        SCOPED_TRACE(sc.name);
        HeadlessMatch m(test::flat_arena(400, 240, 150), 7);
        Player& p = m.add_player(Vec2{200.0f, 150.0f});
        m.give_control(0);
        test::settle(m);
        const double x0 = p.position.x;
        if (sc.before) sc.before(p);
        for (const auto& s : sc.samples) m.tick(s);
        sc.check(m, p, x0);
    }
}

TEST(PlayerMove, KnockedDuringAnotherTurnStillFlies) {
    HeadlessMatch m(test::flat_arena(400, 240, 150), 7);
    Player& a = m.add_player(Vec2{100.0f, 150.0f});
    Player& b = m.add_player(Vec2{300.0f, 150.0f});
    m.give_control(0);
    test::settle(m);
    const double y0 = b.position.y;
    // y grows downwards, so -1.0 pushes up. Control is with seat 0 while seat 1 is knocked; settle
    // looks at all seats, so it waits for this body to land too.
    b.apply_knockback(Vec2{0.3f, -1.0f}, 6.0);
    for (int i = 0; i < 5; ++i) m.tick(test::idle());
    EXPECT_LT(b.position.y, y0 - 5.0);
    test::settle(m);
    EXPECT_NEAR(b.position.y, y0, 1.0);
    (void)a;
}

// The gain depends on the last argument: for (4, 6) a value of 100 adds 2 to both parts and 40
// adds 1. For (1, 8) 100 adds 1 and 2.5, while 19 adds nothing.
TEST(PlayerMove, FrostSpriteRaisesJumps) {
    EXPECT_EQ(Familiars::frost_jump(Vec2{4, 6}, true, 100), (Vec2{6, 8}));
    EXPECT_EQ(Familiars::frost_jump(Vec2{1, 8}, false, 100), (Vec2{2, 10.5f}));
    EXPECT_EQ(Familiars::frost_jump(Vec2{1, 8}, false, 19), (Vec2{1, 8}));
    EXPECT_EQ(Familiars::frost_jump(Vec2{4, 6}, true, 40), (Vec2{5, 7}));
}

}  // namespace qel
