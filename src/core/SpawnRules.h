#pragma once
// Where the wendrels stand when a match begins: evenly spaced columns, a
// probe disc dropped down each to find the ground, and an ISAAC pick among
// the columns with ground, so every peer that builds the same map from the
// same seed puts every seat on the same spot. With teams each side picks from
// its own half. Stateless: each call makes its own probe and generator.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Vec2.h"

namespace qel {

class ClassicRNG;
class PixelMover;
class PixelTerrain;

class SpawnRules {
public:
    static constexpr int TOP = 64;
    static constexpr int DISC_RADIUS = 16;
    // Margin above the bottom edge where no spot may lie.
    static constexpr int BOTTOM_MARGIN = 64;
    static constexpr int MAX_COLUMNS = 100;
    static constexpr int COLUMN_STEP = 4;
    static constexpr int STACK_UP = 32;
    static constexpr int64_t SALT = -2;
    // Seats beyond this are refused; a match has at most six.
    static constexpr int MAX_PLAYERS = 64;

    // One spot per seat, in seat order: x the column, y the feet row.
    static std::vector<Vec2i> feet(PixelTerrain* terrain, int width, int height, int players, int64_t seed,
                                   const std::vector<int>& sides = {});
    // The feet row where the probe rests in column x, or -1.
    static int landing(const PixelMover& probe, int x, int height);

private:
    static std::vector<Vec2i> _columns(const PixelMover& probe, int height, int players, int need, int base,
                                       int span);
    static Vec2i _take(std::vector<Vec2i>& spots, size_t& left, ClassicRNG& rng);
};

}  // namespace qel
