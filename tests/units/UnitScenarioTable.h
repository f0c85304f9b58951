#pragma once
// Jump, fall, knockback and flight scenarios that need nothing but the units'
// facade. The units' tests run them on the headless driver; the match tests
// run the same table on the match controller and on the driver side by side
// and compare every tick's trace, so both drivers move a wendrel alike.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "units/Player.h"
#include "units/UnitFixture.h"
#include "units/UnitMatch.h"

namespace qel::test {

// Ground from row 400 of a 960 x 480 picture: whole tiles, so the match
// controller takes the arena as it stands.
inline std::shared_ptr<Image> scenario_arena() { return flat_arena(960, 480, 400); }

// Where the two seats stand: the acting one, and one far off that stays out of reach.
inline Vec2 scenario_feet(int seat) { return seat == 0 ? Vec2{300.0f, 400.0f} : Vec2{800.0f, 400.0f}; }

struct UnitScenario {
    std::string name;
    std::function<void(UnitMatch&, Player&)> before;
    std::vector<nlohmann::json> samples;
    std::function<void(UnitMatch&, Player&, Vec2 start)> check;
};

// One line per seat: the body's position and velocity as exact bits, the
// wendrel's shown position, health and flags.
inline std::string unit_trace_line(const UnitMatch& m) {
    std::string out;
    char buf[256];
    for (int s = 0; s < m.seat_count(); ++s) {
        const Player* p = m.player(s);
        if (!p) continue;
        const PixelMover* b = p->mover.get();
        std::snprintf(buf, sizeof buf, "[%d %a %a %a %a g%d | %a %a hp%d sh%d j%d f%d fl%d r%d] ", s, b ? b->pos_x : 0.0,
                      b ? b->pos_y : 0.0, b ? b->vel_x : 0.0, b ? b->vel_y : 0.0, b && b->on_ground ? 1 : 0,
                      static_cast<double>(p->position.x), static_cast<double>(p->position.y), p->hp, p->shield_hp,
                      p->is_jumping ? 1 : 0, p->facing_right ? 1 : 0, p->flight_active ? 1 : 0, m.player_dead(s) ? 1 : 0);
        out += buf;
    }
    return out;
}

inline std::vector<UnitScenario> unit_scenarios() {
    const auto then_idle = [](std::vector<nlohmann::json> first, int n) {
        for (int i = 0; i < n; ++i) first.push_back(idle());
        return first;
    };
    const auto held = [](const nlohmann::json& s, int n) { return std::vector<nlohmann::json>(n, s); };
    return {
        {"a high jump lands where it left", nullptr, then_idle({Sample().press("high_jump")}, 120),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_FALSE(p.is_jumping);
             EXPECT_NEAR(p.position.y, at.y, 1.0);
         }},
        {"a long jump to the right carries forward", nullptr,
         then_idle({Sample().hold("move_right").press("long_jump")}, 120),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_GT(p.position.x, at.x + 30.0f);
         }},
        {"a long jump facing left after turning", nullptr,
         then_idle({Sample().press("turn_around"), Sample().press("long_jump")}, 120),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_FALSE(p.facing_right);
             EXPECT_LT(p.position.x, at.x - 30.0f);
         }},
        {"walking into a jump mid-walk", nullptr,
         [&] {
             auto v = held(Sample().hold("move_right"), 20);
             v.push_back(Sample().hold("move_right").press("high_jump"));
             return then_idle(v, 100);
         }(),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_GT(p.position.x, at.x + 10.0f);
         }},
        {"a fall from a height lands on the ground",
         [](UnitMatch&, Player& p) {
             p.position.y -= 120.0f;
             p.mover->set_position(p.position.x, p.position.y);
         },
         then_idle({}, 180),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_NEAR(p.position.y, at.y, 1.0);
         }},
        {"knocked up and right, it flies and lands",
         [](UnitMatch&, Player& p) { p.apply_knockback(Vec2{0.3f, -1.0f}, 6.0); }, then_idle({}, 240),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_GT(p.position.x, at.x);
         }},
        {"a knock to the left", [](UnitMatch&, Player& p) { p.apply_knockback(Vec2{-1.0f, -0.6f}, 5.0); },
         then_idle({}, 240),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.mover->on_ground);
             EXPECT_LT(p.position.x, at.x);
         }},
        {"knocked off the edge, it sinks and parks below the floor",
         [](UnitMatch&, Player& p) { p.apply_knockback(Vec2{-1.0f, -0.4f}, 12.0); }, then_idle({}, 300),
         [](UnitMatch& m, Player& p, Vec2) {
             EXPECT_TRUE(p.sunk);
             EXPECT_LT(p.position.x, 0.0f);
             EXPECT_EQ(p.position.y, m.water()->floor_y_position + 256.0 - 16.0);
             EXPECT_FALSE(m.player_dead(p.player_index()));
         }},
        {"keys do nothing while knocked",
         [](UnitMatch&, Player& p) { p.apply_knockback(Vec2{0.0f, -1.0f}, 5.0); },
         then_idle(held(Sample().hold("move_left"), 10), 200),
         [](UnitMatch&, Player& p, Vec2 at) { EXPECT_NEAR(p.position.x, at.x, 1.0); }},
        {"flight lifts off and thrusts",
         [](UnitMatch&, Player& p) { p.start_flight(); },
         [&] {
             auto v = then_idle({}, 40);
             for (const char* key : {"move_left", "high_jump", "move_right", "long_jump"}) {
                 v.push_back(Sample().hold(key));
                 v = then_idle(v, 40);
             }
             return v;
         }(),
         [](UnitMatch&, Player& p, Vec2 at) {
             EXPECT_TRUE(p.flight_active);
             EXPECT_LT(p.position.y, at.y);
         }},
        {"flight ended mid-air falls back",
         [](UnitMatch&, Player& p) { p.start_flight(); },
         [&] {
             auto v = then_idle({}, 30);
             v.push_back(Sample().hold("high_jump"));
             return then_idle(v, 30);
         }(),
         [](UnitMatch&, Player& p, Vec2) {
             EXPECT_TRUE(p.flight_active);
             EXPECT_FALSE(p.mover->on_ground);
         }},
    };
}

}  // namespace qel::test
