#pragma once
// The probes' plain arena: rolling ground from a seeded ClassicRNG, each
// column at most 3 px from its neighbour, kept between a third of the height
// and `bottom_margin` above the bottom. Each probe picks its own seed, so the
// probes meet different land while their lines stay pinned.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/ClassicRNG.h"
#include "platform/image/Image.h"

namespace qel {

inline std::shared_ptr<Image> rolling_probe_arena(int w, int h, int64_t seed, int bottom_margin, Color8 ground_colour) {
    auto img = std::make_shared<Image>(w, h);
    ClassicRNG rng(seed, -1);
    int ground = h / 2;
    for (int x = 0; x < w; ++x) {
        ground = std::clamp(ground + rng.next_bounded(7) - 3, h / 3, h - bottom_margin);
        for (int y = ground; y < h; ++y) img->set_pixel(x, y, ground_colour);
    }
    return img;
}

}  // namespace qel
