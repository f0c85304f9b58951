#include "core/PixelTerrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/HollowPass.h"
#include "core/SimProfile.h"
#include "core/TerrainTiles.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

constexpr Color8 EMPTY{0, 0, 0, 0};
constexpr Color8 GRASS{40, 160, 60, 255};
constexpr ColorF STONE{0.5f, 0.5f, 0.5f, 1.0f};

std::shared_ptr<Image> picture(int w, int h, Color8 fill = EMPTY) {
    return std::make_shared<Image>(w, h, fill);
}

// A terrain over a copy of `img`, set up without the hollow pass so tests
// see exactly the pixels they wrote.
struct Terrain {
    explicit Terrain(std::shared_ptr<Image> img) {
        t.set_display(std::make_unique<TerrainTiles>());
        PixelTerrain::InitOptions o;
        o.hollowed = true;
        t.init_from_image(std::move(img), o);
        t.chunks_flushed.connect([this](const std::vector<Vec2i>& keys) {
            events.push_back(keys);
            uploads_at_event.push_back(tiles().total_uploads());
        });
    }
    const TerrainTiles& tiles() const { return *dynamic_cast<TerrainTiles*>(t.display()); }
    // What a frame build does for the terrain: the display packs what edits marked.
    void frame() { t.update_drawing(); }
    Color8 at(int x, int y) const { return t.terrain_image->get_pixel(x, y); }
    void set(int x, int y, Color8 c) { t.terrain_image->set_pixel(x, y, c); }

    PixelTerrain t;
    std::vector<std::vector<Vec2i>> events;
    std::vector<int64_t> uploads_at_event;
};

using Keys = std::vector<Vec2i>;

TEST(PixelTerrain, SolidityByAlpha) {
    Terrain tr(picture(8, 8));
    struct Case {
        uint8_t alpha;
        bool solid, drawn;
    };
    const Case cases[] = {{0, false, false}, {1, true, true},   {25, true, true},
                          {253, true, true}, {254, false, true}, {255, true, true}};
    for (const Case& c : cases) {
        tr.set(3, 4, Color8{10, 10, 10, c.alpha});
        EXPECT_EQ(tr.t.is_solid(3, 4), c.solid) << int(c.alpha);
        EXPECT_EQ(tr.t.is_drawn(3, 4), c.drawn) << int(c.alpha);
    }
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 8}}) EXPECT_FALSE(tr.t.is_solid(x, y));

    // The surface is the first drawn pixel, hollow included.
    tr.set(5, 2, Color8{0, 0, 0, 254});
    tr.set(5, 6, GRASS);
    EXPECT_EQ(tr.t.find_surface_y_px(5), 2);
    EXPECT_EQ(tr.t.find_surface_y_px(6), 8);
    EXPECT_EQ(tr.t.find_surface_y_px(-1), 8);
    EXPECT_EQ(tr.t.find_surface_y_px(8), 8);
}

TEST(PixelTerrain, TileGrid) {
    struct Case {
        int w, h, cols, rows, last_w, last_h;
    };
    const Case cases[] = {{1920, 960, 15, 8, 128, 64}, {1921, 960, 16, 8, 1, 64},
                          {100, 129, 1, 2, 100, 1},     {128, 128, 1, 1, 128, 128}};
    for (const Case& c : cases) {
        Terrain tr(picture(c.w, c.h));
        tr.frame();
        EXPECT_EQ(tr.t.chunk_cols, c.cols);
        EXPECT_EQ(tr.t.chunk_rows, c.rows);
        const TerrainTiles& tiles = tr.tiles();
        ASSERT_EQ(tiles.tiles().size(), static_cast<size_t>(c.cols * c.rows));
        EXPECT_EQ(tiles.total_uploads(), c.cols * c.rows) << "every tile drawn once after set-up";
        const TerrainTiles::Tile* last = tiles.tile(Vec2i{c.cols - 1, c.rows - 1});
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->region, (RectI{(c.cols - 1) * 128, (c.rows - 1) * 128, c.last_w, c.last_h}));
        ASSERT_NE(tiles.tile_pixels(last->key), nullptr);
        EXPECT_EQ(tiles.tile_pixels(last->key)->width(), c.last_w);
        EXPECT_EQ(tiles.tile_pixels(last->key)->height(), c.last_h);
    }
}

// The terrain draws one nearest-sampled rectangle per tile at its place in
// the world; a dig touches no texture, and the next frame updates the changed
// tile's texture in place and records nothing new.
TEST(PixelTerrain, TilesAreRecordedAsCanvasCommands) {
    TextureRegistry textures;
    PixelTerrain t;
    t.set_display(std::make_unique<TerrainTiles>(textures));
    t.init_from_image(picture(300, 130, GRASS));
    ASSERT_TRUE(t.update_drawing());
    const auto rects = t.commands().of_kind<canvas::TextureRect>();
    ASSERT_EQ(rects.size(), 6u);  // 3 x 2 tiles
    EXPECT_EQ(rects[0]->rect, (Rect2{0, 0, 128, 128}));
    EXPECT_EQ(rects[2]->rect, (Rect2{256, 0, 44, 128}));
    EXPECT_EQ(rects[5]->rect, (Rect2{256, 128, 44, 2}));
    for (const canvas::TextureRect* r : rects) {
        EXPECT_EQ(r->filter, TextureFilter::NEAREST);
        EXPECT_TRUE(textures.is_valid(r->texture));
    }
    EXPECT_EQ(textures.count(), 6u);
    EXPECT_EQ(t.z_index(), 0);

    for (TextureHandle h : textures.dirty_textures()) textures.take_dirty(h);
    t.destroy_circle(Vec2{200.0f, 60.0f}, 10.0);
    EXPECT_TRUE(textures.dirty_textures().empty()) << "the dig only marks";
    EXPECT_FALSE(t.update_drawing());
    EXPECT_FALSE(t.redraw_pending()) << "texture contents change, the commands do not";
    ASSERT_EQ(textures.dirty_textures(), (std::vector<TextureHandle>{rects[1]->texture}));
    EXPECT_EQ(textures.pixels(rects[1]->texture)->get_pixel(200 - 128, 60).a, 0);

    // A new picture frees the old tiles.
    t.init_from_image(picture(100, 100, GRASS));
    EXPECT_EQ(textures.count(), 0u);
    t.update_drawing();
    EXPECT_EQ(textures.count(), 1u);
    t.set_display(nullptr);
    EXPECT_EQ(textures.count(), 0u) << "the replaced display frees its textures";
}

