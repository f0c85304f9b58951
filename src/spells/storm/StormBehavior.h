#pragma once
// The storm cloud: every burst it calls down 7 lightning strikes, 15 steps
// apart, each with a chain lightning ball, at random points within 160 px of
// its x, landing on the first ground or unit body below; it releases the
// turn on the burst's 105th step, or ends there when the burst is its last.

#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"
#include "spells/OverheadEmitter.h"

namespace qel {

class CloudSpot;
class Combat;

class StormBehavior : public OverheadEmitter {
public:
    static constexpr int STRIKE_EVERY = 15;
    static constexpr int STRIKES = 7;
    static constexpr double HEIGHT = -240.0;
    static constexpr int SPREAD = 320;
    static constexpr double BOLT_TOP = -192.0;
    static constexpr int BOLT_STEPS = 10;
    static constexpr int BALL_BOUNCES = 2;
    static constexpr int BALL_AGE = 950;
    static constexpr int STRIKE_SOUND = 100;

    StormBehavior();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void begin_burst(int burst) override;
    void finish() override { _final = true; }

    // The first ground or unit body under x: scanned from −176 down in steps
    // of 8 px; the terrain's height − 1 past it, 1760 without terrain.
    static double ground_below(Combat& game, double x);

    int strikes_fired() const { return _strikes; }
    int counter() const { return _counter; }

private:
    void _strike(Projectile& p);
    void _crackle(Projectile& p);

    int _counter = 0;
    int _strikes = 0;
    bool _final = false;
    double _hold = 0.0;
    Pcg32 _sparks;
    ObjectRef<CloudSpot> _cloud;
};

}  // namespace qel
