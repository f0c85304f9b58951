#pragma once
// The art-file builder's doodad pass: walks along the arena on the build's
// stream, stands decoration sprites on the ground tilted to the slope, cuts
// room and lays a footing under the structures, and draws each sprite
// rotated with a fixed-point bilinear sampler.

#include <cstdint>
#include <vector>

#include "core/ClassicRNG.h"
#include "world/IndexPicture.h"
#include "world/OriginalArt.h"
#include "world/OriginalMap.h"

namespace qel {

class OriginalDoodads {
public:
    struct Rect {
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
    };

    static bool is_structure(int i);
    static bool in_front(int i);
    static int anchor_adjust(int i);

    static std::vector<OriginalMap::Placement> place_doodads(const OriginalArt::Resources& res, int t,
                                                             IndexPicture& S, IndexPicture& P, ClassicRNG& R);

    // src: sw x sh colours (0 transparent). Pivot and destination in 1/16 px,
    // angle in 65536ths of a turn, scale 4096 = 1. Returns the touched rect.
    static Rect draw_rotated_about(const std::vector<uint32_t>& src, int32_t sw, int32_t sh, int64_t pvx,
                                   int64_t pvy, int64_t dx16, int64_t dy16, int64_t ang, int64_t scale,
                                   std::vector<uint32_t>& dst, int32_t dst_w, int32_t dst_h);
};

}  // namespace qel
