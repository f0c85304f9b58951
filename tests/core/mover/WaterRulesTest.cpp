// The water lines and the rules measured against them: submersion, sunk-out,
// lost projectiles, sunk turn damage, ice.

#include <gtest/gtest.h>

#include <memory>

#include "core/FolderContentDir.h"
#include "core/DetMath.h"
#include "core/MapTiles.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "core/WaterRules.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// A scene node that is also a MapTiles, so the Water beside it can read a map size in tiles
// without real terrain.
class FakeMap : public Node, public MapTiles {
public:
    FakeMap(int w, int h) : Node("Map"), _w(w), _h(h) {}
    int map_width_tiles() const override { return _w; }
    int map_height_tiles() const override { return _h; }

private:
    int _w, _h;
};

TEST(Water, LinesFollowTheMap) {
    struct Case {
        int w, h;
        double floor, surface;
    };
    // A tile is 32 pixels. 30 rows put the floor at 30 * 32 = 960 and the surface one tile higher
    // at 928; 15 rows give 480 and 448.
    for (const Case c : {Case{60, 30, 960, 928}, Case{120, 15, 480, 448}}) {
        Node game("Game");
        game.add(std::make_unique<FakeMap>(c.w, c.h));
        Water* water = game.add(std::make_unique<Water>());
        // The map must already hang under the same parent, because this call takes no size and has
        // to find one.
        water->update_dimensions();
        EXPECT_EQ(water->floor_y_position, c.floor);
        EXPECT_EQ(water->water_y_position, c.surface);
        EXPECT_EQ(water->water_width, c.w * 32);
    }
}

// Both lines start at 960. An accepted size of 60 x 30 would lift the surface to 928, so a surface
// still at 960 shows that nothing was taken over.
TEST(Water, NoMapOrABrokenSizeKeepsTheLines) {
    Water alone;
    alone.update_dimensions();
    EXPECT_EQ(alone.floor_y_position, 960.0);
    // Capturing starts after the call without a map, so the two warnings belong to the two bad
    // sizes.
    LogCapture log;
    alone.update_dimensions(-5, 30);
    alone.update_dimensions(60, 0);
    EXPECT_EQ(alone.water_y_position, 960.0);
    EXPECT_EQ(log.count(LogLevel::WARN), 2u);
}

TEST(WaterRules, FindsTheWaterOfTheRunningScene) {
    SceneTree tree;
    auto scene = std::make_unique<Node>("Game");
    Water* water = scene->add(std::make_unique<Water>());
    Node* unit = scene->make_child<Node>("Unit");
    // The tree takes ownership here, while the raw pointers to water and unit stay usable. The
    // change is only pending until the next call applies it.
    tree.change_scene_to(std::move(scene));
    tree.apply_pending_scene_change();
    EXPECT_EQ(WaterRules::water_of(unit), water);
    Node outside("Loose");
    EXPECT_EQ(WaterRules::water_of(&outside), nullptr);
    EXPECT_EQ(WaterRules::water_of(nullptr), nullptr);
}

TEST(WaterRules, SubmergedSunkOutAndLostProjectiles) {
    Water w;  // surface 928, floor 960 after the map below
    w.update_dimensions(60, 30);
    EXPECT_FALSE(WaterRules::is_submerged(Vec2{10.0f, 928.0f}, w));
    EXPECT_TRUE(WaterRules::is_submerged(Vec2{10.0f, 928.5f}, w));

    // The lower edge of the disc counts: 1072 + 16 = 1088 is exactly 128 below the floor and
    // already sunk out. At the sides the whole disc must be more than 640 pixels outside: -656 +
    // 16 = -640 is still in, -657 is out.
    EXPECT_TRUE(WaterRules::is_sunk_out(Vec2{100.0f, 960.0f + 112.0f}, 16.0, w, 1920));
    EXPECT_FALSE(WaterRules::is_sunk_out(Vec2{100.0f, 960.0f + 111.0f}, 16.0, w, 1920));
    EXPECT_TRUE(WaterRules::is_sunk_out(Vec2{-657.0f, 100.0f}, 16.0, w, 1920));
    EXPECT_FALSE(WaterRules::is_sunk_out(Vec2{-656.0f, 100.0f}, 16.0, w, 1920));
    EXPECT_TRUE(WaterRules::is_sunk_out(Vec2{1920.0f + 657.0f, 100.0f}, 16.0, w, 1920));

    // Projectiles are measured as points, without a radius. The side margin is again 640, but
    // below there is none: anything past the floor line at 960 is gone, while a value exactly on a
    // limit stays.
    EXPECT_FALSE(WaterRules::projectile_gone(Vec2{-640.0f, 100.0f}, w, 1920));
    EXPECT_TRUE(WaterRules::projectile_gone(Vec2{-640.5f, 100.0f}, w, 1920));
    EXPECT_FALSE(WaterRules::projectile_gone(Vec2{2560.0f, 100.0f}, w, 1920));
    EXPECT_TRUE(WaterRules::projectile_gone(Vec2{2560.5f, 100.0f}, w, 1920));
    EXPECT_FALSE(WaterRules::projectile_gone(Vec2{100.0f, 960.0f}, w, 1920));
    EXPECT_TRUE(WaterRules::projectile_gone(Vec2{100.0f, 960.5f}, w, 1920));
}

