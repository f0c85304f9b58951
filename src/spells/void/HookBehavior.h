#pragma once
// Void casts that travel straight from the caster's hand at a fixed speed
// instead of flying, and end silently: the hook (24 px a step, tested every
// 12 px, up to 480 px) catches the first unit and throws it toward the
// caster, or stops at land; the rift (16 px a step, 25 cuts) digs a trench
// and damages each unit it passes once, by the unit's stable handle.

#include <cstdint>
#include <set>

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class HookChain;

class HookBehavior : public ProjectileBehavior {
public:
    static constexpr double HALF_STEP = 12.0;
    static constexpr double REACH = 480.0;
    static constexpr double HEAD = 8.0;
    static constexpr double PULL = 192.0;
    static constexpr double CLOSE = 40.0;
    static constexpr double THROW_STEPS = 24.0;
    static constexpr double UNIT_GRAVITY = 0.25;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_unit_contact(Projectile& p, const UnitRef& unit) override {
        (void)p;
        (void)unit;
        return true;
    }

    Point2 direction{1.0, 0.0};
    Point2 point;
    double travelled = 0.0;
    // The throw given to the caught unit (zero when none).
    Point2 thrown;
    HookChain* chain() const { return _chain.get(); }

private:
    void _yank(Projectile& p, const UnitRef& u);
    // The chain frees itself once faded, maybe before the hook is freed.
    ObjectRef<HookChain> _chain;
    bool _chain_made = false;
};

class RiftBehavior : public ProjectileBehavior {
public:
    static constexpr double STEP = 16.0;
    static constexpr double LENGTH = 400.0;
    static constexpr double WIDTH = 32.0;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_unit_contact(Projectile& p, const UnitRef& unit) override {
        (void)p;
        (void)unit;
        return true;
    }

    Point2 direction{1.0, 0.0};
    Point2 point;
    double travelled = 0.0;
    int cuts = 0;
    const std::set<uint64_t>& hit() const { return _hit; }

private:
    void _cut(Projectile& p);
    std::set<uint64_t> _hit;
    Pcg32 _smoke;
};

// Both start at the caster's aim origin pushed out along the aim (or at the
// shot's own place without a caster); the velocity is dropped.
struct StraightStart {
    static void place(Projectile& p, Point2& direction, Point2& point);
};

}  // namespace qel
