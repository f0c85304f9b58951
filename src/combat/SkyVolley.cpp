/*
 * Spaces a row of falling shots around the target and shifts each start sideways against its
 * drift, so that the fall carries it to its own place in the row.
 */
#include "combat/SkyVolley.h"

#include <algorithm>
#include <cmath>

#include "core/Spell.h"

namespace qel {

double SkyVolley::fall_steps(double target_y) {
    // The fall is counted from 480 above the top, not from the start height.
    return std::floor(std::sqrt(std::max((target_y + 480.0) * 8.0, 0.0)));
}

std::vector<SkyVolley::Drop> SkyVolley::plan(const Spell& spell, Point2 target, int bonus) {
    std::vector<Drop> out;
    const int base = spell.sky_volley_count;
    const int count = base + std::max(0, bonus);
    // A non-finite target gives an empty plan, while a non-finite spread or speed only counts as
    // 0.
    if (count <= 0 || !std::isfinite(target.x) || !std::isfinite(target.y)) return out;
    const double spread = std::isfinite(spell.sky_volley_spread) ? spell.sky_volley_spread : 0.0;
    const double h = std::isfinite(spell.sky_volley_h_speed) ? spell.sky_volley_h_speed / 50.0 : 0.0;
    const long long whole = static_cast<long long>(std::trunc(target.x));
    const double dir = whole % 2 == 0 ? -1.0 : 1.0;
    const double fall = fall_steps(target.y);
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double d = spell.sky_volley_alternate_dir && i % 2 == 0 ? -dir : dir;
        // The row is centred on the base count alone: base 3 and spread 40 give offsets -40, 0 and
        // 40, and one bonus shot takes 80.
        const double x = target.x + (spread * i - spread * (base - 1) / 2.0) - fall * d * h;
        out.push_back(Drop{Point2{x, START_Y}, d});
    }
    return out;
}

}  // namespace qel
