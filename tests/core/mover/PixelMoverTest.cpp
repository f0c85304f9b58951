// Registry, scheduling and the simple operations of the mover.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/PixelMover.h"
#include "core/TowerShape.h"
#include "core/mover/MoverArena.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

using test::MoverArena;
using test::TICK_60;

size_t index_of(const SimWorld& world, const PixelMover* m) {
    const auto& all = world._all_movers();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == m) return i;
    return all.size();
}

TEST(PixelMoverRegistry, KeepsCreationOrderAndRegistersOnce) {
    SimWorld world;
    PixelMover a, b, c;
    a.init(world);
    b.init(world, 20);
    c.init(world);
    EXPECT_EQ(b.radius, 20);
    EXPECT_EQ(b.player_collision_radius, 20.0);
    ASSERT_EQ(world._all_movers().size(), 3u);
    EXPECT_LT(index_of(world, &a), index_of(world, &b));
    EXPECT_LT(index_of(world, &b), index_of(world, &c));

    b.register_mover();
    EXPECT_EQ(world._all_movers().size(), 3u);
    b.destroy();
    EXPECT_FALSE(b.is_registered());
    b.register_mover();  // re-entered at the end
    EXPECT_GT(index_of(world, &b), index_of(world, &c));
}

TEST(PixelMoverRegistry, DestroyedMoverLeavesOthersIgnoreLists) {
    SimWorld world;
    PixelMover a;
    a.init(world);
    {
        PixelMover b;
        b.init(world);
        a.ignored_movers.push_back(&b);
    }
    EXPECT_TRUE(a.ignored_movers.empty());
    EXPECT_EQ(world._all_movers().size(), 1u);
}

