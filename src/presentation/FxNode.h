#pragma once
// Base of the effect nodes: they only draw, step at 50 Hz through their own
// accumulator (from frame time, or from the fixed-rate callback's time for
// the pooled fields) and join the hold group so they keep animating while
// the match is held (see HoldScenery).
#include <string>

#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"
#include "presentation/StepClock.h"

namespace qel {

class FxNode : public Node2D, public HoldScenery {
public:
    enum class Clock { FRAME, FIXED };
    explicit FxNode(std::string name, Clock clock = Clock::FRAME) : Node2D(std::move(name)), _clock(clock) {}
    void hold_frame(double delta) override { advance(delta); }
    // One frame (or fixed callback) of `delta` seconds.
    virtual void advance(double delta) = 0;

protected:
    void on_enter_tree() override {
        add_to_group(HOLD_SCENERY_GROUP);
        if (_clock == Clock::FRAME) set_process(true);
        else set_fixed_process(true);
    }
    void on_process(double delta) override {
        if (_clock == Clock::FRAME) advance(delta);
    }
    void on_fixed_process(double delta) override {
        if (_clock == Clock::FIXED) advance(delta);
    }
    StepClock _steps;

private:
    Clock _clock;
};

}  // namespace qel
