#pragma once
// The lightning ball's picture: five flickering glow discs round a brighter
// centre, drawn additively above the match's sprites. It keeps flickering
// while the match is held. Drawing only, from its own private generator.

#include "match/HoldScenery.h"
#include "platform/det/Pcg32.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class ChainBallGlow : public Node2D, public HoldScenery {
public:
    static constexpr int Z = 19;
    static constexpr int BLOBS = 5;
    static constexpr int SPREAD = 32;

    ChainBallGlow();
    void hold_frame(double delta) override;

protected:
    void on_enter_tree() override;
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    Pcg32 _flicker;
};

}  // namespace qel
