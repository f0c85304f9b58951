#pragma once
// The aim geometry of any unit: its size as the aim rules read it, the point
// its casts start from, the distance out along the aim at which a shot
// appears, and the two aim meters. Static rules only; a unit describes itself
// as an AimBody.

#include <array>
#include <optional>

#include "core/Vec2.h"
#include "platform/gfx/Color.h"

namespace qel {

class CanvasCommandList;

struct AimBody {
    // Centre of the body in world pixels.
    Vec2 position;
    // Side of the tower silhouette while the unit stands in one.
    std::optional<int> tower_size;
    // A minion's body size.
    std::optional<double> creature_size;
    // A wendrel's body size.
    std::optional<double> character_size;
};

class AimMeter {
public:
    // Shots of these spells start outside the caster's body.
    static constexpr std::array<int, 15> RIM_SPELLS = {10,  18,  102, 108, 109, 110, 113, 123,
                                                       125, 137, 138, 155, 180, 195, 204};
    static constexpr std::array<int, 4> WIDE_CLEARANCE_SPELLS = {27, 28, 29, 43};
    static constexpr double CLEARANCE = 10.0;
    static constexpr double WIDE_CLEARANCE = 18.0;
    static constexpr double RIM_EXTRA = 4.0;
    static constexpr int DOTS = 100;
    // The charge meter points this far along the aim.
    static constexpr double METER_REACH = 200.0;

    static double unit_size(const AimBody& u);
    // The feet raised by half the aim size: the body centre, or the centre of
    // the tower silhouette.
    static Vec2 origin(const AimBody& u);
    static double launch_distance(const AimBody& u, int spell_id);
    static bool is_rim_spell(int spell_id);
    static Color colour(int i);

    // `charge` 0..100: the dots drawn bright over the faint trail.
    static void draw_charge(CanvasCommandList& canvas, const AimBody& u, Vec2 aim_world, int charge);
    // The small pointer; with `far` only the signs of the aim are used.
    static void draw_small(CanvasCommandList& canvas, const AimBody& u, Vec2 aim_world, bool far);

private:
    static double _body_size(const AimBody& u);
};

}  // namespace qel
