// Rectangle and silhouette bodies on the sub-stepped path: falls, slips,
// knockback bounces, shape-against-shape contacts and tower walking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/PixelMover.h"
#include "core/TowerShape.h"
#include "core/mover/MoverArena.h"

namespace qel {
namespace {

using test::MoverArena;
using test::TICK_60;

// A solid block picture of w x h: its silhouette fills the bottom of its square.
TowerShapePtr block_shape(int w, int h) {
    Image img(w, h, Color8{200, 200, 200, 255});
    return TowerShape::for_texture(img);
}

TEST(MoverShaped, SilhouetteKnockedDownFallsStraightAndStopsDead) {
    MoverArena arena(300, 300);
    arena.floor_at(250);
    PixelMover m;
    m.init(arena.build_world());
    m.set_tower_mask(block_shape(30, 40));
    m.set_position(150, 100);
    m.knock(7, 3);  // the sideways part is dropped every step
    ASSERT_NE(test::ticks_until_rest(m), -1);
    EXPECT_DOUBLE_EQ(m.pos_x, 150.0);
    // The silhouette's bottom row stands one pixel above the feet row: on the floor.
    EXPECT_NEAR(m.pos_y + m.radius, 250.0, 1.0);
    EXPECT_EQ(m.vel_x, 0.0);
    EXPECT_EQ(m.vel_y, 0.0);
    EXPECT_FALSE(m.knocked);
}

TEST(MoverShaped, TowerBodyFallsAndStopsOnLedge) {
    MoverArena arena(300, 400);
    arena.fill(100, 300, 200, 400);
    PixelMover m;
    m.init(arena.build_world());
    m.set_tower_mask(block_shape(40, 80));
    m.set_position(150, 50);
    m._is_jump = true;
    ASSERT_NE(test::ticks_until_rest(m), -1);
    EXPECT_NEAR(m.pos_y + m.radius, 300.0, 1.0);
    m.frozen = true;
    m.check_should_fall();
    EXPECT_TRUE(m.frozen);
}

// Falling straight onto a slope, a rectangle body slips away from what it
// met, one pixel sideways for each pixel of fall.
TEST(MoverShaped, RectangleSlipsOffASlope) {
    MoverArena arena(400, 400);
    arena.ground(0, 400, [](int x) { return std::clamp(200 + 4 * (x - 100), 0, 390); });  // steep, falling to the right
    PixelMover m;
    m.init(arena.build_world());
    m.set_tower_shape(20, 32);
    m.set_position(100, 140);
    m._is_jump = true;
    double max_x = m.pos_x;
    for (int i = 0; i < 400 && !m.frozen; ++i) {
        m.update(TICK_60);
        max_x = std::max(max_x, m.pos_x);
    }
    EXPECT_GT(max_x, 110.0);  // slipped down hill
}

struct BounceCase {
    double vx, vy;
    double want_vx, want_vy;
    // ctest shows the case by its speeds, not as the struct's bytes.
    friend void PrintTo(const BounceCase& c, std::ostream* os) {
        *os << "knock_" << c.vx << "_" << c.vy << "_bounces_" << c.want_vx << "_" << c.want_vy;
    }
};

class MoverKnockBounce : public ::testing::TestWithParam<BounceCase> {};

// A knocked rectangle meeting a flat floor: with more than 2 px per step of
// sideways speed it bounces with a quarter of each part, the fall reversed.
TEST_P(MoverKnockBounce, OnAFlatFloor) {
    const BounceCase c = GetParam();
    MoverArena arena(400, 300);
    arena.floor_at(200);
    PixelMover m;
    m.init(arena.build_world());
    m.set_tower_shape(20, 32);
    m.set_position(200, 200 - 16 - 2);
    m.knock(c.vx, c.vy);
    m._do_tick();
    // One step: the bounce is resolved, then gravity of that step is added.
    EXPECT_NEAR(m.vel_x, c.want_vx, 1e-6);
    EXPECT_NEAR(m.vel_y, c.want_vx == 0.0 ? 0.0 : c.want_vy + PixelMover::GRAVITY, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MoverKnockBounce,
                         ::testing::Values(BounceCase{5, 3, 1.25, -0.75}, BounceCase{2, 3, 0, 0}));

TEST(MoverShaped, SixthKnockContactStops) {
    MoverArena arena(400, 300);
    arena.floor_at(200);
    PixelMover m;
    m.init(arena.build_world());
    m.set_tower_shape(20, 32);
    for (int i = 0; i < 6; ++i) {
        m.set_position(200, 200 - 16 - 2);
        m.knock(5, 3);
        if (i > 0) m._kb_contacts = i;  // contacts of this flight so far
        m._do_tick();
    }
    EXPECT_EQ(m._kb_contacts, 0);
    EXPECT_FALSE(m.knocked);
}

// Two silhouettes whose origins lie a full size apart never meet; closer
// ones meet only where a sample point lies inside the other picture.
TEST(MoverShaped, SilhouettesMeetOnlyWhereTheirPicturesDo) {
    SimWorld world;  // no terrain
    PixelMover a, b;
    a.init(world);
    b.init(world);
    const TowerShapePtr shape = block_shape(20, 20);
    a.set_tower_mask(shape);
    b.set_tower_mask(shape);
    b.set_position(100, 100);
    a.set_position(100 + 20, 100);
    EXPECT_FALSE(a._unit_colliding(a.pos_x, a.pos_y));
    EXPECT_EQ(a._unit_colliding(100 + 19, 100), &b);
    EXPECT_FALSE(a._unit_colliding(100, 100 + 20));

}

// A falling silhouette stops as soon as a sample point would lie strictly
// inside a round unit; a round unit falling onto a silhouette lands on the
// first cell that holds one of its pixels.
TEST(MoverShaped, SilhouetteAndRoundUnitStopEachOther) {
    MoverArena arena(400, 400);
    arena.floor_at(380);
    PixelTerrain* t = arena.build();
    PixelMover round_unit, tower;
    round_unit.init(*t->world());
    round_unit.set_position(150, 200);
    round_unit.frozen = true;  // held in place
    tower.init(*t->world());
    tower.set_tower_mask(block_shape(20, 20));
    tower.set_position(150, 100);
    tower._is_jump = true;
    ASSERT_NE(test::ticks_until_rest(tower), -1);
    // Bottom sample points lie at pos_y + 15: inside the disc once pos_y > 169.
    EXPECT_LE(tower.pos_y, 169.0);
    EXPECT_GT(tower.pos_y, 160.0);
    EXPECT_TRUE(tower._rests_on_unit);

    PixelMover faller;
    faller.init(*t->world());
    faller.set_position(300, 100);
    PixelMover block;
    block.init(*t->world());
    block.set_tower_mask(block_shape(20, 20));
    block.set_position(300, 300);  // its top row is y = 296
    block.frozen = true;
    ASSERT_NE(test::ticks_until_rest(faller), -1);
    EXPECT_TRUE(faller._rests_on_unit);
    EXPECT_NEAR(faller.pos_y + faller.radius, 296.0, 2.0);
}

// Standing in terrain after a step, a walking rectangle rises to where it
// overlaps less, by up to 39 px.
TEST(MoverShaped, WalkingRectangleRisesOutOfTheGround) {
    MoverArena arena(400, 400);
    arena.floor_at(300);
    PixelMover m;
    m.init(arena.build_world());
    m.set_tower_shape(20, 32);
    m.set_position(200, 300 - 16 + 20);  // 20 px deep in the ground
    m.on_ground = true;
    m.walk(1, 1);
    m._do_tick();
    EXPECT_LT(m.pos_y, 300 - 16 + 20.0);
    EXPECT_GE(m.pos_y, 300 - 16 + 20.0 - 39);
}

// A tower silhouette walks: up small steps, stopped by tall ones.
TEST(MoverShaped, SilhouetteWalksUpSmallStepsOnly) {
    for (const int step : {3, 8}) {
        MoverArena arena(400, 300);
        arena.ground(0, 400, [step](int x) { return x < 200 ? 250 : 250 - step; });
        PixelMover m;
        m.init(arena.build_world());
        m.set_tower_mask(block_shape(20, 40));
        m.set_position(170, 250 - 16 - 2);
        ASSERT_NE(test::ticks_until_rest(m), -1);
        for (int i = 0; i < 120; ++i) {
            m.walk(1, 1);
            m.update(TICK_60);
        }
        if (step < 5)
            EXPECT_GT(m.pos_x, 230.0) << step;
        else
            EXPECT_LT(m.pos_x, 200.0) << step;
        EXPECT_EQ(m.vel_x, 0.0);
    }
}

}  // namespace
}  // namespace qel
