#pragma once
// A wendrel's charge meter on the overlay above everything else of the
// arena. The wendrel records its meter itself (the 100 dots from its aim
// origin, in world pixels) whenever the aim or the charge changes, and
// leaves the recording empty when no meter is due (not aiming, a spell of
// fixed strength, a turn this machine must not show); this node shows the
// recording as it is, so nothing is decided here.

#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Player;

class WendrelMeter : public Node2D {
public:
    // Above the units, shots and effects of the arena; the HUD is a layer of its own.
    static constexpr int Z = 200;

    explicit WendrelMeter(Player& wendrel);

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    ObjectRef<Player> _wendrel;
};

}  // namespace qel
