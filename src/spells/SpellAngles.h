#pragma once
// Angles the behaviours share.

namespace qel {

struct SpellAngles {
    // 2π as the nearest double.
    static constexpr double TWO_PI = 6.283185307179586476925286766559;
};

}  // namespace qel
