// A scripted sequence of every kind of edit over a picture full of edge
// cases (faint, hollow, near-black and empty pixels, odd sizes), on terrains
// with different rims. The announcements and the pixels are pinned: the
// replay recorder keeps tiles by these keys and peers hash these pixels, so
// a faster edit must give both bit for bit.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "core/PixelTerrain.h"
#include "platform/det/DetHasher.h"

namespace qel {
namespace {

constexpr ColorF STONE{0.5f, 0.5f, 0.5f, 1.0f};
constexpr ColorF MOSS{0.2f, 0.6f, 0.1f, 0.8f};

// Ground from row 90 down with a cave, spots of every alpha class, and
// columns of near-black outline pixels; odd width and height.
std::shared_ptr<Image> edge_case_picture() {
    constexpr int W = 651, H = 397;
    auto img = std::make_shared<Image>(W, H);
    const uint8_t alphas[] = {255, 254, 20, 25, 26, 1, 253, 255, 0, 255, 254};
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool ground = y >= 90 + (x * 3) % 17 && !((x - 300) * (x - 300) + (y - 250) * (y - 250) < 2500);
            if (!ground) continue;
            const uint32_t h = static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u);
            uint8_t a = alphas[h % 11];
            Color8 c{static_cast<uint8_t>(h >> 8), static_cast<uint8_t>(h >> 16), static_cast<uint8_t>(h >> 24), a};
            if (x % 29 < 2) c = Color8{static_cast<uint8_t>(h % 3), 0, 1, a == 0 ? uint8_t{255} : a};
            img->set_pixel(x, y, c);
        }
    }
    return img;
}

struct Script {
    explicit Script(PixelTerrain::InitOptions options) {
        options.hollowed = false;
        terrain.init_from_image(edge_case_picture(), options);
        terrain.chunks_flushed.connect([this](const std::vector<Vec2i>& keys) {
            events.begin_list();
            for (const Vec2i& k : keys) events.add_int(k.x).add_int(k.y);
            events.end_list();
            ++count;
        });
    }
    void step(const std::function<void(PixelTerrain&)>& edit) {
        edit(terrain);
        const Image& p = *terrain.terrain_image;
        pixels.add_int(DetHasher::hash_bytes(std::span<const uint8_t>(p.data(), p.byte_size())));
    }

    PixelTerrain terrain;
    DetHasher events;
    DetHasher pixels;
    int count = 0;
};

