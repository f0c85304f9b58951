#pragma once
// The landing and placement spot rules of clicked casts: pure queries of the
// match, shared by the moves, the placement previews, the dive and portal
// effects and the computer players, so a preview always shows what the rule
// will accept. All bounds are inclusive; the world is the terrain's size, or
// 1920 x 960 without one.

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;

class SpotRules {
public:
    static constexpr double BLINK_RANGE = 256.0;
    static constexpr double SMOKE_STEP_RANGE = 320.0;
    static constexpr double POUNCE_RANGE = 300.0;
    static constexpr double SPOT_SIZE = 32.0;
    static constexpr int DEFAULT_W = 1920;
    static constexpr int DEFAULT_H = 960;

    explicit SpotRules(const Combat& combat) : _combat(combat) {}

    int world_w() const;
    int world_h() const;
    static double _unit_size(const UnitRef& u) { return u.size(); }
    // The aim origin and aim size (a tower silhouette counts).
    static Point2 aim_origin(const UnitRef& u);
    static double aim_size(const UnitRef& u);

    bool _disc_clear(Point2 centre, double radius, const UnitRef& ignore) const;
    bool gate_spot_valid(const UnitRef& entity, Point2 feet) const;
    bool spot_valid(Point2 at) const;
    Point2 portal_entrance(const UnitRef& caster) const;
    bool portal_valid(const UnitRef& caster, Point2 target) const;
    bool blink_spot_valid(const UnitRef& entity, Point2 feet) const;
    bool smoke_step_spot_valid(const UnitRef& entity, Point2 feet) const;
    UnitRef pounce_target(const UnitRef& entity, Point2 point) const;
    // Point2::none() when there is no landing.
    Point2 pounce_landing(const UnitRef& entity, Point2 point) const;
    double dive_floor(const UnitRef& diver) const;
    bool dive_spot_ok(const UnitRef& diver, double x) const;

private:
    const Combat& _combat;
};

}  // namespace qel
