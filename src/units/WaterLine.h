#pragma once
// The swim line under a swimming or skidding unit: the mover treats it as
// ground, so a swimmer floats SWIM_DEPTH below the water surface and a
// skidder runs on the surface. One WaterLine serves one unit's tick.

#include <limits>

namespace qel {

class PixelMover;
class PixelTerrain;
class Water;

class WaterLine {
public:
    // The mover's water_floor_y when there is no line.
    static constexpr double NONE = std::numeric_limits<double>::infinity();
    static constexpr double SWIM_DEPTH = 16.0;

    // Takes the line away.
    static void remove(PixelMover& mover);

    // Puts the line under the mover (SWIM_DEPTH below the surface for a
    // swimmer, the surface itself otherwise) and lifts a body that is below it
    // onto it, keeping any upward speed. Beyond the arena's sides (x outside 0
    // to width) the line goes instead and a body left on nothing falls; false then.
    bool place(PixelMover& mover, const Water& water, double width, bool swim);

    // After place: how far the line lies below the body's bottom (negative: above).
    double gap() const { return _gap; }
    // A skidder's ice: freezes the water under the body unless ice already
    // holds the line there; true when it froze.
    bool freeze(PixelTerrain* terrain) const;
    // Lets a body that was lifted onto the line come to rest when it stands
    // now; true when it landed.
    bool settle(PixelMover& mover) const;

private:
    double _x = 0.0;
    double _surface = 0.0;
    double _line = NONE;
    double _gap = 0.0;
    bool _was_below = false;
};

}  // namespace qel