TEST(WaterRules, SunkTurnDamage) {
    // A sunk turn costs half the health but at least 25, and health stops at 0: 80 loses 40, 30
    // loses 25, 10 ends at 0.
    EXPECT_EQ(WaterRules::sunk_turn_health(30), 5);
    EXPECT_EQ(WaterRules::sunk_turn_health(80), 40);
    EXPECT_EQ(WaterRules::sunk_turn_health(10), 0);
    EXPECT_EQ(WaterRules::sunk_turn_health(51), 26);
    EXPECT_TRUE(WaterRules::is_skid_state(22));
    EXPECT_FALSE(WaterRules::is_skid_state(WaterRules::TREE_STATE));
}

TEST(WaterRules, IceFromTheFixtureSheet) {
    auto img = std::make_shared<Image>(300, 200);
    PixelTerrain terrain;
    terrain.init_from_image(img);

    EXPECT_FALSE(WaterRules::ice_under(&terrain, 100, 150));
    EXPECT_FALSE(WaterRules::ice_under(nullptr, 100, 150));
    WaterRules::freeze_under(nullptr, 100, 150);  // nothing, no crash

    const FolderContentDir content(QEL_FIXTURES_DIR "/mover/content");
    ASSERT_TRUE(WaterRules::load_ice(content));
    EXPECT_EQ(WaterRules::ice_top_row(), 3);
    // Frame 9 was cut, not one of the red ones.
    EXPECT_EQ(WaterRules::ice_patch().get_pixel(5, 5), (Color8{200, 230, 255, 255}));

    std::vector<std::vector<Vec2i>> flushes;
    // Connected before the freeze, so the flush that the new ice causes is recorded.
    terrain.chunks_flushed.connect([&](const std::vector<Vec2i>& keys) { flushes.push_back(keys); });
    // The x is cut to 100, not rounded: 48 columns centred there start at 100 - 24 = 76. Rounding
    // to 101 would move them to 77 to 124.
    WaterRules::freeze_under(&terrain, 100.9, 150);
    // Columns 76 to 123; the first visible row on the surface line.
    EXPECT_FALSE(terrain.is_solid(75, 152));
    EXPECT_TRUE(terrain.is_solid(76, 150));
    EXPECT_TRUE(terrain.is_solid(123, 162));
    EXPECT_FALSE(terrain.is_solid(124, 152));
    EXPECT_FALSE(terrain.is_solid(100, 149));
    EXPECT_FALSE(terrain.is_solid(100, 163));
    EXPECT_TRUE(WaterRules::ice_under(&terrain, 100, 147));  // row 150 is the fourth
    // From 146 the ice in row 150 is the fifth row, one too deep to count.
    EXPECT_FALSE(WaterRules::ice_under(&terrain, 100, 146));
    EXPECT_FALSE(flushes.empty());
}

TEST(WaterRules, TooSmallSheetKeepsThePatch) {
    LogCapture log;
    EXPECT_FALSE(WaterRules::set_ice_sheet(Image(64, 16)));
    EXPECT_EQ(log.count(LogLevel::WARN), 1u);
}

// A unit that cannot swim goes down at SINK_SPEED with its mover stopped,
// one controller tick at a time, until the rules report it sunk out.
TEST(WaterRules, SinkingUnitIsReportedSunkOut) {
    Water water;
    water.update_dimensions(60, 30);  // surface 928, floor 960
    PixelMover m;
    m.set_position(500, 930);  // just under the surface
    m.vel_y = 3;
    int ticks = 0;
    // The tick limit ends the loop even if the rule never reports the unit.
    while (!WaterRules::is_sunk_out(DetMath::make(m.pos_x, m.pos_y), m.radius, water, 1920) && ticks < 1000) {
        ASSERT_TRUE(WaterRules::is_submerged(DetMath::make(m.pos_x, m.pos_y), water));
        // The position is set directly and no mover step runs, so the starting vel_y of 3 adds
        // nothing to the way down.
        m.set_position(m.pos_x, m.pos_y + WaterRules::SINK_SPEED * (1.0 / 60.0));
        m.vel_x = 0;
        m.vel_y = 0;
        ++ticks;
    }
    // From 930 to a bottom of 960 + 128: 142 px at 50/60 px a tick.
    EXPECT_EQ(ticks, 171);
    // Whole ticks overshoot a little: 171 * 50 / 60 = 142.5 pixels instead of 142, hence a lower
    // bound and not equality.
    EXPECT_GE(m.pos_y + m.radius, 960.0 + WaterRules::SUNK_BELOW_FLOOR);
}

}  // namespace
}  // namespace qel
