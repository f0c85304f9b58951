// The terrain's tile display off the simulation path: edits only mark, a
// frame build packs each marked tile once (only its changed rows), and a
// terrain without a display or without frames touches no texture.

#include "core/TerrainTiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/PixelTerrain.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Assert.h"

namespace qel {
namespace {

using Keys = std::vector<Vec2i>;

constexpr ColorF STONE{0.5f, 0.5f, 0.5f, 1.0f};

std::shared_ptr<Image> ground(int w, int h) {
    auto img = std::make_shared<Image>(w, h);
    for (int y = h / 4; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->set_pixel(x, y, Color8{static_cast<uint8_t>(x * 5 + y), static_cast<uint8_t>(y * 3), 40, 255});
    return img;
}

// A terrain drawn through a tile display on its own texture registry.
struct Drawn {
    explicit Drawn(std::shared_ptr<Image> img) {
        auto d = std::make_unique<TerrainTiles>(textures);
        tiles = d.get();
        t.set_display(std::move(d));
        PixelTerrain::InitOptions o;
        o.hollowed = true;
        t.init_from_image(std::move(img), o);
        t.chunks_flushed.connect([this](const Keys& keys) { events.push_back(keys); });
    }
    void frame() { t.update_drawing(); }
    void take_dirty() {
        for (TextureHandle h : textures.dirty_textures()) textures.take_dirty(h);
    }
    // Every tile's texture shows exactly its region of the picture.
    void expect_tiles_show_the_picture(const char* what) const {
        const Image& pic = *t.terrain_image;
        for (const TerrainTiles::Tile& tile : tiles->tiles()) {
            const Image* px = tiles->tile_pixels(tile.key);
            ASSERT_NE(px, nullptr) << what;
            ASSERT_EQ(px->width(), tile.region.w) << what;
            ASSERT_EQ(px->height(), tile.region.h) << what;
            for (int y = 0; y < tile.region.h; ++y) {
                const uint8_t* want = pic.data() + (static_cast<size_t>(tile.region.y + y) * pic.width() + tile.region.x) * 4;
                const uint8_t* got = px->data() + static_cast<size_t>(y) * tile.region.w * 4;
                ASSERT_EQ(std::memcmp(want, got, static_cast<size_t>(tile.region.w) * 4), 0)
                    << what << ": tile (" << tile.key.x << ", " << tile.key.y << ") row " << y;
            }
        }
    }

    TextureRegistry textures;
    TerrainTiles* tiles = nullptr;
    PixelTerrain t;
    std::vector<Keys> events;
};

TEST(TerrainTiles, HeadlessDigsTouchNoTexture) {
    // Without a display an edit still changes the picture and announces its
    // tiles, exactly as with one; drawing records nothing.
    Drawn drawn(ground(512, 384));
    PixelTerrain headless;
    EXPECT_EQ(headless.display(), nullptr) << "a terrain is headless until a display is attached";
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    headless.init_from_image(ground(512, 384), o);
    std::vector<Keys> events;
    headless.chunks_flushed.connect([&](const Keys& keys) { events.push_back(keys); });
    for (PixelTerrain* t : {&drawn.t, &headless}) {
        t->destroy_circle(Vec2{250.0f, 130.0f}, 45.0);
        t->create_rectangle(Vec2{100.0f, 300.0f}, 50, 8, STONE);
    }
    EXPECT_EQ(events, drawn.events);
    EXPECT_EQ(*headless.terrain_image, *drawn.t.terrain_image);
    headless.update_drawing();
    EXPECT_TRUE(headless.commands().empty());

    // With a display but no frame built, no texture is ever made.
    EXPECT_EQ(drawn.textures.count(), 0u);
    EXPECT_TRUE(drawn.tiles->draw_log().empty());

    // Once tiles exist, a dig leaves their pixels alone until the next frame.
    drawn.frame();
    drawn.take_dirty();
    const TextureHandle corner = drawn.tiles->tile(Vec2i{1, 0})->texture;
    const Image before = *drawn.textures.pixels(corner);
    drawn.t.destroy_circle(Vec2{250.0f, 130.0f}, 45.0);
    EXPECT_TRUE(drawn.textures.dirty_textures().empty());
    EXPECT_EQ(*drawn.textures.pixels(corner), before);
}

TEST(TerrainTiles, FramePacksEachMarkedTileOnceInMarkingOrder) {
    Drawn d(ground(512, 384));
    d.frame();
    d.take_dirty();
    d.tiles->clear_draw_log();
    const int64_t uploads = d.tiles->total_uploads(), bytes = d.tiles->packed_bytes();

    // Two digs share tile (2, 1); a rectangle's marked square reaches row 1
    // while its pixels lie in row 2 only.
    d.t.destroy_circle(Vec2{250.0f, 130.0f}, 45.0);  // pixels x 201..299, y 81..179
    d.t.destroy_circle(Vec2{300.0f, 200.0f}, 20.0);  // pixels x 276..324, y 176..224
    d.t.create_rectangle(Vec2{450.0f, 270.0f}, 40, 4, STONE);  // x 430..470, y 268..272; square y 249..291
    ASSERT_EQ(d.events.size(), 3u);
    const Keys marked = {{1, 0}, {2, 0}, {1, 1}, {2, 1}, {3, 1}, {3, 2}};
    EXPECT_EQ(d.tiles->marked_tiles(), marked);
    EXPECT_TRUE(d.tiles->draw_log().empty());
    EXPECT_EQ(d.tiles->total_uploads(), uploads);

    d.frame();
    EXPECT_EQ(d.tiles->draw_log(), marked) << "each marked tile once, in marking order";
    EXPECT_TRUE(d.tiles->marked_tiles().empty());
    // Tile (3, 1) was marked but none of its pixels changed: nothing copied.
    EXPECT_EQ(d.tiles->total_uploads(), uploads + 5);
    EXPECT_EQ(d.tiles->tile(Vec2i{3, 1})->uploads, 1);
    // Only the boxes of the changed pixels: tile (2, 1) takes the union
    // x 256..324, y 128..224 of both digs.
    const int64_t expected = 4 * (int64_t{55} * 47 + int64_t{44} * 47 + int64_t{55} * 52 + int64_t{69} * 97 +
                                  int64_t{41} * 5);
    EXPECT_EQ(d.tiles->packed_bytes() - bytes, expected);
    const auto dirty = d.textures.dirty_textures();
    EXPECT_EQ(dirty.size(), 5u);
    EXPECT_EQ(d.textures.take_dirty(d.tiles->tile(Vec2i{2, 1})->texture), (std::vector<RectI>{{0, 0, 69, 97}}));
    d.expect_tiles_show_the_picture("after the frame");

    d.tiles->clear_draw_log();
    d.frame();
    EXPECT_TRUE(d.tiles->draw_log().empty()) << "nothing marked, nothing packed";
}

// Pixels written outside the edits are marked whole by their writer (the
// replay player, the mud fill): the next frame copies those tiles whole.
TEST(TerrainTiles, TilesMarkedFromOutsideArePackedWhole) {
    Drawn d(ground(300, 200));
    d.frame();
    d.tiles->clear_draw_log();
    for (int y = 0; y < 128; ++y)
        for (int x = 128; x < 256; ++x) d.t.terrain_image->set_pixel(x, y, Color8{1, 2, 3, 255});
    d.t.add_dirty_chunk(Vec2i{1, 0});
    d.t.add_dirty_chunk(Vec2i{9, 9});  // announced, but no such tile
    d.t._flush_dirty_chunks();
    d.t.terrain_image->set_pixel(20, 150, Color8{4, 5, 6, 255});
    d.t._mark_dirty_region(Vec2{20.0f, 150.0f}, 76.0);
    d.t._flush_dirty_chunks();
    ASSERT_EQ(d.events.size(), 2u);
    EXPECT_EQ(d.events[0], (Keys{{1, 0}, {9, 9}}));
    const int64_t bytes = d.tiles->packed_bytes();
    d.frame();
    EXPECT_EQ(d.tiles->draw_log(), (Keys{{1, 0}, {0, 0}, {0, 1}}));
    EXPECT_EQ(d.tiles->packed_bytes() - bytes, 4 * (128 * 128 + 128 * 128 + 128 * 72));
    d.expect_tiles_show_the_picture("after outside writes");
}

// Packing only the changed rows of each tile, frame after frame, leaves the
// tiles as copying them whole would: every tile shows its region.
TEST(TerrainTiles, ChangedRowsGiveTheSamePixelsAsAFullRedraw) {
    Drawn d(ground(651, 397));
    d.frame();
    const int64_t start = d.tiles->packed_bytes();
    Image stamp(37, 23, Color8{200, 10, 10, 255});
    Bitmap mask(41, 19);
    mask.fill(true);
    int edits = 0;
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>((i * 97) % 700) - 20.0f, y = static_cast<float>((i * 53) % 430) - 15.0f;
        switch (i % 6) {
            case 0: d.t.destroy_circle(Vec2{x, y}, 5.0 + (i * 7) % 60); break;
            case 1: d.t.create_circle(Vec2{x, y}, (i * 3) % 30, STONE); break;
            case 2: d.t.create_castle(Vec2{x, y}, 40 + i, 30, 3, STONE); break;
            case 3: d.t.stamp_image(&stamp, Vec2{x, y}, i % 4 == 3 ? 1.5 : 1.0); break;
            case 4: d.t.erase_mask(&mask, Vec2i{static_cast<int>(x), static_cast<int>(y)}); break;
            case 5: d.t.destroy_circle(Vec2{x + 0.5f, y + 0.5f}, 0.0); break;
        }
        ++edits;
        if (i % 3 == 2) d.frame();  // several edits may wait for one frame
    }
    d.frame();
    d.expect_tiles_show_the_picture("after the edits");
    // A display made afresh copies every tile whole and shows the same.
    Drawn fresh(std::make_shared<Image>(*d.t.terrain_image));
    fresh.frame();
    for (const TerrainTiles::Tile& tile : d.tiles->tiles())
        EXPECT_EQ(*d.tiles->tile_pixels(tile.key), *fresh.tiles->tile_pixels(tile.key));
    EXPECT_LT(d.tiles->packed_bytes() - start, fresh.tiles->packed_bytes()) << edits << " edits";
}

TEST(TerrainTiles, MarksOutsideTheGridBreakTheContractAndEmptyChangesAreHarmless) {
    TextureRegistry textures;
    TerrainTiles tiles(textures);
    tiles.rebuild(2, 1, 128);
    Image pic(200, 100, Color8{9, 9, 9, 255});
    {
        ContractCapture contracts;
        tiles.mark_tile(Vec2i{5, 0}, RectI{0, 0, 10, 10}, RectI{0, 0, 10, 10});
        tiles.mark_tile(Vec2i{-1, 0}, RectI{0, 0, 10, 10}, RectI{0, 0, 10, 10});
        EXPECT_EQ(contracts.count(), 2);
    }
    EXPECT_FALSE(tiles.has_marked_tiles());
    // A first pack copies the tile whole, whatever part was marked.
    tiles.mark_tile(Vec2i{1, 0}, RectI{128, 0, 72, 100}, RectI{});
    tiles.pack(pic);
    EXPECT_EQ(tiles.packed_bytes(), 72 * 100 * 4);
    ASSERT_NE(tiles.tile_pixels(Vec2i{1, 0}), nullptr);
    EXPECT_EQ(tiles.tile_pixels(Vec2i{1, 0})->get_pixel(71, 99), (Color8{9, 9, 9, 255}));
    EXPECT_EQ(tiles.tile_pixels(Vec2i{0, 0}), nullptr) << "never marked, never made";
    // A change reaching past the tile is cut to it.
    pic.set_pixel(130, 5, Color8{1, 1, 1, 1});
    tiles.mark_tile(Vec2i{1, 0}, RectI{128, 0, 72, 100}, RectI{100, 5, 40, 1});
    tiles.pack(pic);
    EXPECT_EQ(tiles.packed_bytes(), 72 * 100 * 4 + 12 * 4);
    EXPECT_EQ(tiles.tile_pixels(Vec2i{1, 0})->get_pixel(2, 5), (Color8{1, 1, 1, 1}));
}

}  // namespace
}  // namespace qel