TEST(PixelTerrain, InitRunsTheHollowPassUnlessAlreadyHollowed) {
    auto black = [] { return picture(4, 4, Color8{0, 0, 0, 255}); };
    PixelTerrain a;
    a.init_from_image(black());
    EXPECT_EQ(a.terrain_image->get_pixel(0, 0).a, 254);
    EXPECT_FALSE(a.is_solid(1, 1));

    PixelTerrain b;
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    b.init_from_image(black(), o);
    EXPECT_EQ(b.terrain_image->get_pixel(0, 0).a, 255);

    // The terrain holds the very picture, and a missing one changes nothing.
    auto img = picture(4, 4, GRASS);
    PixelTerrain c;
    c.init_from_image(img);
    EXPECT_EQ(c.terrain_image.get(), img.get());
    LogCapture log;
    c.init_from_image(nullptr);
    EXPECT_EQ(c.terrain_image.get(), img.get());
    EXPECT_EQ(log.errors_and_warnings(), 1u);
    EXPECT_EQ(c.rim_upper_color, (Color8{119, 119, 119, 255}));
    EXPECT_EQ(c.rim_lower_color, (Color8{255, 255, 255, 255}));
}

TEST(PixelTerrain, CircleOutline) {
    PixelTerrain t;
    EXPECT_EQ(t.get_circle_outline(0), Keys(8, Vec2i{0, 0}));
    const Keys& r2 = t.get_circle_outline(2);
    // (2,0) octants, then y=1: d was -1 < 0 so x stays 2.
    const Keys expected = {{2, 0},  {-2, 0}, {2, 0},  {-2, 0}, {0, 2},  {0, 2},   {0, -2}, {0, -2},
                           {2, 1},  {-2, 1}, {2, -1}, {-2, -1}, {1, 2}, {-1, 2},  {1, -2}, {-1, -2}};
    EXPECT_EQ(r2, expected);
    EXPECT_EQ(&t.get_circle_outline(2), &r2) << "cached";

    // Ground wholly inside the circle is missed: only the outline is tested.
    Terrain tr(picture(64, 64));
    tr.set(32, 32, GRASS);
    EXPECT_FALSE(tr.t.is_solid_circle(32, 32, 5));
    tr.set(37, 32, GRASS);
    EXPECT_TRUE(tr.t.is_solid_circle(32, 32, 5));
}