// Each world keeps its own registry; a body of one never meets a body of
// another, and a mover that outlives its world meets nobody.
TEST(PixelMoverRegistry, WorldsKeepTheirOwnBodies) {
    SimWorld one, two;
    PixelMover a, b;
    a.init(one);
    b.init(two);
    a.set_position(100, 100);
    b.set_position(100, 100);
    EXPECT_FALSE(a._unit_at(100, 100));
    EXPECT_EQ(one._all_movers(), (std::vector<PixelMover*>{&a}));
    EXPECT_EQ(two._all_movers(), (std::vector<PixelMover*>{&b}));

    // Moving to another world leaves the first one's registry.
    b.init(one);
    EXPECT_TRUE(two._all_movers().empty());
    EXPECT_TRUE(a._unit_at(100, 100));

    PixelMover orphan;
    {
        SimWorld brief;
        orphan.init(brief);
    }
    EXPECT_EQ(orphan.world(), nullptr);
    EXPECT_FALSE(orphan.is_registered());
    orphan.destroy();  // nothing to leave, no crash
    LogCapture log;
    orphan.register_mover();
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

// A probe that was never registered meets registered bodies, but they pass
// through it.
TEST(PixelMoverRegistry, UnregisteredProbeIsSeenByNobody) {
    MoverArena arena(200, 200);
    PixelTerrain* t = arena.build();
    PixelMover unit;
    unit.init(*t->world());
    unit.set_position(100, 100);
    PixelMover probe;
    probe.attach(*t->world());
    EXPECT_FALSE(probe.is_registered());
    probe.set_position(100, 100);
    EXPECT_TRUE(probe._unit_at(100, 100));
    EXPECT_TRUE(probe._cells_hit(100, 100, true));
    EXPECT_FALSE(unit._unit_at(100, 100));
    EXPECT_FALSE(unit._cells_hit(100, 100, true));
    probe.ignored_movers.push_back(&unit);
    EXPECT_FALSE(probe._unit_at(100, 100));
}

TEST(PixelMoverSchedule, StepsZeroThenOneFiveOfSix) {
    PixelMover m;  // no terrain: steps fall freely
    m.set_position(0, 0);
    std::vector<int> steps;
    for (int call = 0; call < 18; ++call) {
        const double before = m.pos_y;
        const double vy = m.vel_y;
        m.update(TICK_60);
        // Gravity adds 0.25 per step; count the steps by the velocity.
        steps.push_back(static_cast<int>((m.vel_y - vy) / PixelMover::GRAVITY + 0.5));
        (void)before;
    }
    const std::vector<int> expected = {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(steps, expected);
}

TEST(PixelMoverSchedule, FrozenBodyKeepsItsAccumulator) {
    PixelMover m;
    m.update(TICK_60);
    const double acc = m._tick_accumulator;
    EXPECT_GT(acc, 0.0);
    m.frozen = true;
    m.pos_y = 5;
    for (int i = 0; i < 10; ++i) m.update(TICK_60);
    EXPECT_EQ(m._tick_accumulator, acc);
    EXPECT_EQ(m.pos_y, 5.0);
}

TEST(PixelMoverSchedule, FreezeInsideUpdateClearsTheAccumulator) {
    MoverArena arena(200, 100);
    arena.floor_at(60);
    PixelMover m;
    m.init(arena.build_world());
    m.set_position(100, 44);  // feet on the floor line
    ASSERT_GT(test::ticks_until_rest(m), 0);
    EXPECT_EQ(m._tick_accumulator, 0.0);
    EXPECT_EQ(m._prev_x, m.pos_x);
    EXPECT_EQ(m._prev_y, m.pos_y);
    EXPECT_EQ(m.get_visual_y(), m.pos_y);
}

TEST(PixelMoverSchedule, BadDeltaIsIgnored) {
    PixelMover m;
    LogCapture log;
    m.update(-1.0);
    m.update(1e300);
    EXPECT_EQ(m._tick_accumulator, 0.0);
    EXPECT_EQ(m.pos_y, 0.0);
}

TEST(PixelMoverOps, SetPositionKeepsVelocityAndUnfreezes) {
    PixelMover m;
    m.vel_x = 3;
    m.vel_y = -2;
    m.frozen = true;
    m.on_ground = true;
    m.set_position(10, 20);
    EXPECT_EQ(m.vel_x, 3.0);
    EXPECT_EQ(m.vel_y, -2.0);
    EXPECT_FALSE(m.frozen);
    EXPECT_FALSE(m.on_ground);
    EXPECT_EQ(m.get_visual_x(), 10.0);
}

TEST(PixelMoverOps, JumpAlwaysGoesUp) {
    PixelMover a, b;
    a.jump(2, 8);
    b.jump(2, -8);
    EXPECT_EQ(a.vel_x, 2.0);
    EXPECT_EQ(a.vel_y, -8.0);
    EXPECT_EQ(b.vel_y, -8.0);
    EXPECT_TRUE(a._is_jump);
}

TEST(PixelMoverOps, KnocksAddWhileKnockedAndReplaceAfter) {
    PixelMover m;
    m.vel_x = 9;
    m._is_jump = true;
    m.knock(1, -2);
    EXPECT_EQ(m.vel_x, 1.0);
    EXPECT_FALSE(m._is_jump);
    m.knock(3, 1);
    EXPECT_EQ(m.vel_x, 4.0);
    EXPECT_EQ(m.vel_y, -1.0);
    m.knocked = false;  // landed
    m.knock(0.5, 0.5);
    EXPECT_EQ(m.vel_x, 0.5);
    EXPECT_EQ(m.vel_y, 0.5);
}

TEST(PixelMoverOps, VisualAndRenderInterpolate) {
    PixelMover m;
    m._prev_x = 0;
    m.pos_x = 10;
    m._tick_accumulator = PixelMover::TICK_DELTA / 2;
    EXPECT_DOUBLE_EQ(m.get_visual_x(), 5.0);
    EXPECT_DOUBLE_EQ(m.get_render_x(0.0, 60.0), 5.0);
    EXPECT_DOUBLE_EQ(m.get_render_x(0.9, 60.0), 10.0);  // clamped to 1
    EXPECT_DOUBLE_EQ(m.get_render_x(0.5, 0.0), 5.0);   // no host rate
}

TEST(PixelMoverOps, TowerBodiesAndBadShapes) {
    PixelMover m;
    m.frozen = true;
    m.set_tower_shape(40, 60);
    EXPECT_TRUE(m.use_rect_collision);
    EXPECT_EQ(m.rect_y_offset, 16 - 30);
    EXPECT_FALSE(m.frozen);

    LogCapture log;
    m.set_tower_shape(-3, 10);
    EXPECT_EQ(m.rect_w, 40);
    m.set_tower_mask(nullptr);
    m.set_tower_mask(TowerShape::for_texture(Image(10, 10)));  // no opaque pixel
    EXPECT_FALSE(m.has_silhouette());
    EXPECT_EQ(m.rect_w, 40);
    EXPECT_EQ(log.count(LogLevel::WARN), 4u);  // one of them from the blank picture

    m.frozen = true;
    m.clear_tower_shape();
    EXPECT_FALSE(m.use_rect_collision);
    EXPECT_EQ(m.rect_h, 0);
    EXPECT_TRUE(m.frozen);
}

// The face the unit mask reads: radius, the tower test at the mover's place,
// and the airborne mark it clears every tick.
TEST(PixelMoverOps, SurfaceForTheUnitMask) {
    PixelMover m;
    m.radius = 20;
    MoverSurface* s = m.surface();
    EXPECT_EQ(s->radius(), 20.0);
    EXPECT_FALSE(s->has_tower_shape());
    m.set_tower_mask(TowerShape::for_texture(Image(10, 10, Color8{1, 2, 3, 255})));
    m.set_position(100, 50);
    ASSERT_TRUE(s->has_tower_shape());
    // Origin (100 - 5, 50 + 20 - 10): the square spans x 95..104, y 60..69.
    EXPECT_TRUE(s->tower_holds(95, 60));
    EXPECT_TRUE(s->tower_holds(104.5, 69.5));
    EXPECT_FALSE(s->tower_holds(94.9, 60));
    EXPECT_FALSE(s->tower_holds(100, 70));
    m.ran_airborne = true;
    EXPECT_TRUE(s->ran_airborne());
    s->clear_ran_airborne();
    EXPECT_FALSE(m.ran_airborne);
}

// A body with no terrain takes the sub-stepped path: it falls, says so once
// in the log, and stops on its water floor.
TEST(PixelMoverOps, NoTerrainFallsToTheWaterFloorAndLogsOnce) {
    PixelMover m;
    m.water_floor_y = 200;
    m.set_position(50, 0);
    LogCapture log;
    EXPECT_GT(test::ticks_until_rest(m, 2000), 0);
    EXPECT_LE(std::round(m.pos_y) + m.radius, 200.0);
    EXPECT_GT(m.pos_y + m.radius, 190.0);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace qel
