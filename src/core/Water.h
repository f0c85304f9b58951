#pragma once
// The sea under the arena, as far as the rules measure it: the surface line
// and the floor line in world pixels (y grows downward). The water rules read
// them for sinking, submersion and lost projectiles; units that stand on the
// water hand the surface line to their movers. Drawing the sea is a separate
// concern and lives with the presentation.

#include "platform/scene/Node.h"

namespace qel {

class Water : public Node {
public:
    static constexpr const char* NODE_NAME = "Water";
    // A map size beyond this is a broken record, not an arena.
    static constexpr int MAX_TILES = 1 << 16;

    Water();

    int water_width = 1920;
    double water_y_position = 960.0;
    double water_y_offset = -32.0;
    double floor_y_position = 960.0;

    // Follows the sibling "Map" (a MapTiles): the floor is the map's bottom
    // edge and the surface lies water_y_offset above it. Without such a
    // sibling the lines stay as they are.
    void update_dimensions();
    // The same from a map size in tiles.
    void update_dimensions(int map_width_tiles, int map_height_tiles);

protected:
    void on_enter_tree() override { update_dimensions(); }
};

}  // namespace qel
