#pragma once
// How the secondary projectiles of a record leave its explosion. The spawner
// of the match controller turns a pattern into velocities; the numbers are part
// of the content format.

#include <string_view>

namespace qel {

enum class ScatterPattern : int {
    RANDOM_UPWARD = 0,   // upper half circle, strength base_speed x [0.75, 1.25]
    UNIFORM_CIRCLE = 1,  // evenly spaced round the circle
    RANDOM_SCATTER = 2,  // drawn anywhere on the circle
    INHERIT_SOFT = 3,    // the parent's x velocity plus a soft spread, thrown up
    UNIFORM_BURST = 4,   // drawn on the circle at the child's base_speed
    BRINE_RING = 5,      // evenly spaced, in classic sixteenth-pixel fixed point
};

inline constexpr int SCATTER_PATTERN_COUNT = 6;

constexpr std::string_view scatter_pattern_name(ScatterPattern pattern) {
    switch (pattern) {
        case ScatterPattern::RANDOM_UPWARD: return "RANDOM_UPWARD";
        case ScatterPattern::UNIFORM_CIRCLE: return "UNIFORM_CIRCLE";
        case ScatterPattern::RANDOM_SCATTER: return "RANDOM_SCATTER";
        case ScatterPattern::INHERIT_SOFT: return "INHERIT_SOFT";
        case ScatterPattern::UNIFORM_BURST: return "UNIFORM_BURST";
        case ScatterPattern::BRINE_RING: return "BRINE_RING";
        default: return "UNKNOWN";
    }
}

}  // namespace qel
