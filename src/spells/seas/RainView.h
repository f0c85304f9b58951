#pragma once
// The rain under the English summer's cloud: drops that start below the
// cloud, fall faster every step and vanish after 32 steps, drawn as water
// comets falling straight down. It steps at 50 Hz from the frame time (at
// most 8 steps owed at once) and keeps animating through holds that let
// scenery run. Drawing only: its generator is its own.

#include <vector>

#include "platform/det/Pcg32.h"
#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class RainView : public Node2D, public HoldScenery {
public:
    static constexpr int DROP_STEPS = 32;
    static constexpr int MAX_OWED = 8;
    static constexpr double GAIN = 4.0 / 16.0;

    RainView();

    bool raining = false;
    void step();
    void on_fixed_process(double delta) override;
    // The same frame where no tree runs it (a container outside the tree).
    void hold_frame(double delta) override { on_fixed_process(delta); }
    size_t drops() const { return _x.size(); }

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<double> _x, _y, _v;
    std::vector<int> _age;
    double _accumulator = 0.0;
    Pcg32 _random;
};

}  // namespace qel