TEST(PixelTerrain, RectangleGridSampleRows) {
    // count samples rows cy-5, -3, -1, +1, +3; the test also cy+5.
    struct Case {
        int row_offset;
        bool test;
        int64_t count;
    };
    const Case cases[] = {{-5, true, 6}, {-4, false, 0}, {-1, true, 6}, {3, true, 6}, {5, true, 0}, {6, false, 0}};
    for (const Case& c : cases) {
        Terrain tr(picture(64, 64));
        for (int x = 0; x < 64; ++x) tr.set(x, 30 + c.row_offset, GRASS);
        EXPECT_EQ(tr.t.is_solid_rect_fill(30, 30, 10, 10, 2), c.test) << c.row_offset;
        EXPECT_EQ(tr.t.count_solid_rect_fill(30, 30, 10, 10, 2), c.count) << c.row_offset;
    }
    // Over the edge counts as empty; columns keep their step phase when clipped.
    Terrain tr(picture(16, 16, GRASS));
    EXPECT_EQ(tr.t.count_solid_rect_fill(0, 0, 10, 10, 2), 3 * 2);   // x 1, 3, 5; y 1, 3
    EXPECT_EQ(tr.t.count_solid_rect_fill(0, 0, 10, 10, 1), 6 * 5);   // x 0..5, y 0..4
    EXPECT_EQ(tr.t.count_solid_rect_fill(100, 100, 10, 10, 2), 0);
    LogCapture log;
    EXPECT_TRUE(tr.t.is_solid_rect_fill(5, 5, 4, 4, 0));  // a bad step is taken as 1
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

TEST(PixelTerrain, SurfaceNormals) {
    struct Case {
        const char* name;
        int fill;  // 0 none, 1 ground below, 2 wall right, 3 ground below-left
        Vec2 normal;
    };
    const Case cases[] = {
        {"open air", 0, {0.0f, -1.0f}},
        {"flat ground", 1, {0.0f, -1.0f}},
        {"wall to the right", 2, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        Terrain tr(picture(32, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                if ((c.fill == 1 && y > 16) || (c.fill == 2 && x > 16)) tr.set(x, y, GRASS);
            }
        }
        // The weighted sums of a symmetric window leave rounding residue of
        // about 1e-16 in the cancelled component.
        const Vec2 n = tr.t.get_surface_normal(16, 16);
        EXPECT_NEAR(n.x, c.normal.x, 1e-6) << c.name;
        EXPECT_NEAR(n.y, c.normal.y, 1e-6) << c.name;
    }
    // A slope: ground where x - y < 0 (below the diagonal) points up-right.
    Terrain slope(picture(32, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (y > x) slope.set(x, y, GRASS);
    const Vec2 n = slope.t.get_surface_normal(16, 16);
    EXPECT_GT(n.x, 0.7f);
    EXPECT_LT(n.y, -0.7f);
    EXPECT_EQ(n.x, -n.y);
    // Hollow pixels do not count.
    Terrain hollow(picture(32, 32, Color8{0, 0, 0, 254}));
    EXPECT_EQ(hollow.t.get_surface_normal(16, 16), (Vec2{0.0f, -1.0f}));
}

// The sums are rounded to a binary32 vector before its length and the
// normalising are taken: the bits of the result depend on it (an optimiser
// that keeps the binary64 sums gives a different last bit).
TEST(PixelTerrain, SurfaceNormalRoundsTheSumsToBinary32First) {
    Terrain tr(picture(24, 24));
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if ((x * 7 + y * 13) % 5 < 2 || x * x + 3 * y > 200) tr.set(x, y, GRASS);
    int checked = 0, differs_unrounded = 0;
    for (int py = 0; py < 24; ++py) {
        for (int px = 0; px < 24; ++px) {
            double nx = 0.0, ny = 0.0;
            for (int ox = -4; ox <= 4; ++ox) {
                for (int oy = -4; oy <= 4; ++oy) {
                    if ((ox == 0 && oy == 0) || !tr.t.is_solid(px + ox, py + oy)) continue;
                    const double w = 1.0 / std::max(1.0, std::sqrt(static_cast<double>(ox * ox + oy * oy)));
                    nx -= ox * w;
                    ny -= oy * w;
                }
            }
            volatile float fx = static_cast<float>(nx), fy = static_cast<float>(ny);
            const double x = fx, y = fy, l2 = x * x + y * y;
            if (l2 < 0.001) continue;
            const double l = std::sqrt(l2);
            volatile float ex = static_cast<float>(x / l), ey = static_cast<float>(y / l);
            const double lu = std::sqrt(nx * nx + ny * ny);
            volatile float ux = static_cast<float>(nx / lu), uy = static_cast<float>(ny / lu);
            if (ux != ex || uy != ey) ++differs_unrounded;
            const Vec2 n = tr.t.get_surface_normal(px, py);
            EXPECT_EQ(std::bit_cast<uint32_t>(n.x), std::bit_cast<uint32_t>(static_cast<float>(ex))) << px << "," << py;
            EXPECT_EQ(std::bit_cast<uint32_t>(n.y), std::bit_cast<uint32_t>(static_cast<float>(ey))) << px << "," << py;
            ++checked;
        }
    }
    EXPECT_GT(checked, 300);
    EXPECT_GT(differs_unrounded, 0) << "the fixture must tell the rounded sums from the unrounded ones";
}

TEST(PixelTerrain, MarkingAndFlushOrder) {
    Terrain tr(picture(1920, 960));
    struct Case {
        float x, y;
        double r;
        Keys keys;
    };
    const Case cases[] = {
        {200, 200, 10, {{1, 1}}},
        {130, 200, 10, {{0, 1}, {1, 1}}},
        {128, 128, 1, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},  // rows outer, columns inner
        {-50, 10, 20, {{0, 0}}},                        // overlaps the left edge
        {-160, 10, 40, {{0, 0}}},                       // ends left of the picture: trunc still gives 0
        {3000, 10, 40, {}},                             // wholly beyond the right edge
        {10, 2000, 40, {}},
    };
    for (const Case& c : cases) {
        tr.events.clear();
        tr.t._mark_dirty_region(Vec2{c.x, c.y}, c.r);
        EXPECT_EQ(tr.t.dirty_chunks(), c.keys) << c.x << ", " << c.y;
        tr.t._flush_dirty_chunks();
        if (c.keys.empty()) {
            EXPECT_TRUE(tr.events.empty()) << "nothing marked, nothing announced";
        } else {
            ASSERT_EQ(tr.events.size(), 1u);
            EXPECT_EQ(tr.events[0], c.keys);
        }
        EXPECT_TRUE(tr.t.dirty_chunks().empty());
    }
    // A key already present keeps its place.
    tr.events.clear();
    tr.t.add_dirty_chunk(Vec2i{3, 2});
    tr.t._mark_dirty_region(Vec2{400, 300}, 100);
    tr.t._flush_dirty_chunks();
    ASSERT_EQ(tr.events.size(), 1u);
    EXPECT_EQ(tr.events[0], (Keys{{3, 2}, {2, 1}, {3, 1}, {2, 2}, {2, 3}, {3, 3}}));
}

TEST(PixelTerrain, EventComesBeforeTheRedraw) {
    Terrain tr(picture(512, 256, GRASS));
    tr.frame();
    const int64_t before = tr.tiles().total_uploads();
    tr.t.destroy_circle(Vec2{200.0f, 100.0f}, 20.0);
    ASSERT_EQ(tr.events.size(), 1u);
    EXPECT_EQ(tr.uploads_at_event[0], before);
    EXPECT_EQ(tr.tiles().total_uploads(), before) << "redrawn when a frame is built";
    tr.frame();
    EXPECT_EQ(tr.tiles().total_uploads(), before + 1);
    // The redrawn tile shows the dug picture.
    EXPECT_EQ(tr.tiles().tile_pixels(Vec2i{1, 0})->get_pixel(200 - 128, 100).a, 0);
}

TEST(PixelTerrain, DigRimEraseAndHollowMask) {
    Terrain tr(picture(300, 300, GRASS));
    tr.set(100 + 12, 100, Color8{9, 9, 9, 254});  // hollow, inside the rim ring
    tr.set(100 - 13, 100, Color8{9, 9, 9, 20});   // faint, inside the ring
    tr.set(100, 100 - 12, Color8{9, 9, 9, 200});
    tr.t.destroy_circle(Vec2{100.0f, 100.0f}, 10.0);

    ASSERT_EQ(tr.events.size(), 1u);
    EXPECT_EQ(tr.events[0], (Keys{{0, 0}}));  // square 86..114 lies in tile (0, 0)

    // The disc of radius 10 is empty.
    const std::vector<int>& w10 = PixelTerrain::disc_half_widths(10);
    for (int t = -10; t <= 10; ++t)
        for (int x = -w10[t + 10]; x <= w10[t + 10]; ++x) EXPECT_EQ(tr.at(100 + x, 100 + t), EMPTY);

    // The ring is rim coloured; faint pixels are left alone; hollow stays hollow.
    EXPECT_EQ(tr.at(100 + 12, 100), (Color8{255, 255, 255, 254}));
    EXPECT_EQ(tr.at(100 - 13, 100), (Color8{9, 9, 9, 20}));
    EXPECT_EQ(tr.at(100, 100 - 12), (Color8{119, 119, 119, 255}));
    EXPECT_EQ(tr.at(100, 100 + 12), (Color8{255, 255, 255, 255}));
    EXPECT_EQ(tr.at(100, 100 - 15), GRASS) << "outside the rim";

    // Every drawn pixel in the cells of the coarse disc (cell radius 5 around
    // cell (50, 50)) is hollow; a rim pixel outside those cells is solid.
    for (const DiscRows::Span& s : PixelTerrain::fill_circle_spans(5)) {
        for (int gx = 50 + s[1]; gx <= 50 + s[2]; ++gx) {
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const Color8 p = tr.at(2 * gx + dx, 2 * (50 + s[0]) + dy);
                    EXPECT_TRUE(p.a == 0 || p.a == 254 || p.a == 20) << gx;
                }
        }
    }
    EXPECT_TRUE(tr.t.is_solid(100, 100 - 12));  // cell row 44: beyond the coarse disc
    EXPECT_EQ(tr.at(111, 100), (Color8{255, 255, 255, 254}));  // rim in cell (55, 50): hollow
    EXPECT_EQ(tr.at(113, 100), (Color8{255, 255, 255, 255}));  // cell 56: outside
}

TEST(PixelTerrain, DigEdgeCases) {
    // No ground: no pixel changes, but the touched tiles are announced.
    {
        Terrain tr(picture(300, 300));
        tr.t.destroy_circle(Vec2{128.0f, 60.0f}, 30.0);
        ASSERT_EQ(tr.events.size(), 1u);
        EXPECT_EQ(tr.events[0], (Keys{{0, 0}, {1, 0}}));
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) ASSERT_EQ(tr.at(x, y), EMPTY);
    }
    // The centre is truncated toward zero and the cell column shifts down:
    // cx = -3, cell column -2, so pixel column 0 (cell 0) is within cell radius 5.
    {
        Terrain tr(picture(64, 100, GRASS));
        tr.t.destroy_circle(Vec2{-3.7f, 50.0f}, 10.0);
        EXPECT_EQ(tr.at(7, 50), EMPTY);                              // -3 + 10
        EXPECT_EQ(tr.at(8, 50), (Color8{255, 255, 255, 255}));       // rim, cell 4: outside
        // Cell row 20 (t = -5) spans cells -4..0 around cell column -2: pixel
        // 1 is hollow rim, pixel 2 is not. Truncating -3 / 2 to -1 would
        // hollow pixels 2 and 3 too.
        EXPECT_EQ(tr.at(1, 40), (Color8{119, 119, 119, 254}));
        EXPECT_EQ(tr.at(2, 40), (Color8{119, 119, 119, 255}));
        EXPECT_EQ(tr.at(0, 40), EMPTY);
    }
    // Radius 0: the rim disc of radius 4 is recoloured, the centre pixel cleared.
    {
        Terrain tr(picture(32, 32, GRASS));
        tr.t.destroy_circle(Vec2{16.0f, 16.0f}, 0.9);
        EXPECT_EQ(tr.at(16, 16), EMPTY);
        EXPECT_EQ(tr.at(17, 16), (Color8{255, 255, 255, 255}));
        EXPECT_EQ(tr.at(16, 15), (Color8{119, 119, 119, 255}));
        EXPECT_EQ(tr.at(16, 11), GRASS);
    }
}

TEST(PixelTerrain, BuildShapes) {
    struct Case {
        const char* name;
        int kind;
        int a, b, c;
        int64_t pixels;
    };
    const Case cases[] = {
        {"rect 1x1", 0, 1, 1, 0, 1},
        {"rect 10x4", 0, 10, 4, 0, 11 * 5},
        {"rect 0x0", 0, 0, 0, 0, 1},
        {"bridge 20x3", 1, 20, 3, 0, 21 * 3},
        {"triangle h1", 2, 20, 1, 0, 1},
        {"triangle 20x10", 2, 20, 10, 0, 1 + 3 + 5 + 7 + 9 + 11 + 13 + 15 + 17 + 19},
        {"circle r3", 3, 3, 0, 0, 29},
        {"castle 20x10 t2", 4, 20, 10, 2, 0},  // counted below
    };
    for (const Case& c : cases) {
        Terrain tr(picture(200, 200));
        const Vec2 at{100.9f, 100.2f};
        switch (c.kind) {
            case 0: tr.t.create_rectangle(at, c.a, c.b, STONE); break;
            case 1: tr.t.create_bridge(at, c.a, c.b, STONE); break;
            case 2: tr.t.create_triangle(at, c.a, c.b, STONE); break;
            case 3: tr.t.create_circle(at, c.a, STONE); break;
            case 4: tr.t.create_castle(at, c.a, c.b, c.c, STONE); break;
        }
        int64_t n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) n += tr.at(x, y).a != 0;
        if (c.kind != 4) {
            EXPECT_EQ(n, c.pixels) << c.name;
        }
        EXPECT_EQ(tr.events.size(), 1u) << c.name;
        if (c.kind != 4) {
            EXPECT_EQ(tr.at(100, 100), (Color8{128, 128, 128, 255})) << c.name;
        }
    }
    // Triangle: apex at the top row, last row of half-width 9.
    Terrain tri(picture(200, 200));
    tri.t.create_triangle(Vec2{100.0f, 100.0f}, 20, 10, STONE);
    EXPECT_NE(tri.at(100, 95).a, 0);
    EXPECT_EQ(tri.at(99, 95).a, 0);
    EXPECT_NE(tri.at(91, 104).a, 0);
    EXPECT_EQ(tri.at(90, 104).a, 0);
    EXPECT_NE(tri.at(109, 104).a, 0);
    EXPECT_EQ(tri.at(100, 105).a, 0);

    // Castle: floor, walls, 3 battlements of 4 x 4 rising from the wall top.
    Terrain castle(picture(200, 200));
    castle.t.create_castle(Vec2{100.0f, 100.0f}, 20, 10, 2, STONE);
    EXPECT_NE(castle.at(100, 105).a, 0);  // floor, bottom row
    EXPECT_NE(castle.at(100, 104).a, 0);
    EXPECT_EQ(castle.at(100, 103).a, 0);  // no roof: inside is open
    EXPECT_NE(castle.at(90, 95).a, 0);    // left wall top
    EXPECT_NE(castle.at(110, 100).a, 0);  // right wall: x 109..110
    EXPECT_EQ(castle.at(111, 100).a, 0);
    EXPECT_NE(castle.at(90, 92).a, 0);    // first battlement: x 90..93, y 92..95
    EXPECT_EQ(castle.at(94, 92).a, 0);
    EXPECT_NE(castle.at(98, 92).a, 0);    // second at 98
    EXPECT_NE(castle.at(106, 92).a, 0);   // third at 106
    EXPECT_EQ(castle.at(90, 91).a, 0);

    // A zero wall thickness draws nothing and does not divide by zero.
    Terrain thin(picture(64, 64));
    thin.t.create_castle(Vec2{32.0f, 32.0f}, 20, 10, 0, STONE);
    EXPECT_EQ(thin.events.size(), 1u);

    // Shapes clip freely at the edges, and absurd sizes are refused.
    Terrain edge(picture(16, 16));
    edge.t.create_rectangle(Vec2{0.0f, 0.0f}, 10, 10, STONE);
    EXPECT_NE(edge.at(0, 0).a, 0);
    LogCapture log;
    edge.t.create_rectangle(Vec2{0.0f, 0.0f}, 2000000000, 10, STONE);
    EXPECT_EQ(log.errors_and_warnings(), 1u);
}

TEST(PixelTerrain, StampingThresholdsAndPlacement) {
    // stamp_image keeps alpha below 26 out; stamp_image_at copies all but 0.
    Image src(3, 1);
    src.set_pixel(0, 0, Color8{1, 2, 3, 25});
    src.set_pixel(1, 0, Color8{4, 5, 6, 26});
    src.set_pixel(2, 0, Color8{7, 8, 9, 254});
    {
        Terrain tr(picture(16, 16, GRASS));
        tr.t.stamp_image(&src, Vec2{8.0f, 8.0f});
        EXPECT_EQ(tr.at(7, 8), GRASS);
        EXPECT_EQ(tr.at(8, 8), (Color8{4, 5, 6, 26}));
        EXPECT_EQ(tr.at(9, 8), (Color8{7, 8, 9, 254}));
        EXPECT_FALSE(tr.t.is_solid(9, 8)) << "alpha 254 becomes hollow ground";
    }
    {
        Terrain tr(picture(16, 16, GRASS));
        Image holey(3, 1);
        holey.set_pixel(0, 0, Color8{1, 2, 3, 1});
        holey.set_pixel(2, 0, Color8{7, 8, 9, 255});
        tr.t.stamp_image_at(&holey, Vec2i{14, 3});
        EXPECT_EQ(tr.at(14, 3), (Color8{1, 2, 3, 1}));
        EXPECT_EQ(tr.at(15, 3), GRASS) << "fully transparent source pixels leave the ground";
        ASSERT_EQ(tr.events.size(), 1u);
    }
    // Scale 0.5 on 33 x 33 gives 16 x 16 placed with offsets of 8.
    {
        Image big(33, 33, Color8{200, 0, 0, 255});
        Terrain tr(picture(64, 64));
        tr.t.stamp_image(&big, Vec2{32.0f, 32.0f}, 0.5);
        EXPECT_EQ(tr.at(24, 24).a, 255);
        EXPECT_EQ(tr.at(23, 24).a, 0);
        EXPECT_EQ(tr.at(39, 39).a, 255);
        EXPECT_EQ(tr.at(40, 39).a, 0);
    }
    // erase_mask clears set bits only, clipped.
    {
        Terrain tr(picture(16, 16, GRASS));
        Bitmap m(4, 4);
        m.set_bit(0, 0, true);
        m.set_bit(3, 3, true);
        tr.t.erase_mask(&m, Vec2i{-3, 12});
        EXPECT_EQ(tr.at(0, 15), EMPTY);
        EXPECT_EQ(tr.at(0, 12), GRASS);
        ASSERT_EQ(tr.events.size(), 1u);
        EXPECT_EQ(tr.events[0], (Keys{{0, 0}}));
    }
}

// Each edit announces exactly the tiles of its marked square, once.
TEST(PixelTerrain, ChangedTileKeysPerEdit) {
    Image stamp(40, 20, GRASS);
    Bitmap mask(30, 30);
    mask.fill(true);
    Image dot3(3, 3, GRASS);
    Bitmap mask3(3, 3);
    mask3.fill(true);
    struct Case {
        const char* name;
        std::function<void(PixelTerrain&)> edit;
        Keys keys;
    };
    const Case cases[] = {
        {"dig r45 across a corner", [](PixelTerrain& t) { t.destroy_circle(Vec2{250.0f, 130.0f}, 45.0); },
         {{1, 0}, {2, 0}, {1, 1}, {2, 1}}},
        {"dig in the middle of a tile", [](PixelTerrain& t) { t.destroy_circle(Vec2{320.0f, 192.0f}, 10.0); },
         {{2, 1}}},
        {"rectangle 300 wide", [](PixelTerrain& t) { t.create_rectangle(Vec2{256.0f, 300.0f}, 300, 10, STONE); },
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        {"castle", [](PixelTerrain& t) { t.create_castle(Vec2{60.0f, 60.0f}, 40, 30, 3, STONE); }, {{0, 0}}},
        // Reach 20 + (-4) + 1 = 17 from x 110 stays in column 0.
        {"castle with a negative wall", [](PixelTerrain& t) { t.create_castle(Vec2{110.0f, 60.0f}, 40, 30, -2, STONE); },
         {{0, 0}}},
        {"bridge over the edge", [](PixelTerrain& t) { t.create_bridge(Vec2{500.0f, 20.0f}, 60, 4, STONE); },
         {{3, 0}}},
        {"stamp", [&](PixelTerrain& t) { t.stamp_image(&stamp, Vec2{128.0f, 10.0f}); }, {{0, 0}, {1, 0}}},
        {"stamp at a corner", [&](PixelTerrain& t) { t.stamp_image_at(&stamp, Vec2i{500, 370}); }, {{3, 2}}},
        {"erase mask", [&](PixelTerrain& t) { t.erase_mask(&mask, Vec2i{120, 250}); },
         {{0, 1}, {1, 1}, {0, 2}, {1, 2}}},
        // Corner-placed pictures of odd size mark around a whole-pixel centre
        // (124 + 3 div 2 = 125, reach 127.5): the next column is not touched.
        {"odd stamp at a corner", [&](PixelTerrain& t) { t.stamp_image_at(&dot3, Vec2i{124, 0}); }, {{0, 0}}},
        {"odd erase mask", [&](PixelTerrain& t) { t.erase_mask(&mask3, Vec2i{124, 0}); }, {{0, 0}}},
    };
    for (const Case& c : cases) {
        Terrain tr(picture(512, 384, GRASS));
        tr.frame();
        const_cast<TerrainTiles&>(tr.tiles()).clear_draw_log();
        c.edit(tr.t);
        tr.frame();
        ASSERT_EQ(tr.events.size(), 1u) << c.name;
        EXPECT_EQ(tr.events[0], c.keys) << c.name;
        EXPECT_EQ(tr.tiles().draw_log(), c.keys) << c.name << ": the same tiles are redrawn, in order";
    }
}

// Every pixel an edit changes lies in the box the terrain reports since the
// revision before it; a local edit reports a local box.
TEST(PixelTerrain, ChangedBoxSinceARevisionHoldsEveryChangedPixel) {
    Image stamp(40, 20, GRASS);
    struct Case {
        const char* name;
        std::function<void(PixelTerrain&)> edit;
    };
    const Case cases[] = {
        {"dig across tiles",
         [](PixelTerrain& t) {
             t.destroy_circle(Vec2{250.0f, 200.0f}, 45.0);
         }},
        {"dig at the picture's corner",
         [](PixelTerrain& t) {
             t.destroy_circle(Vec2{2.0f, 380.0f}, 30.0);
         }},
        {"circle of rock in the air",
         [](PixelTerrain& t) {
             t.create_circle(Vec2{400.0f, 40.0f}, 12, STONE);
         }},
        {"stamp",
         [&](PixelTerrain& t) {
             t.stamp_image(&stamp, Vec2{128.0f, 10.0f});
         }},
        {"bridge over the edge",
         [](PixelTerrain& t) {
             t.create_bridge(Vec2{500.0f, 20.0f}, 60, 4, STONE);
         }},
    };
    for (const Case& c : cases) {
        auto img = picture(512, 384, EMPTY);
        for (int y = 200; y < 384; ++y)
            for (int x = 0; x < 512; ++x) img->set_pixel(x, y, GRASS);
        Terrain tr(img);
        const Image before = *tr.t.terrain_image;
        const uint64_t since = tr.t.revision();
        ASSERT_EQ(tr.t.changed_since(since), RectI{}) << c.name;
        c.edit(tr.t);
        const std::optional<RectI> box = tr.t.changed_since(since);
        ASSERT_TRUE(box.has_value()) << c.name;
        int changed = 0;
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x)
                if (!(tr.at(x, y) == before.get_pixel(x, y))) {
                    ++changed;
                    EXPECT_TRUE(box->contains(x, y)) << c.name << " " << x << "," << y;
                }
        EXPECT_GT(changed, 0) << c.name;
        EXPECT_LT(int64_t{box->w} * box->h, 512 * 384 / 4) << c.name;
    }
}

// Boxes of several edits join; a new picture, a revision the terrain never
// had and one older than the flushes it keeps give no answer; a flush
// without marks may follow any write, so it reports the whole picture.
TEST(PixelTerrain, ChangedBoxJoinsEditsAndKnowsItsLimits) {
    Terrain tr(picture(512, 384, GRASS));
    const uint64_t start = tr.t.revision();
    tr.t.destroy_circle(Vec2{100.0f, 100.0f}, 10.0);
    const uint64_t after_first = tr.t.revision();
    tr.t.destroy_circle(Vec2{300.0f, 200.0f}, 10.0);
    const RectI both = *tr.t.changed_since(start), second = *tr.t.changed_since(after_first);
    EXPECT_TRUE(both.contains(95, 95) && both.contains(305, 205));
    EXPECT_FALSE(second.contains(100, 100));
    EXPECT_TRUE(second.contains(300, 200));
    EXPECT_FALSE(tr.t.changed_since(start + 1000).has_value());

    tr.set(5, 5, EMPTY);
    tr.t._flush_dirty_chunks();
    EXPECT_EQ(tr.t.changed_since(after_first), (RectI{0, 0, 512, 384}));

    const uint64_t old = tr.t.revision();
    for (int i = 0; i < 40; ++i) tr.t.destroy_circle(Vec2{20.0f + i, 300.0f}, 3.0);
    EXPECT_FALSE(tr.t.changed_since(old).has_value());

    const uint64_t last = tr.t.revision();
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    tr.t.init_from_image(picture(512, 384, GRASS), o);
    EXPECT_FALSE(tr.t.changed_since(last).has_value());
    EXPECT_EQ(tr.t.changed_since(tr.t.revision()), RectI{});
}

TEST(PixelTerrain, EditsWithoutAPictureOrSourceDoNothing) {
    PixelTerrain t;
    int events = 0;
    t.chunks_flushed.connect([&](const std::vector<Vec2i>&) { ++events; });
    t.destroy_circle(Vec2{1.0f, 1.0f}, 5.0);
    t.create_circle(Vec2{1.0f, 1.0f}, 5, STONE);
    t.create_rectangle(Vec2{1.0f, 1.0f}, 5, 5, STONE);
    t.stamp_image(nullptr, Vec2{});
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(t.is_solid(0, 0));
    EXPECT_EQ(t.find_surface_y_px(0), 0);

    Terrain tr(picture(16, 16));
    tr.t.stamp_image(nullptr, Vec2{});
    tr.t.stamp_image_at(nullptr, Vec2i{});
    tr.t.erase_mask(nullptr, Vec2i{});
    EXPECT_TRUE(tr.events.empty());
}

TEST(PixelTerrain, PaletteEffects) {
    Terrain tr(picture(16, 16));
    const TerrainTiles& tiles = tr.tiles();
    tr.t.set_neutral_palette(false);
    EXPECT_EQ(tiles.effect(), PaletteEffect::NONE);
    tr.t.set_neutral_palette(true);
    EXPECT_EQ(tiles.effect(), PaletteEffect::NEUTRAL);
    tr.t.set_fire_amount(0.0);
    tr.t.set_fire_palette(true);
    EXPECT_TRUE(tr.t.fire_over_neutral);
    EXPECT_EQ(tiles.effect(), PaletteEffect::FIRE);
    EXPECT_EQ(tiles.effect_params(), (PaletteParams{0.0, true}));
    tr.t.set_fire_amount(0.75);
    EXPECT_EQ(tiles.effect_params().amount, 0.75);
    tr.t.set_neutral_palette(true);  // some effect is on: nothing happens
    EXPECT_EQ(tiles.effect(), PaletteEffect::FIRE);
    EXPECT_EQ(tr.at(0, 0), EMPTY) << "effects never change the picture";

    // Fire straight from no effect is not over the neutral one.
    Terrain plain(picture(16, 16));
    plain.t.set_fire_palette(true);
    EXPECT_FALSE(plain.t.fire_over_neutral);
    EXPECT_EQ(plain.tiles().effect_params(), (PaletteParams{1.0, false}));
    plain.t.set_fire_palette(true);  // unchanged: nothing happens
    EXPECT_EQ(plain.tiles().effect(), PaletteEffect::FIRE);
}

TEST(PixelTerrain, PaletteEffectIsRecordedAsTheTilesMaterial) {
    TextureRegistry textures;
    auto display = std::make_unique<TerrainTiles>(textures);
    TerrainTiles& tiles = *display;
    const ShaderHandle neutral{7}, fire{9};
    tiles.set_effect_shaders(neutral, fire);
    PixelTerrain t;
    t.set_display(std::move(display));
    t.init_from_image(picture(200, 100));
    t.update_drawing();
    EXPECT_TRUE(t.commands().of_kind<canvas::SetMaterial>().empty());

    t.set_neutral_palette(true);
    ASSERT_TRUE(t.update_drawing());
    auto mats = t.commands().of_kind<canvas::SetMaterial>();
    ASSERT_EQ(mats.size(), 2u);  // on before the tiles, off after them
    ASSERT_TRUE(mats[0]->material);
    EXPECT_EQ(mats[0]->material->shader, neutral);
    EXPECT_FALSE(mats[1]->material);
    EXPECT_TRUE(std::holds_alternative<canvas::SetMaterial>(t.commands().commands().front()));

    t.set_fire_amount(0.0);
    t.set_fire_palette(true);
    t.set_fire_amount(0.5);
    ASSERT_TRUE(t.update_drawing());
    mats = t.commands().of_kind<canvas::SetMaterial>();
    ASSERT_TRUE(mats[0]->material);
    EXPECT_EQ(mats[0]->material->shader, fire);
    EXPECT_EQ(*mats[0]->material->param("amount"), ShaderParam{0.5f});
    EXPECT_EQ(*mats[0]->material->param("over_neutral"), ShaderParam{1});

    // Without the effect's shader the tiles are drawn plain.
    tiles.set_effect_shaders({}, {});
    t.queue_redraw();
    t.update_drawing();
    EXPECT_TRUE(t.commands().of_kind<canvas::SetMaterial>().empty());
    EXPECT_EQ(t.commands().of_kind<canvas::TextureRect>().size(), 2u);
}

TEST(PixelTerrain, ProfilerTimesDigsAndRedraws) {
    struct Sink : SimProfile::Sink {
        bool on() const override { return running; }
        void add(std::string_view label, int64_t since) override {
            labels.emplace_back(label);
            EXPECT_LE(since, SimProfile::now_usec());
        }
        bool running = true;
        std::vector<std::string> labels;
    } sink;
    SimProfile::install(&sink);
    Terrain tr(picture(64, 64, GRASS));
    sink.labels.clear();
    tr.t.destroy_circle(Vec2{30.0f, 30.0f}, 8.0);
    EXPECT_EQ(sink.labels, (std::vector<std::string>{"  terrain redraw (inside others)",
                                                     "  terrain dig (inside others)"}));
    sink.running = false;
    tr.t.destroy_circle(Vec2{30.0f, 30.0f}, 8.0);
    EXPECT_EQ(sink.labels.size(), 2u);
    SimProfile::install(nullptr);
}

TEST(HollowPass, CellRules) {
    struct Case {
        const char* name;
        Color8 tl, tr, bl, br;
        uint8_t a_tl, a_tr, a_bl, a_br;  // expected alphas
    };
    constexpr Color8 K{0, 0, 0, 255};
    constexpr Color8 N{0, 0, 0, 0};
    const Case cases[] = {
        {"all black", K, K, K, K, 254, 254, 254, 254},
        {"red sum 3 + 2 = 5", {3, 3, 3, 255}, {1, 0, 0, 255}, K, K, 255, 255, 255, 255},
        {"tr 2 fails the colour test", K, {2, 0, 0, 255}, K, K, 255, 255, 255, 255},
        {"tl 3 alone is black", {3, 3, 3, 255}, K, K, K, 254, 254, 254, 254},
        {"tl 4 is not", {4, 0, 0, 255}, K, K, K, 255, 255, 255, 255},
        {"br colour never looked at", N, N, N, {250, 250, 250, 255}, 0, 0, 0, 254},
        {"hollow turns solid in a coloured cell", {90, 90, 90, 254}, K, K, K, 255, 255, 255, 255},
        {"undrawn tl colour ignored", {200, 200, 200, 0}, K, K, K, 0, 254, 254, 254},
        {"empty cell skipped", N, N, N, N, 0, 0, 0, 0},
        {"low alpha counts as drawn", {1, 1, 1, 3}, K, K, K, 254, 254, 254, 254},
    };
    for (const Case& c : cases) {
        Image img(2, 2);
        img.set_pixel(0, 0, c.tl);
        img.set_pixel(1, 0, c.tr);
        img.set_pixel(0, 1, c.bl);
        img.set_pixel(1, 1, c.br);
        HollowPass::run(img, 1);
        EXPECT_EQ(img.get_pixel(0, 0).a, c.a_tl) << c.name;
        EXPECT_EQ(img.get_pixel(1, 0).a, c.a_tr) << c.name;
        EXPECT_EQ(img.get_pixel(0, 1).a, c.a_bl) << c.name;
        EXPECT_EQ(img.get_pixel(1, 1).a, c.a_br) << c.name;
        EXPECT_EQ(img.get_pixel(0, 0).r, c.tl.r) << "colours never change";
    }
}

TEST(HollowPass, OddEdgesAndUnchangedPictures) {
    // A 3 x 3 picture: the last column and row form cells with missing corners.
    Image img(3, 3, Color8{0, 0, 0, 255});
    EXPECT_TRUE(HollowPass::run(img, 1));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(img.get_pixel(x, y).a, 254) << x << "," << y;
    Image green(5, 3, GRASS);
    const Image before = green;
    EXPECT_FALSE(HollowPass::run(green, 1));
    EXPECT_EQ(green, before);
}

#ifdef QEL_DEVELOPER_BUILD
// QEL_BLACK_CELL replaces the level: level 2 raises both limits (8 and 4).
TEST(HollowPass, BlackCellSwitch) {
    Image img(2, 2, Color8{0, 0, 0, 255});
    img.set_pixel(0, 0, Color8{5, 0, 0, 255});  // >= 4: not black at level 1
    Image copy = img;
    HollowPass::run(img);
    EXPECT_EQ(img.get_pixel(0, 0).a, 255);
    ::setenv("QEL_BLACK_CELL", "2", 1);
    EXPECT_EQ(HollowPass::level(), 2);
    HollowPass::run(copy);
    EXPECT_EQ(copy.get_pixel(0, 0).a, 254);
    LogCapture log;
    ::setenv("QEL_BLACK_CELL", "lots", 1);
    EXPECT_EQ(HollowPass::level(), HollowPass::BLACK_CELL_LEVEL);
    EXPECT_EQ(log.errors_and_warnings(), 1u);
    ::unsetenv("QEL_BLACK_CELL");
}
#endif

}  // namespace
}  // namespace qel
