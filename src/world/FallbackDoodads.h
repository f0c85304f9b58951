#pragma once
// Doodads of the maps without a ClassicRNG (custom terrain, Sky Castles
// platforms, custom towers): named pictures placed upright on the tile
// height map, steered by doodad zones or spread over the whole terrain.
//
// Doodads are land, so every draw here comes from generators seeded with the
// map seed (count +888, picks +999, and the candidate shuffle on a stream of
// its own), never from a process-wide generator: every peer places the same.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "world/MapDoodadZone.h"
#include "world/RgbaView.h"

namespace qel {

class FallbackDoodads {
public:
    static constexpr int64_t COUNT_SEED_OFFSET = 888;
    static constexpr int64_t PLACEMENT_SEED_OFFSET = 999;
    static constexpr uint64_t SHUFFLE_STREAM = 0x5155464C45ULL;

    struct Weight {
        int elevation = 0, side = 0;
    };

    struct Context {
        const std::map<std::string, Image>* pictures = nullptr;
        std::vector<std::string> names;  // picture names in load order
        std::vector<int32_t> height_map;
        std::vector<int32_t> pixel_height_map;
        int terrain_width = 0, terrain_height = 0, terrain_offset_x = 0, map_height = 0;
        int classic_type = 0;
        int64_t map_seed = 0;
        int min_total = 8, max_total = 12;
        std::vector<const MapDoodadZone*> zones;
    };

    // Returns the number placed.
    static int stamp(const RgbaView& image, const Context& ctx);

    static std::map<std::string, Weight> default_weights();
    static int surface_y_px_classic(const Context& ctx, int64_t pixel_x);
};

}  // namespace qel
