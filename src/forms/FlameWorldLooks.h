#pragma once
// What shows the heated world where a machine draws it: the sea's colours
// and the minimap's sky. The view that draws the match binds one to the
// world it finds; a world without one (headless) turns nothing.

#include <array>

#include "platform/gfx/Color.h"

namespace qel {

class Game;
class Node;

// The sea's five colour properties (see FlameWorld::SEA_PROPERTIES).
using FlameSeaColours = std::array<Color, 5>;

class FlameWorldLooks {
public:
    virtual ~FlameWorldLooks() = default;
    // The sea of the looks (its "Water" node's colours); false: no sea to turn.
    virtual bool read_sea(Game& game, FlameSeaColours& out) = 0;
    virtual void write_sea(Game& game, const FlameSeaColours& colours) = 0;
    // Asks the node "Minimap" beside the match to rebuild its sky gradient.
    virtual void rebuild_sky(Game& game, Node& minimap) = 0;
};

}  // namespace qel
