/*
 * Builds a table of short walking scenarios, each pairing a list of input samples with a check on
 * the resulting player. A driver applies the optional setup, feeds the samples in order and then
 * runs the check with the x position from before the first sample.
 */
#pragma once
// Walking scenarios that need nothing but the units' facade: they run on the
// headless driver here and on the match controller in the match tests, so
// both drivers move a wendrel alike.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "units/Player.h"
#include "units/UnitFixture.h"
#include "units/UnitMatch.h"

namespace qel::test {

// before is null where no setup is needed, so a driver has to test it before calling.
struct FacadeMoveScenario {
    std::string name;
    std::function<void(Player&)> before;
    std::vector<nlohmann::json> samples;
    std::function<void(UnitMatch&, Player&, double start_x)> check;
};

// The 60-step walk adds 0.5 before a truncating cast, which rounds, so 47.5 pixels already meet
// its bound of 48.
inline std::vector<FacadeMoveScenario> facade_move_scenarios() {
    const auto repeat = [](const nlohmann::json& s, int n) { return std::vector<nlohmann::json>(n, s); };
    return {
        {"both keys walk left", nullptr, repeat(Sample().hold("move_left").hold("move_right"), 30),
         [](UnitMatch&, Player& p, double x0) {
             // Left wins when both keys are held.
             EXPECT_LT(p.position.x, x0 - 20.0);
             EXPECT_FALSE(p.facing_right);
         }},
        {"walking right covers a pixel a step", nullptr, repeat(Sample().hold("move_right"), 60),
         [](UnitMatch&, Player& p, double x0) { EXPECT_GE(static_cast<int>(p.mover->pos_x - x0 + 0.5), 48); }},
        {"turn around flips the facing",
         nullptr,
         {Sample().press("turn_around")},
         [](UnitMatch&, Player& p, double) { EXPECT_FALSE(p.facing_right); }},
        {"move locked stands still", [](Player& p) { p.move_locked = true; }, repeat(Sample().hold("move_left"), 10),
         [](UnitMatch&, Player& p, double x0) { EXPECT_EQ(p.position.x, x0); }},
        {"a stunned wendrel does not jump", [](Player& p) { p.set_stunned(true); }, {Sample().press("high_jump")},
         [](UnitMatch&, Player& p, double) {
             EXPECT_FALSE(p.is_jumping);
             EXPECT_TRUE(p.mover->on_ground);
         }},
        {"a high jump leaves the ground", nullptr, {Sample().hold("move_right").press("high_jump")},
         [](UnitMatch&, Player& p, double) {
             // There is just one sample, so the jump has to begin in that same step.
             EXPECT_TRUE(p.is_jumping);
             EXPECT_FALSE(p.mover->on_ground);
         }},
    };
}

}  // namespace qel::test
