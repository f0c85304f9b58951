/*
 * Works out where a unit's aim starts and draws the two meters along it. Size comes first:
 * origin(), launch_distance() and both drawing methods build on unit_size(), so a change there
 * moves them together. draw_charge() steps along a normalised direction in floating point, while
 * draw_small() works in whole pixels. The class keeps no state, so results depend only on the
 * arguments.
 */
#include "units/AimMeter.h"

#include <algorithm>
#include <cstdint>

#include "core/DetMath.h"
#include "platform/gfx/CanvasCommandList.h"

namespace qel {

// The creature size wins if both sizes are set, and 32 stands in when neither is.
double AimMeter::_body_size(const AimBody& u) {
    if (u.creature_size) return *u.creature_size;
    if (u.character_size) return *u.character_size;
    return 32.0;
}

double AimMeter::unit_size(const AimBody& u) {
    if (u.tower_size) return static_cast<double>(*u.tower_size);
    return _body_size(u);
}

// Y grows downwards, so the feet are half a body below the centre. With y 100, body 32 and tower
// 96, the feet are at 116 and the origin at 68. Without a tower the two halves cancel and the
// origin is the body centre.
Vec2 AimMeter::origin(const AimBody& u) {
    const double feet_y = static_cast<double>(u.position.y) + _body_size(u) / 2.0;
    return DetMath::make(u.position.x, feet_y - unit_size(u) / 2.0);
}

bool AimMeter::is_rim_spell(int spell_id) {
    return std::find(RIM_SPELLS.begin(), RIM_SPELLS.end(), spell_id) != RIM_SPELLS.end();
}

// Rim spells add half the unit's size: spell 10 on a 32-pixel body gives 16 + 10 + 4 = 30. Others
// ignore size, so spell 27 gives 18.
double AimMeter::launch_distance(const AimBody& u, int spell_id) {
    const bool wide =
        std::find(WIDE_CLEARANCE_SPELLS.begin(), WIDE_CLEARANCE_SPELLS.end(), spell_id) != WIDE_CLEARANCE_SPELLS.end();
    const double clearance = wide ? WIDE_CLEARANCE : CLEARANCE;
    if (is_rim_spell(spell_id)) return unit_size(u) / 2.0 + clearance + RIM_EXTRA;
    return clearance;
}

// Runs from black to red, then yellow, then towards white. The offsets restart each ramp at 0, at
// 25 and at 75. Past 100 the mask wraps: 101 gives 260, which becomes 4.
Color AimMeter::colour(int i) {
    auto byte = [](int v) { return static_cast<float>(v & 255) / 255.0f; };
    if (i < 25) return Color{byte(10 * i), 0.0f, 0.0f};
    if (i < 75) return Color{1.0f, byte(5 * i - 125), 0.0f};
    return Color{1.0f, 1.0f, byte(10 * i - 750)};
}

void AimMeter::draw_charge(CanvasCommandList& canvas, const AimBody& u, Vec2 aim_world, int charge) {
    const Vec2 o = origin(u);
    const double ox = o.x, oy = o.y;
    double dx = static_cast<double>(aim_world.x) - ox;
    double dy = static_cast<double>(aim_world.y) - oy;
    const double len = DetMath::sqrt(dx * dx + dy * dy);
    // An aim almost on the origin has no usable direction, so it points straight up. This also
    // prevents a division by zero.
    if (len < 1.0) {
        dx = 0.0;
        dy = -1.0;
    } else {
        dx /= len;
        dy /= len;
    }
    const double half = unit_size(u) / 2.0;
    auto at = [&](int i) {
        const double k = half + i;
        return Vector2{static_cast<float>(ox + dx * k), static_cast<float>(oy + dy * k)};
    };
    for (int i = 0; i < DOTS; ++i) {
        // Grows from 8 at the first dot to about 15.8 at the last. DOTS must stay at or below 200
        // to keep the divisor positive.
        const float r = 1600.0f / static_cast<float>(200 - i);
        canvas.draw_circle(at(i), r, colour(i).with_alpha(static_cast<float>(std::min(i, 25)) / 256.0f));
    }
    if (charge >= DOTS) return;
    for (int i = 0; i < std::max(charge, 0); ++i) {
        const float r = 1600.0f / static_cast<float>(200 - i);
        const float alpha = i < 25 ? static_cast<float>(10 * i) / 256.0f : 1.0f;
        canvas.draw_circle(at(i), r, colour(i).with_alpha(alpha));
    }
}

void AimMeter::draw_small(CanvasCommandList& canvas, const AimBody& u, Vec2 aim_world, bool far) {
    const Vec2 of = origin(u);
    const int64_t ox = static_cast<int64_t>(DetMath::floor(of.x));
    const int64_t oy = static_cast<int64_t>(DetMath::floor(of.y));
    int64_t a = static_cast<int64_t>(DetMath::floor(aim_world.x)) - ox;
    int64_t b = static_cast<int64_t>(DetMath::floor(aim_world.y)) - oy;
    if (far) {
        // With only signs left, the aim snaps to eight directions. A diagonal has length 1 after
        // truncation, so its dots reach further than straight ones.
        a = (a > 0) - (a < 0);
        b = (b > 0) - (b < 0);
    }
    int64_t n = static_cast<int64_t>(DetMath::sqrt(static_cast<double>(a * a + b * b)));
    if (n == 0) {
        b = -1;
        n = 1;
    }
    const int64_t half = static_cast<int64_t>(unit_size(u)) / 2;
    for (int i = 0; i < DOTS; ++i) {
        // Four dots share each step, so 100 dots span 25 steps and their faint colours build up.
        const int64_t k = half + i / 4;
        // Multiplying first keeps the direction in integer arithmetic: with k 16, a 30 and n 50
        // this gives 9, while 30 / 50 alone would be 0.
        const Vector2 p{static_cast<float>(ox + k * a / n), static_cast<float>(oy + k * b / n)};
        const float r = 1600.0f / static_cast<float>(200 - i);
        canvas.draw_circle(p, r, colour(i).with_alpha(static_cast<float>(std::min(i, 10)) / 256.0f));
    }
}

}  // namespace qel
