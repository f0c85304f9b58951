/*
 * Drives eight moving bodies of different shapes and modes over a drawn landscape for 720 ticks
 * and hashes each body after each update. A seeded generator chooses between walking, stopping,
 * jumping, knocking and steering, while circles are dug out of the ground at intervals. The bodies
 * share one world and one terrain, so a hole dug for one can drop another. Updates run in index
 * order, and that order is part of the result.
 */
#include "MoverProbe.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "core/ClassicRNG.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/SpawnRules.h"
#include "core/TowerShape.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"

namespace qel {

namespace {

constexpr int W = 960;
constexpr int H = 480;
constexpr int TICKS = 720;
constexpr int BODIES = 8;

// Hills and a cave ceiling on the left, so bodies meet floors, walls, slopes
// and overhangs.
std::shared_ptr<Image> mover_picture() {
    auto img = std::make_shared<Image>(W, H);
    ClassicRNG rng(4242, -1);
    int ground = H / 2;
    const Color8 land{110, 150, 70, 255};
    for (int x = 0; x < W; ++x) {
        // The surface moves up to 4 rows per column and stays between rows 160 and 440; the floor
        // drawn later fills dips below row 410.
        ground = std::clamp(ground + rng.next_bounded(9) - 4, H / 3, H - 40);
        img->fill_rect({x, ground, 1, H - ground}, land);
    }
    // Walls and a thick floor keep the bodies in the arena while it is dug.
    img->fill_rect({0, 0, 10, H}, land);
    img->fill_rect({W - 10, 0, 10, H}, land);
    img->fill_rect({0, H - 70, W, 70}, land);
    // The cave ceiling covers rows 60 to 89 for x from 40 to 299; the next rectangle is a
    // free-standing wall 12 pixels wide.
    img->fill_rect({40, 60, 260, 30}, land);
    img->fill_rect({600, 150, 12, 120}, land);
    return img;
}

// Hashes the bit pattern, so even 0.0 and -0.0 count as different.
void add_f64(DetHasher& h, double v) { h.add_int(std::bit_cast<int64_t>(v)); }

void add_state(DetHasher& h, const PixelMover& m) {
    add_f64(h, m.pos_x);
    add_f64(h, m.pos_y);
    add_f64(h, m.vel_x);
    add_f64(h, m.vel_y);
    add_f64(h, m.get_visual_x());
    add_f64(h, m.get_visual_y());
    // Packs seven flags into one number, one bit each: on the ground during a jump gives 2 + 8 =
    // 10.
    h.add_int((m.frozen ? 1 : 0) | (m.on_ground ? 2 : 0) | (m.knocked ? 4 : 0) | (m._is_jump ? 8 : 0) |
              (m._rests_on_unit ? 16 : 0) | (m.edge_hit ? 32 : 0) | (m.ceiling_contact ? 64 : 0));
    h.add_int(m._bounce_count);
    h.add_int(m.stuck_counter);
}

}  // namespace

uint64_t probe_mover() {
    DetHasher h;
    h.begin_list();
    SimWorld world;
    world.set_terrain(std::make_unique<PixelTerrain>());
    PixelTerrain& terrain = *world.terrain();
    terrain.init_from_image(mover_picture());

    // Asks for six places, and the bodies below index the list modulo 6, so it must hold at least
    // six.
    const std::vector<Vec2i> spots = SpawnRules::feet(&terrain, W, H, 6, 31337);
    for (const Vec2i& s : spots) {
        h.add_int(s.x);
        h.add_int(s.y);
    }

    Image tower_picture(24, 48);
    tower_picture.fill_rect({2, 0, 20, 48}, Color8{180, 180, 190, 255});
    // Cuts a clear notch 8 wide and 6 deep into the top, so the mask is not a plain rectangle.
    tower_picture.fill_rect({8, 0, 8, 6}, Color8{0, 0, 0, 0});
    const TowerShapePtr tower = TowerShape::for_texture(tower_picture);

    std::array<std::unique_ptr<PixelMover>, BODIES> movers;
    for (int i = 0; i < BODIES; ++i) {
        movers[static_cast<size_t>(i)] = std::make_unique<PixelMover>();
        PixelMover& m = *movers[static_cast<size_t>(i)];
        m.init(world, i == 5 ? 32 : 16);
        const Vec2i at = spots[static_cast<size_t>(i % 6)];
        // Bodies 6 and 7 reuse places 0 and 1, moved sideways by 19.5 and 22.75 pixels. Starting
        // 40 pixels above the place makes the bodies fall first.
        m.set_position(at.x + 3.25 * i, at.y - m.radius - 40.0);
    }
    // Sets the special cases by index: 6 has a box shape, 7 the notched mask, 4 flies and 3 has a
    // water floor at 420. Body 5 was given double size above.
    movers[6]->set_tower_shape(20, 40);
    movers[7]->set_tower_mask(tower);
    movers[4]->flight_mode = true;
    movers[3]->water_floor_y = H - 60.0;

    ClassicRNG rng(99, -5);
    for (int tick = 0; tick < TICKS; ++tick) {
        for (int i = 0; i < BODIES; ++i) {
            PixelMover& m = *movers[static_cast<size_t>(i)];
            // Every draw into its own variable: argument order is unspecified.
            const int what = rng.next_bounded(40);
            const int a = rng.next_bounded(17) - 8;
            const int b = rng.next_bounded(12);
            // All three numbers are drawn before this choice, so the branch taken never shifts the
            // sequence. A grounded body walks on 0 to 13, but an airborne one falls through to the
            // stop branch with the same number.
            if (m.flight_mode) {
                if (what < 6) {
                    m.vel_x = std::clamp(m.vel_x + a * 0.375, -6.0, 6.0);
                    m.vel_y = std::clamp(m.vel_y - b * 0.25, -6.0, 6.0);
                }
            } else if (what < 14 && (m.on_ground || m.frozen)) {
                m.walk(a < 0 ? -1 : 1, 1 + (b & 1));
            } else if (what < 18) {
                m.stop_walk();
            } else if (what == 18 && (m.on_ground || m.frozen)) {
                m.jump(a * 0.5, 4 + b * 0.5);
            } else if (what == 19 && !m.knocked) {
                m.knock(a * 0.75, -(b * 0.5));
            }
            m.update(1.0 / 60.0);
            add_state(h, m);
            // The contact marks are cleared after hashing, so a mark seen in the next tick was set
            // by that tick.
            m.edge_hit = false;
            m.ceiling_contact = false;
            m.ran_airborne = false;
        }
        // Digs eight times, from tick 45 to 675. The radius varies with the tick: 45 % 7 is 3,
        // which gives 27.
        if (tick % 90 == 45) {
            const int x = 40 + rng.next_bounded(W - 80);
            const int y = rng.next_bounded(H - 100);
            terrain.destroy_circle(Vec2{static_cast<float>(x), static_cast<float>(y)}, 24.0 + (tick % 7));
            // Resting bodies may have just lost their floor, so each one is asked to check its
            // support again.
            for (auto& m : movers) m->check_should_fall();
        }
        // Halfway through, the flier loses flight and the box shape is removed, so the hash also
        // covers changing modes in mid-run.
        if (tick == 360) {
            movers[4]->flight_mode = false;
            movers[6]->clear_tower_shape();
        }
    }
    h.end_list();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
