// Hand-placed arenas: the custom profile (borders, edge points, the chance
// draw of optional points) and the cave lines carved in pairs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/log/Log.h"
#include "world/CustomTerrain.h"
#include "world/MapGenerator.h"

namespace qel {
namespace {

constexpr const char* NO_CONTENT = "/nonexistent-qel-content";

TerrainPoint point(double x_min, double x_max, double y, bool always = true) {
    TerrainPoint p;
    p.x_min = x_min;
    p.x_max = x_max;
    p.height_min = p.height_max = y;
    p.always_spawn = always;
    return p;
}

TEST(CustomTerrain, BordersAndEdgePoints) {
    CustomTerrain::Settings s;
    s.terrain_points = {point(0.4, 0.6, 0.2)};
    const auto p = CustomTerrain::generate_profile(s, 1920, 960, 42);
    ASSERT_EQ(p.size(), 1920u);
    for (int x : {0, 76, 1843, 1919}) EXPECT_EQ(p[x], 960) << x;
    for (int x : {77, 1842}) EXPECT_LT(p[x], 960) << x;

    // Edge height below 0: the edge points sit at the base; 0.9 pulls the sides down.
    CustomTerrain::Settings flat;
    flat.terrain_smoothing = 0;
    const auto base = CustomTerrain::generate_profile(flat, 1920, 960, 1);
    EXPECT_EQ(base[77], 384);
    EXPECT_EQ(base[960], 384);
    flat.edge_height = 0.9;
    const auto low = CustomTerrain::generate_profile(flat, 1920, 960, 1);
    EXPECT_EQ(low[77], 864);
    EXPECT_EQ(low[960], 864);  // the two edge points are the only points
}

TEST(CustomTerrain, OptionalPointSpendsItsChanceDrawEvenWhenOutOfRange) {
    const TerrainPoint later = point(0.3, 0.7, 0.15);
    // An x range inside the left border is empty after the clamp.
    CustomTerrain::Settings plain, fixed_empty, optional_empty;
    plain.terrain_points = {later};
    fixed_empty.terrain_points = {point(0.0, 0.01, 0.2), later};
    optional_empty.terrain_points = {point(0.0, 0.01, 0.2, false), later};
    const auto a = CustomTerrain::generate_profile(plain, 1920, 960, 9);
    EXPECT_EQ(CustomTerrain::generate_profile(fixed_empty, 1920, 960, 9), a);
    EXPECT_NE(CustomTerrain::generate_profile(optional_empty, 1920, 960, 9), a);
    // Empty entries are skipped without a draw.
    CustomTerrain::Settings with_hole = plain;
    with_hole.terrain_points.insert(with_hole.terrain_points.begin(), std::nullopt);
    EXPECT_EQ(CustomTerrain::generate_profile(with_hole, 1920, 960, 9), a);
}

TEST(CustomTerrain, GeneratorUsesItsOwnBorderPadding) {
    MapGenerator gen;
    gen.content_root = NO_CONTENT;
    gen.use_custom_terrain = true;
    gen.force_seed = true;
    gen.enable_doodads = false;
    gen.custom.terrain_smoothing = 0;
    gen.border_padding = 0;
    gen.generate_map();
    ASSERT_EQ(gen.pixel_height_map.size(), 1920u);
    // With no padding the columns at the sides carry the edge points' land.
    EXPECT_EQ(gen.pixel_height_map[0], 384);
    EXPECT_EQ(gen.pixel_height_map[1919], 384);
    EXPECT_EQ(gen.pixel_height_map[40], 384);
    EXPECT_GE(gen.terrain_image.data()[(size_t(900) * 1920 + 40) * 4 + 3], 26);
}

struct CavePic {
    std::vector<uint8_t> bytes;
    RgbaView view;
    CavePic(int w, int h) : bytes(size_t(w) * h * 4, 255), view{bytes.data(), w, h} {}
    // The rows of column x that are no longer land.
    std::vector<int> holes(int x) const {
        std::vector<int> out;
        for (int y = 0; y < view.height; ++y) {
            if (view.alpha(x, y) < 26) out.push_back(y);
        }
        return out;
    }
};

CaveLine flat_line(double base_y, double x_start = 0.0, double x_end = 1.0) {
    CaveLine l;
    l.base_y = base_y;
    l.amplitude = 0.0;
    l.x_start = x_start;
    l.x_end = x_end;
    return l;
}

std::vector<int> rows(int from, int to) {
    std::vector<int> out;
    for (int y = from; y < to; ++y) out.push_back(y);
    return out;
}

TEST(CustomTerrain, CaveLinesCarveInPairs) {
    // Lines of different ranges: outside the second one the cave reaches the bottom.
    CavePic pic(64, 40);
    CustomTerrain::apply_cave_lines(pic.view, {flat_line(0.25), flat_line(0.5, 0.5)}, 3);
    EXPECT_EQ(pic.holes(10), rows(10, 40));
    EXPECT_EQ(pic.holes(40), rows(10, 20));

    // A third line draws its phase but carves nothing; a single line carves nothing.
    CavePic two(64, 40), three(64, 40), one(64, 40);
    CaveLine wavy;
    wavy.base_y = 0.5;
    wavy.amplitude = 6.0;
    CustomTerrain::apply_cave_lines(two.view, {flat_line(0.2), wavy}, 5);
    CustomTerrain::apply_cave_lines(three.view, {flat_line(0.2), wavy, flat_line(0.9)}, 5);
    CustomTerrain::apply_cave_lines(one.view, {wavy}, 5);
    EXPECT_EQ(two.bytes, three.bytes);
    EXPECT_EQ(one.holes(20), std::vector<int>{});

    // A pair with an empty entry is skipped.
    CavePic holed(64, 40);
    CustomTerrain::apply_cave_lines(holed.view, {std::nullopt, flat_line(0.5)}, 5);
    EXPECT_EQ(holed.holes(20), std::vector<int>{});
}

}  // namespace
}  // namespace qel
