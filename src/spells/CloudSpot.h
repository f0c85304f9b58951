#pragma once
// Where a bank of clouds hangs over an overhead spell and how far it has
// swayed: a counter of 50 Hz steps of display time (1 to 100, round again)
// that only moves what is drawn, never a position of the match. The spot
// draws nothing itself: the screen's piece views draw the bank there, in
// the spot's style. Its owner reads the sway to shift its crackles'
// drawing.
#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class CloudSpot : public Node2D, public HoldScenery {
public:
    enum class Style { STORM, SUMMER, GIANT };
    static constexpr double STEP = 0.02;
    static constexpr int CYCLE = 100;

    explicit CloudSpot(Style style = Style::STORM);

    Style style;
    int counter = 0;
    int sway() const { return sway_of(counter, style); }
    // The sideways shift of a bank at a count, in pixels.
    static int sway_of(int counter, Style style);
    // Moves the counter on by the 50 Hz steps in `delta`; the steps made.
    int advance(double delta);
    // Display time where no tree runs it; the clouds sway through holds.
    void hold_frame(double delta) override { advance(delta); }

private:
    double _accumulator = 0.0;
};

}  // namespace qel
