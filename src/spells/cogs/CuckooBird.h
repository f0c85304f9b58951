#pragma once
// The cuckoo clock's bird: a drawing-only world object that sways and homes
// on its owner in sixteenths of a pixel, carries the arena's icon for its
// first 200 steps and frees itself after 3000. It never touches match state
// and never joins a group a hash reads.

#include <string>
#include <string_view>

#include "combat/ContainerStep.h"
#include "combat/UnitRef.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class CuckooBird : public Node2D, public ContainerStep {
public:
    static constexpr int DEFAULT_ICON = 65;
    static constexpr int LIFETIME = 3000;
    static constexpr int ICON_STEPS = 200;

    CuckooBird();

    // The icon cell of an arena's display name (lower case, apostrophes
    // dropped on both sides), DEFAULT_ICON for any other arena.
    static int icon_for(std::string_view arena_name);

    // Places the bird at a world point and picks the icon of the arena.
    void start(double x, double y, std::string_view arena_name);
    void step();
    // The frame's time, run as 50 Hz steps; frees itself when done.
    void on_fixed_process(double delta) override;
    // Laid in the shots' container, it steps with the shots.
    void container_step(double delta) override { on_fixed_process(delta); }

    UnitRef owner;
    int icon = DEFAULT_ICON;
    int fx = 0, fy = 0;
    int vx = 0, vy = -1;
    bool swaying_back = false;
    int counter = 0;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _accumulator = 0.0;
};

}  // namespace qel
