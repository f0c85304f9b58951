#pragma once
// A digging charge: the shot moves its casting minion itself through the
// terrain toward the aimed point, a few pixels every other step, and on every
// move digs and blasts with the shot's own record just ahead of the minion.
// The shot is only the blast point; the host never blasts it.

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"

namespace qel {

class UnitRef;

class DiggingCharge : public ProjectileBehavior {
public:
    struct Numbers {
        int life = 150;
        double move = 3.0;
        double lift = -2.0;          // the blast point's height above the move's end
        bool pushes_target = false;  // the target moves on by one move each time
        bool hops = false;           // a charge that ran its life hops at the end
    };
    static const Numbers TUNNEL, RUN;
    static constexpr int PUFF_KIND = 104;

    explicit DiggingCharge(const Numbers& numbers);

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int counter() const { return _counter; }
    Point2 target() const { return _target; }

private:
    void _move(Projectile& p, const UnitRef& charger);
    void _end(Projectile& p, const UnitRef& charger, bool life_ran_out);

    Numbers _n;
    int _counter = 0;
    bool _started = false;
    Point2 _target;
    int _start_hp = 0;
    Pcg32 _dust;
};

}  // namespace qel
