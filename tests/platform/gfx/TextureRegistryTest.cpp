/*
 * Checks the registry that keeps texture pixels on the CPU side and records which regions changed.
 * Creation and updates validate sizes before touching pixels, and each refusal logs one warning.
 * Accepted changes gather as dirty rectangles until take_dirty hands them over and clears them;
 * released handles are handed over once in the same way. Since a new texture starts out wholly
 * dirty, tests that look at later changes drain that first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"

namespace qel {
namespace {

// Four bytes per pixel, all set to v. Widening w first makes the whole product size_t arithmetic
// instead of int.
std::vector<std::uint8_t> filled(int w, int h, std::uint8_t v) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, v);
}

TEST(TextureRegistry, CreatesOnlyFromMatchingBuffersOfBoundedSize) {
    TextureRegistry reg;
    LogCapture log;
    const auto px = filled(4, 2, 9);
    // 4 * 2 * 4 = 32 bytes are needed, so 31 must be refused.
    EXPECT_FALSE(reg.create(4, 2, px.data(), px.size() - 1).valid());
    EXPECT_FALSE(reg.create(4, 2, nullptr, px.size()).valid());
    EXPECT_FALSE(reg.create_blank(0, 5).valid());
    EXPECT_FALSE(reg.create_blank(TextureRegistry::MAX_SIDE + 1, 1).valid());
    EXPECT_EQ(log.count(LogLevel::WARN), 4u);
    // A refused creation leaves no entry behind.
    EXPECT_EQ(reg.count(), 0u);

    const TextureHandle t = reg.create(4, 2, px.data(), px.size());
    ASSERT_TRUE(t.valid());
    EXPECT_EQ(reg.width(t), 4);
    EXPECT_EQ(reg.height(t), 2);
    EXPECT_EQ(reg.pixels(t)->data()[0], 9);
}

TEST(TextureRegistry, RegionUpdatesMustLieInsideAndMatchTheirBuffer) {
    TextureRegistry reg;
    const TextureHandle t = reg.create_blank(16, 8);
    reg.take_dirty(t);
    struct Case {
        RectI region;
        bool ok;
    };
    // The second case ends exactly at the edge, 12 + 4 = 16; the third reaches 17 and is refused.
    // An empty region is refused too.
    const Case cases[] = {
        {{0, 0, 16, 8}, true},
        {{12, 4, 4, 4}, true},
        {{13, 4, 4, 4}, false},
        {{-1, 0, 2, 2}, false},
        {{0, 0, 0, 2}, false},
        {{INT_MAX - 1, 0, 4, 1}, false},  // x + w would overflow
        {{2, 0, INT_MAX, 1}, false},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so the warning count starts from zero every time.
        LogCapture log;
        // Refused regions may be empty, negative or huge, so their own size can't be used to
        // allocate; they get a single 4-byte pixel instead.
        const auto px = filled(c.ok ? c.region.w : 1, c.ok ? c.region.h : 1, 200);
        const std::size_t bytes = c.ok ? px.size() : static_cast<std::size_t>(4);
        EXPECT_EQ(reg.update_region(t, c.region, px.data(), bytes), c.ok) << c.region.x << "," << c.region.w;
        EXPECT_EQ(log.count(LogLevel::WARN), c.ok ? 0u : 1u);
    }
    // A buffer of the wrong length is refused even for a good region.
    const auto small = filled(2, 2, 1);
    // 3 by 2 pixels need 24 bytes and the buffer holds 16.
    EXPECT_FALSE(reg.update_region(t, RectI{0, 0, 3, 2}, small.data(), small.size()));
    EXPECT_FALSE(reg.update_region(TextureHandle{999}, RectI{0, 0, 2, 2}, small.data(), small.size()));

    const Image* img = reg.pixels(t);
    // Red byte of pixel (12, 4), the first one of the region that touches the bottom right corner.
    EXPECT_EQ(img->data()[(4 * 16 + 12) * 4], 200);
}

// Rows taken from a larger picture: only the region's columns are read, and
// the buffer must reach the last row's end.
TEST(TextureRegistry, RegionUpdatesFromRowsOfALargerPicture) {
    TextureRegistry reg;
    const TextureHandle t = reg.create_blank(8, 8);
    // Drops the whole-texture region left by creation, so the check on take_dirty below sees the
    // update alone.
    reg.take_dirty(t);
    Image picture(20, 10);
    // Each pixel stores its own column and row in red and green, so a copied pixel tells where it
    // came from.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) picture.set_pixel(x, y, Color8{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
    const size_t stride = 20 * 4;
    const size_t offset = (3 * 20 + 5) * 4;  // the picture's pixel (5, 3)
    const uint8_t* src = picture.data() + offset;
    const size_t left = picture.byte_size() - offset;
    EXPECT_TRUE(reg.update_region(t, RectI{1, 2, 4, 3}, src, left, stride));
    EXPECT_EQ(reg.pixels(t)->get_pixel(1, 2), (Color8{5, 3, 7, 255}));
    // Three columns and two rows into the region, so it comes from picture pixel (5 + 3, 3 + 2).
    // The next check, one column further right, must still be blank.
    EXPECT_EQ(reg.pixels(t)->get_pixel(4, 4), (Color8{8, 5, 7, 255}));
    EXPECT_EQ(reg.pixels(t)->get_pixel(5, 4), (Color8{0, 0, 0, 0}));
    EXPECT_EQ(reg.take_dirty(t), (std::vector<RectI>{{1, 2, 4, 3}}));

    LogCapture log;
    // The last row needs only its own pixels, not a full stride: 2 * 80 + 4 * 4 = 176 bytes. 175
    // is refused and 176 accepted.
    EXPECT_FALSE(reg.update_region(t, RectI{0, 0, 4, 3}, src, 2 * stride + 4 * 4 - 1, stride)) << "one byte short";
    EXPECT_TRUE(reg.update_region(t, RectI{0, 0, 4, 3}, src, 2 * stride + 4 * 4, stride));
    // A stride of 12 bytes is shorter than the 16-byte row.
    EXPECT_FALSE(reg.update_region(t, RectI{0, 0, 4, 3}, src, left, 4 * 4 - 4)) << "rows overlap";
    EXPECT_FALSE(reg.update_region(t, RectI{6, 0, 4, 3}, src, left, stride)) << "outside the texture";
    EXPECT_FALSE(reg.update_region(t, RectI{0, 0, 4, 3}, nullptr, left, stride));
    EXPECT_EQ(log.count(LogLevel::WARN), 4u);
}

TEST(TextureRegistry, DirtyRegionsMergeCoverAndCollapse) {
    TextureRegistry reg;
    const TextureHandle a = reg.create_blank(512, 512);
    const TextureHandle b = reg.create_blank(8, 8);
    // New textures are dirty without any update, and are listed in creation order.
    EXPECT_EQ(reg.dirty_textures(), (std::vector<TextureHandle>{a, b}));
    EXPECT_EQ(reg.take_dirty(a), (std::vector<RectI>{{0, 0, 512, 512}}));
    reg.take_dirty(b);
    EXPECT_TRUE(reg.dirty_textures().empty());

    const auto tile = filled(128, 128, 5);
    const auto small = filled(8, 8, 5);
    reg.update_region(a, RectI{128, 0, 8, 8}, small.data(), small.size());
    reg.update_region(a, RectI{128, 0, 128, 128}, tile.data(), tile.size());  // covers the first
    reg.update_region(a, RectI{130, 2, 8, 8}, small.data(), small.size());    // inside: nothing new
    reg.update_region(a, RectI{0, 256, 8, 8}, small.data(), small.size());
    EXPECT_EQ(reg.dirty_textures(), (std::vector<TextureHandle>{a}));
    EXPECT_EQ(reg.take_dirty(a), (std::vector<RectI>{{128, 0, 128, 128}, {0, 256, 8, 8}}));
    EXPECT_TRUE(reg.take_dirty(a).empty());

    const auto px = filled(1, 1, 1);
    // Runs one update past the limit of 256, in single pixels along row 10. The list must then
    // shrink to one bounding rectangle, x 0 to 256, which is 257 wide.
    for (int i = 0; i <= static_cast<int>(TextureRegistry::MAX_DIRTY_REGIONS); ++i)
        reg.update_region(a, RectI{i % 500, 10 + i / 500, 1, 1}, px.data(), px.size());
    EXPECT_EQ(reg.take_dirty(a), (std::vector<RectI>{{0, 10, 257, 1}}));
}

TEST(TextureRegistry, ReleasedHandlesStayInvalidAndAreReportedOnce) {
    TextureRegistry reg;
    const TextureHandle a = reg.create_blank(2, 2);
    EXPECT_TRUE(reg.release(a));
    EXPECT_FALSE(reg.release(a));
    EXPECT_FALSE(reg.is_valid(a));
    // Queries on a dead handle give null or 0 instead of failing.
    EXPECT_EQ(reg.pixels(a), nullptr);
    EXPECT_EQ(reg.width(a), 0);
    const TextureHandle b = reg.create_blank(2, 2);
    EXPECT_NE(a, b);  // ids are never reused
    // The second, failed release must not add the handle again.
    EXPECT_EQ(reg.take_released(), (std::vector<TextureHandle>{a}));
    EXPECT_TRUE(reg.take_released().empty());

    EXPECT_TRUE(reg.replace(b, Image(4, 3)));
    EXPECT_EQ(reg.width(b), 4);
    // The 2x2 region from creation was never taken, yet only the new full size is reported: the
    // old one must not outlive the picture it described.
    EXPECT_EQ(reg.take_dirty(b), (std::vector<RectI>{{0, 0, 4, 3}}));
}

}  // namespace
}  // namespace qel
