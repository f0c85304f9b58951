#pragma once
// The maelstrom: a fountain of water at the bottom edge of the terrain that
// keeps one age across its bursts, sprays drawn particles every step and,
// from age 77 on, throws a droplet every other step upward and inward. It
// waits at ages 100 and 200 for its next burst, expires there when no burst
// is owed, at age 300, or when its caster dies.

#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"
#include "spells/OverheadEmitter.h"

namespace qel {

class SprayField;

class MaelstromBehavior : public OverheadEmitter {
public:
    static constexpr int LIFETIME = 300;
    static constexpr int FIRST_DROPLET_AGE = 75;  // droplets at odd ages above it
    static constexpr int DROPLET_AGE_SPREAD = 200;

    MaelstromBehavior();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void begin_burst(int burst) override;

    static bool is_gate(int age) { return age == 100 || age == 200; }

    int age() const { return _age; }
    SprayField* spray() const;

private:
    void _expire(Projectile& p);
    void _droplet(Projectile& p);
    void _spray(Projectile& p, int count);

    int _age = 0;
    bool _placed = false;
    double _hold = 0.0;
    ObjectRef<SprayField> _field;
    Pcg32 _jitter;
};

}  // namespace qel
