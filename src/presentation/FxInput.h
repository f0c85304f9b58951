#pragma once
// Checks on what callers hand the effects: a non-finite position or a huge
// vector is refused with one logged line per kind of value, and the effect
// keeps what it had.
#include <cmath>
#include <string>

#include "platform/gfx/Vector2.h"
#include "platform/log/Log.h"

namespace qel {

class FxInput {
public:
    // Positions and speeds beyond this are not on any arena.
    static constexpr float MAX_COORD = 1.0e6f;

    static bool finite(Vector2 v, const char* what) {
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= MAX_COORD && std::fabs(v.y) <= MAX_COORD)
            return true;
        log_once(what);
        return false;
    }
    static void log_once(const char* what);
};

}  // namespace qel