void run_script(Script& s) {
    Image stamp(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            stamp.set_pixel(x, y, Color8{static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11), 90,
                                         static_cast<uint8_t>((x * 13 + y * 5) % 256)});
    Bitmap mask(41, 19);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 41; ++x) mask.set_bit(x, y, (x * y + x) % 3 != 0);

    const float digs[][3] = {
        {200.0f, 150.0f, 45.0f},  {201.0f, 151.0f, 45.0f}, {250.5f, 130.7f, 30.0f}, {-3.7f, 200.0f, 10.0f},
        {0.0f, 0.0f, 20.0f},      {650.0f, 396.0f, 25.0f}, {-160.0f, 10.0f, 40.0f}, {3000.0f, 10.0f, 40.0f},
        {128.0f, 128.0f, 0.9f},   {300.0f, 250.0f, 0.0f},  {310.0f, 240.0f, -3.0f}, {330.0f, 200.0f, 130.0f},
        {127.9f, 255.9f, 1.0f},   {-0.5f, -0.5f, 3.0f},    {400.0f, 395.0f, 7.0f},  {520.0f, 300.0f, 5.5f},
        {640.0f, 100.0f, 60.0f},  {77.0f, 391.0f, 44.0f},
    };
    // 3000, 10 lies beyond the right edge: it marks nothing and announces nothing.
    for (const auto& d : digs) s.step([&](PixelTerrain& t) { t.destroy_circle(Vec2{d[0], d[1]}, d[2]); });

    s.step([](PixelTerrain& t) { t.create_circle(Vec2{150.3f, 120.8f}, 17, STONE); });
    s.step([](PixelTerrain& t) { t.create_circle(Vec2{2.0f, 390.0f}, 12, MOSS); });
    s.step([](PixelTerrain& t) { t.create_circle(Vec2{60.0f, 60.0f}, 0, STONE); });
    s.step([](PixelTerrain& t) { t.create_rectangle(Vec2{256.0f, 300.0f}, 300, 10, STONE); });
    s.step([](PixelTerrain& t) { t.create_rectangle(Vec2{640.0f, 5.0f}, 31, 17, MOSS); });
    s.step([](PixelTerrain& t) { t.create_triangle(Vec2{400.0f, 120.0f}, 40, 25, STONE); });
    s.step([](PixelTerrain& t) { t.create_triangle(Vec2{5.0f, 5.0f}, 21, 1, MOSS); });
    s.step([](PixelTerrain& t) { t.create_bridge(Vec2{500.0f, 20.0f}, 60, 4, STONE); });
    s.step([](PixelTerrain& t) { t.create_castle(Vec2{60.0f, 60.0f}, 40, 30, 3, STONE); });
    s.step([](PixelTerrain& t) { t.create_castle(Vec2{610.0f, 380.0f}, 80, 50, 5, MOSS); });
    s.step([&](PixelTerrain& t) { t.stamp_image(&stamp, Vec2{128.0f, 10.0f}); });
    s.step([&](PixelTerrain& t) { t.stamp_image(&stamp, Vec2{333.3f, 222.2f}, 0.5); });
    s.step([&](PixelTerrain& t) { t.stamp_image(&stamp, Vec2{640.0f, 390.0f}, 1.75); });
    s.step([&](PixelTerrain& t) { t.stamp_image_at(&stamp, Vec2i{500, 370}); });
    s.step([&](PixelTerrain& t) { t.stamp_image_at(&stamp, Vec2i{-10, -5}); });
    s.step([&](PixelTerrain& t) { t.erase_mask(&mask, Vec2i{120, 250}); });
    s.step([&](PixelTerrain& t) { t.erase_mask(&mask, Vec2i{630, -7}); });
    // Keys marked by a caller that wrote pixels itself join the next edit's
    // announcement in their place.
    s.step([](PixelTerrain& t) {
        t.add_dirty_chunk(Vec2i{4, 2});
        t.add_dirty_chunk(Vec2i{0, 0});
        t.destroy_circle(Vec2{260.0f, 250.0f}, 20.0);
    });
    s.step([](PixelTerrain& t) {
        t._mark_dirty_region(Vec2{300.0f, 300.0f}, 76.0);
        t._flush_dirty_chunks();
    });
    // Digs over what the builders made, after them.
    s.step([](PixelTerrain& t) { t.destroy_circle(Vec2{256.0f, 300.0f}, 12.0); });
    s.step([](PixelTerrain& t) { t.destroy_circle(Vec2{61.0f, 47.0f}, 9.0); });
}

TEST(TerrainEditScript, AnnouncementsAndPixelsArePinned) {
    struct Case {
        const char* name;
        PixelTerrain::InitOptions options;
        int64_t events, pixels;
    };
    PixelTerrain::InitOptions classic;
    PixelTerrain::InitOptions no_rim;
    no_rim.rim_w = 0;
    PixelTerrain::InitOptions wide;
    wide.rim_w = 9;
    wide.upper_color = ColorF{0.9f, 0.1f, 0.3f, 0.5f};
    wide.lower_color = ColorF{0.0f, 0.0f, 0.0f, 0.0f};
    const Case cases[] = {
        {"classic rim", classic, -4674365216172443463, 6019766972150980920},
        {"no rim", no_rim, -1716417960947962385, -6809340219884135738},
        {"wide rim of odd colours", wide, -8831331144117867649, 325112568995537804},
    };
    for (const Case& c : cases) {
        Script s(c.options);
        run_script(s);
        EXPECT_EQ(s.count, 38) << c.name;
        const int64_t events = s.events.finish(), pixels = s.pixels.finish();
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(pixels, c.pixels) << c.name;
    }
}

}  // namespace
}  // namespace qel
