#pragma once
// The Sky Castles arenas without hills: six towers (type 2) or six floating
// platforms (type 6), and custom towers arenas from tower points. Castle
// pictures are land, so their draws shape the arena.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ClassicRNG.h"
#include "world/ClassicTerrainGen.h"
#include "world/RgbaView.h"
#include "world/TowerPoint.h"

namespace qel {

class SkyCastles {
public:
    using Rect = ClassicTerrainGen::Rect;
    using SpriteLookup = std::function<RgbaView(int kind)>;
    static constexpr int64_t CUSTOM_TOWER_SEED_OFFSET = 555;

    // Every pixel of each rectangle takes the dirt pixel at linear index
    // ((y mod dh) * dw + x) mod (dw * dh), opaque; without dirt a grey.
    static void fill_rectangles(const RgbaView& image, const std::vector<Rect>& rects,
                                const RgbaView& dirt);
    // Top tile row of land per terrain column; map_height where none.
    static std::vector<int32_t> tile_heights(const std::vector<Rect>& rects, int32_t terrain_width,
                                             int32_t map_height);

    // The castle pictures of type 2, drawn on from the tower generator: 12
    // + 3000 bounded draws, made whether or not the pictures exist.
    static void stamp_castles(const RgbaView& image, ClassicRNG& rng,
                              const std::vector<int32_t>& tower_x,
                              const std::vector<int32_t>& tower_h, const SpriteLookup& lookup);
    static void blit_castle(const RgbaView& image, const SpriteLookup& lookup, int kind, int64_t x,
                            int64_t y, bool mirrored);

    struct CustomTowers {
        std::vector<Rect> rects;
        std::vector<int32_t> tile_heights;
    };
    static CustomTowers layout_custom(const std::vector<std::optional<TowerPoint>>& points,
                                      int32_t W, int32_t H, int32_t terrain_width,
                                      int32_t map_height, int64_t map_seed);
};

}  // namespace qel
