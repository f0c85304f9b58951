#pragma once
// Small headless arenas for mover scenarios: a transparent picture with land
// painted in rectangles, columns and slopes, wrapped in a PixelTerrain that
// the arena's own world owns.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "platform/image/Image.h"

namespace qel::test {

// A colour far from black, so the hollow pass leaves the land solid.
inline constexpr Color8 LAND{150, 110, 60, 255};

class MoverArena {
public:
    MoverArena(int w, int h) : image(std::make_shared<Image>(w, h)) {}

    // Land in [x0, x1) x [y0, y1).
    MoverArena& fill(int x0, int y0, int x1, int y1) {
        image->fill_rect({x0, y0, x1 - x0, y1 - y0}, LAND);
        return *this;
    }
    // Land below the ground line top(x) in every column x0 .. x1-1.
    MoverArena& ground(int x0, int x1, const std::function<int(int)>& top) {
        for (int x = x0; x < x1; ++x) image->fill_rect({x, top(x), 1, image->height() - top(x)}, LAND);
        return *this;
    }
    MoverArena& floor_at(int y) { return fill(0, y, image->width(), image->height()); }

    PixelTerrain* build() {
        auto t = std::make_unique<PixelTerrain>();
        t->init_from_image(image);
        world.set_terrain(std::move(t));
        return world.terrain();
    }
    // Builds the terrain; the world its movers join.
    SimWorld& build_world() {
        build();
        return world;
    }

    std::shared_ptr<Image> image;
    SimWorld world;
};

// Runs single 50 Hz steps until the body rests or the limit is reached;
// answers the number of steps taken.
inline int step_until_rest(PixelMover& m, int limit = 400) {
    int n = 0;
    while (!m.frozen && n < limit) {
        m._do_tick();
        ++n;
    }
    return n;
}

// The controller's tick: the value nearest 1/60.
inline constexpr double TICK_60 = 1.0 / 60.0;

// Controller ticks until the body rests; the number of ticks, or -1 when it
// never came to rest within the limit.
inline int ticks_until_rest(PixelMover& m, int limit = 600) {
    for (int n = 1; n <= limit; ++n) {
        m.update(TICK_60);
        if (m.frozen) return n;
    }
    return -1;
}

}  // namespace qel::test
