#pragma once
// A raining cloud whose drop rate doubles every burst (6, 12, 25, 50 and 100
// drops in 100 steps); it sinks to −240 after the cast, climbs back in its
// final burst, and ends at once when its caster dies.

#include "platform/scene/ObjectRef.h"
#include "spells/OverheadEmitter.h"

namespace qel {

class Projectile;
class RainView;

class EnglishSummerBehavior : public OverheadEmitter {
public:
    static constexpr int BURST_STEPS = 100;
    static constexpr int FINAL_BURST = 5;
    static constexpr double START_Y = -440.0;
    static constexpr int RAIN_SOUND = 165;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void begin_burst(int burst) override;
    void finish() override { _finished = true; }

    // Steps between drops in a burst: 16, 8, 4, 2, then 1.
    static int interval(int burst);

    int burst() const { return _burst; }
    bool raining() const { return _raining; }
    RainView* rain_view() const { return _view.get(); }

private:
    void _drop(Projectile& p);

    int _burst = 1;
    int _since_cast = 0;
    int _since_burst = 0;
    int _drops = 0;
    bool _finished = false;
    // The rain view (drawing only) rains between bursts.
    bool _raining = false;
    ObjectRef<RainView> _view;
    ObjectRef<Projectile> _shot;
    void _set_raining(bool on);
};

}  // namespace qel
