/*
 * Works out the water's width and its floor and water lines in pixels from the map's size in
 * tiles.
 */
#include "core/Water.h"

#include "core/MapTiles.h"
#include "platform/log/Log.h"

namespace qel {

Water::Water() : Node(NODE_NAME) {}

void Water::update_dimensions() {
    Node* p = parent();
    if (p == nullptr) return;
    // With no MapTiles child called Map under the parent, the old values stay.
    const auto* map = dynamic_cast<const MapTiles*>(p->find_child("Map"));
    if (map == nullptr) return;
    update_dimensions(map->map_width_tiles(), map->map_height_tiles());
}

void Water::update_dimensions(int map_width_tiles, int map_height_tiles) {
    if (map_width_tiles <= 0 || map_height_tiles <= 0 || map_width_tiles > MAX_TILES ||
        map_height_tiles > MAX_TILES) {
        Log::warn("Water: map of ", map_width_tiles, " x ", map_height_tiles, " tiles ignored; lines kept");
        return;
    }
    water_width = map_width_tiles * MapTiles::TILE_PX;
    floor_y_position = static_cast<double>(map_height_tiles) * MapTiles::TILE_PX;
    // Measured from the floor line, which must be set first.
    water_y_position = floor_y_position + water_y_offset;
}

}  // namespace qel
