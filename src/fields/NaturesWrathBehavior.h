#pragma once
// Nature's wrath: a standing column of whirling leaves at one x of the arena
// that, within 128 px of its axis and above its foot, lifts flying shots and
// pushes them outward and throws back airborne units flying toward it. It
// stands while its caster lives, until another column begins anywhere in
// the match; its shot leaves the live shots at once, so no turn waits for it.

#include "combat/Point2.h"
#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class LeafField;

class NaturesWrathBehavior : public ProjectileBehavior {
public:
    static constexpr double REACH = 128.0;
    static constexpr double LIFT = 5.0 / 16.0;
    static constexpr double PUSH = 4.0 / 16.0;
    static constexpr double REPEL_SLOW = 20.0 / 16.0;
    static constexpr double REPEL_KICK = 60.0 / 16.0;
    static constexpr double REPEL_DRAG = 8.0 / 16.0;
    static constexpr double MINE_DIG = 16.0;
    static constexpr double NO_MAP_HEIGHT = 960.0;

    Point2 _base;
    bool _placed = false;
    ObjectRef<LeafField> _field;
    int64_t _t = 0;
    int64_t _hold_t = 0;
    double _hold_acc = 0.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void _end(Projectile& p);
    void hold_tick(Projectile& p, double delta);

private:
    void _set_up(Projectile& p);
    void _push_shots(Projectile& p);
    void _repel_units(Projectile& p);
    double _arena_height(const Projectile& p) const;
};

}  // namespace qel
