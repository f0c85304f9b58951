#pragma once
// The size of the arena in map tiles of 32 px, as the map node answers it.
// The water lines follow it (Water::update_dimensions).

namespace qel {

class MapTiles {
public:
    static constexpr int TILE_PX = 32;
    virtual ~MapTiles() = default;
    virtual int map_width_tiles() const = 0;
    virtual int map_height_tiles() const = 0;
};

}  // namespace qel
