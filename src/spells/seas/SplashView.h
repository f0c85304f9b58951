#pragma once
// The skid splash's picture: the 8-frame water splash sheet shown at 16 px,
// four 1/50 s steps a frame on its own frame-time clock, hidden from frame 8
// on. It keeps animating while the match is held. Drawing only.

#include <string_view>

#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class SplashView : public Node2D, public HoldScenery {
public:
    static constexpr std::string_view SHEET = "Spells/Explosion sprite sheets/watersplash.png";
    static constexpr int FRAMES = 8;
    static constexpr int FRAME_SIDE = 128;
    static constexpr float SHOWN_SIDE = 16.0f;
    static constexpr int TICKS_A_FRAME = 4;
    static constexpr double STEP = 0.02;

    SplashView();
    void advance(double delta);
    void hold_frame(double delta) override { advance(delta); }
    int frame() const { return _frame; }

protected:
    void on_enter_tree() override;
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _accumulator = 0.0;
    int _counter = 0;
    int _frame = 0;
};

}  // namespace qel
