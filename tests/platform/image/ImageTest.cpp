/*
 * Exercises Image on small pictures: construction, pixel access, fills, copies, blending, flips,
 * bounds and sub-images. Copies start from numbered, whose pixels encode their own position, and
 * are compared with naive_blit, a slow loop that clips by testing both ends of every pixel.
 * Rectangles that hang over an edge, or reach past the int range, must be cut to the part that
 * exists, with the rest of the target left as it was. Tests that expect a refusal also count the
 * warnings through LogCapture.
 */
#include "platform/image/Image.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace qel {

namespace {

constexpr Color8 RED{255, 0, 0, 255};
constexpr Color8 GREEN{0, 255, 0, 255};
constexpr Color8 BLUE{0, 0, 255, 255};
// Equals both the content of a newly sized picture and what get_pixel returns outside the bounds.
constexpr Color8 CLEAR{0, 0, 0, 0};

// A picture whose every pixel is distinct, to catch misplaced copies.
Image numbered(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Red and green carry the coordinates, so pixels stay distinct while neither side
            // exceeds 256. Pixel (3, 2) becomes {3, 2, 35, 255}.
            img.set_pixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x + 16 * y), 255});
        }
    }
    return img;
}

// The reference for a clipped copy: pixel by pixel.
void naive_blit(Image& dst, const Image& src, RectI r, int dx, int dy) {
    // dst and src may be the same picture. Without this copy the loop would read pixels it had
    // already overwritten.
    const Image from = src;
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            // The loop visits r.w * r.h positions and adds in int, so this reference suits small
            // rectangles only.
            if (from.in_bounds(r.x + x, r.y + y) && dst.in_bounds(dx + x, dy + y)) {
                dst.set_pixel(dx + x, dy + y, from.get_pixel(r.x + x, r.y + y));
            }
        }
    }
}

}  // namespace

TEST(Image, ConstructionSizes) {
    struct Case {
        int w, h;
        bool empty;
    };
    // 65536 * 65536 is 2^32, which does not fit a 32-bit int; a size check done in int could take
    // it for a small picture.
    const Case cases[] = {{3, 2, false}, {1, 1, false}, {0, 5, true}, {5, 0, true}, {-1, 4, true}, {65536, 65536, true}};
    // Opened before the loop, so the count after it covers the whole table.
    LogCapture capture;
    for (const Case& c : cases) {
        Image img(c.w, c.h);
        EXPECT_EQ(img.empty(), c.empty) << c.w << "x" << c.h;
        if (!c.empty) {
            // The cast comes first so that the product is formed in size_t. A 3x2 picture takes 24
            // bytes.
            EXPECT_EQ(img.byte_size(), static_cast<size_t>(c.w) * c.h * 4);
            EXPECT_EQ(img.get_pixel(c.w - 1, c.h - 1), CLEAR);
        } else {
            // A refused size leaves no trace of the request: {5, 0} must report width 0, not 5.
            EXPECT_EQ(img.width(), 0);
            EXPECT_EQ(img.byte_size(), 0u);
        }
    }
    EXPECT_EQ(capture.count(LogLevel::WARN), 1u);  // only the oversized one is worth a line
}

TEST(Image, PixelAccessIsRowMajorRgbaAndSafeOutside) {
    Image img(3, 2);
    img.set_pixel(2, 1, {1, 2, 3, 4});
    // Row 1 of width 3, column 2, four bytes per pixel: offset 20, the last pixel of the 24 bytes.
    const uint8_t* p = img.data() + (1 * 3 + 2) * 4;
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(p[3], 4);
    for (auto [x, y] : {std::pair{-1, 0}, std::pair{3, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        EXPECT_FALSE(img.in_bounds(x, y));
        // Without a bounds check, (3, 0) would have index 3 in row-major order and so overwrite
        // pixel (0, 1). The comparison with untouched would reveal it.
        img.set_pixel(x, y, RED);
        EXPECT_EQ(img.get_pixel(x, y), CLEAR);
    }
    Image untouched(3, 2);
    untouched.set_pixel(2, 1, {1, 2, 3, 4});
    EXPECT_EQ(img, untouched);

    LogCapture capture;
    // A 2x2 picture needs 16 bytes, so this buffer is one short.
    EXPECT_TRUE(Image::from_rgba(2, 2, std::vector<uint8_t>(15)).empty());
    EXPECT_EQ(capture.count(LogLevel::WARN), 1u);
    // The parentheses around the braced value keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(Image::from_rgba(1, 1, {9, 8, 7, 6}).get_pixel(0, 0), (Color8{9, 8, 7, 6}));
}

TEST(Image, FillRectIsClipped) {
    Image img(4, 3, BLUE);
    // The left edge is cut without moving the right one: -2 + 4 = 2, so columns 0 and 1 remain.
    // The bottom, 1 + 5 = 6, is cut to 3.
    img.fill_rect({-2, 1, 4, 5}, RED);  // covers columns 0..1, rows 1..2
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(img.get_pixel(x, y), (x < 2 && y >= 1) ? RED : BLUE) << x << "," << y;
        }
    }
    img.fill_rect({10, 10, 3, 3}, GREEN);
    img.fill_rect({0, 0, 0, 3}, GREEN);
    EXPECT_EQ(img.get_pixel(3, 0), BLUE);
}

TEST(Image, BlitRectClipsSourceAndDestination) {
    const Image src = numbered(6, 5);
    struct Case {
        RectI r;
        int dx, dy;
    };
    // Cutting one side has to shift the other by the same amount. In the second case source pixel
    // (0, 0) lands at (2, 1); in the third, source pixel (3, 2) lands at (0, 0). In the fourth the
    // source offers 4x3 pixels and the destination has room for 3x3.
    const Case cases[] = {
        {{1, 1, 3, 2}, 2, 2},     // inside
        {{-2, -1, 4, 4}, 0, 0},   // source rect starts outside the source
        {{0, 0, 6, 5}, -3, -2},   // destination starts outside
        {{2, 2, 10, 10}, 4, 3},   // runs past both
        {{0, 0, 6, 5}, 8, 0},     // entirely outside the destination
        {{7, 0, 2, 2}, 0, 0},     // entirely outside the source
    };
    for (const Case& c : cases) {
        // The source holds no pure green pixel, so both a missed copy and a stray one stand out
        // against this background.
        Image got(7, 6, GREEN), want(7, 6, GREEN);
        got.blit_rect(src, c.r, c.dx, c.dy);
        naive_blit(want, src, c.r, c.dx, c.dy);
        EXPECT_EQ(got, want) << c.r.x << "," << c.r.y << " -> " << c.dx << "," << c.dy;
    }
}

// Positions from map data or peers may lie anywhere in the int range: the
// far edge of such a rectangle must clip, not wrap round to a small value.
TEST(Image, RectanglesReachingPastTheIntRangeClip) {
    constexpr int BIG = std::numeric_limits<int>::max();
    const Image src = numbered(6, 5);
    struct Case {
        const char* what;
        RectI r;
        int dx, dy;
        RectI same_as;  // the plain blit that must give the same picture
        int sx, sy;
    };
    const Case cases[] = {
        {"source reaching past the range", {1, 1, BIG, BIG}, 0, 0, {1, 1, 5, 4}, 0, 0},
        {"destination near the range end", {0, 0, 6, 5}, BIG - 1, BIG - 1, {}, 0, 0},
        {"destination far left of the picture", {0, 0, 6, 5}, std::numeric_limits<int>::min() + 1, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        Image got(7, 6, GREEN), want(7, 6, GREEN);
        got.blit_rect(src, c.r, c.dx, c.dy);
        // An empty same_as leaves want plain green, meaning that the blit must draw nothing.
        if (!c.same_as.empty()) want.blit_rect(src, c.same_as, c.sx, c.sy);
        EXPECT_EQ(got, want) << c.what;
    }

    Image img(4, 3, BLUE);
    // The far edge, BIG + 9, does not fit in int. If it wrapped to a negative number, the clipping
    // could go wrong.
    img.fill_rect({BIG - 1, 0, 10, 10}, RED);
    img.fill_rect({2, 1, BIG, BIG}, RED);  // covers columns 2..3, rows 1..2
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(img.get_pixel(x, y), (x >= 2 && y >= 1) ? RED : BLUE) << x << "," << y;
    EXPECT_FALSE((RectI{BIG - 1, 0, 10, 10}).contains(0, 0));
    // BIG is one column past the left edge and so within the ten columns, even though x + w
    // overflows.
    EXPECT_TRUE((RectI{BIG - 1, 0, 10, 10}).contains(BIG, 5));
}

TEST(Image, BlitRectWithinOnePictureHandlesOverlap) {
    // The shifts need different copy orders: moving down must not overwrite rows still to be read,
    // and neither must moving up. {2, 0} overlaps within a row. The last two also run over the
    // right and top edges, so overlap and clipping combine.
    for (auto [dx, dy] : {std::pair{1, 1}, std::pair{-1, -1}, std::pair{2, 0}, std::pair{0, -2}}) {
        Image got = numbered(6, 5);
        Image want = got;
        got.blit_rect(got, {1, 1, 4, 3}, 1 + dx, 1 + dy);
        naive_blit(want, want, {1, 1, 4, 3}, 1 + dx, 1 + dy);  // copies the source first
        EXPECT_EQ(got, want) << dx << "," << dy;
    }
}

TEST(Image, MaskedBlitCopiesOnlyWhereTheMaskHasAlpha) {
    const Image src = numbered(3, 3);
    Image mask(3, 3);
    // An alpha of 1 is enough, and the pixel is then copied whole, not blended by that alpha.
    mask.set_pixel(0, 0, {0, 0, 0, 1});
    mask.set_pixel(2, 1, {255, 255, 255, 255});
    mask.set_pixel(1, 1, {255, 255, 255, 0});  // colour without alpha: not copied
    Image dst(4, 4, BLUE);
    dst.blit_rect_mask(src, mask, {0, 0, 3, 3}, 1, 1);
    EXPECT_EQ(dst.get_pixel(1, 1), src.get_pixel(0, 0));
    EXPECT_EQ(dst.get_pixel(3, 2), src.get_pixel(2, 1));
    EXPECT_EQ(dst.get_pixel(2, 2), BLUE);
    EXPECT_EQ(dst.get_pixel(0, 0), BLUE);

    LogCapture capture;
    Image before = dst;
    // The mask is one column narrower than the source, so the whole blit is refused, including the
    // columns the mask does cover.
    dst.blit_rect_mask(src, Image(2, 3, RED), {0, 0, 3, 3}, 0, 0);
    EXPECT_EQ(dst, before);
    EXPECT_EQ(capture.count(LogLevel::WARN), 1u);
}

TEST(Image, BlendRectIsSourceOverInIntegers) {
    struct Case {
        Color8 src, dst, want;
    };
    // Result alpha is sa + da * (255 - sa) / 255, and colour is divided by it again. For alpha 51
    // over 204 that gives 51 + 163.2 = 214.2, stored as 214, and green 255 * 51 / 214.2 = 60.7,
    // stored as 61. Over a clear pixel the same division keeps red at 255 instead of darkening it
    // to 128.
    const Case cases[] = {
        {RED, BLUE, RED},                                           // opaque replaces
        {{10, 20, 30, 0}, BLUE, BLUE},                              // transparent leaves
        {{255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},   // half over opaque
        {{255, 0, 0, 128}, CLEAR, {255, 0, 0, 128}},                // over nothing keeps colour
        {{0, 255, 0, 51}, {0, 0, 0, 204}, {0, 61, 0, 214}},         // both translucent
        {{200, 100, 50, 1}, {1, 2, 3, 1}, {101, 51, 27, 2}},        // tiny alphas
    };
    for (const Case& c : cases) {
        Image src(1, 1, c.src), dst(1, 1, c.dst);
        dst.blend_rect(src, {0, 0, 1, 1}, 0, 0);
        const Color8 got = dst.get_pixel(0, 0);
        EXPECT_EQ(got, c.want) << int(got.r) << " " << int(got.g) << " " << int(got.b) << " " << int(got.a);
    }
    // Clipping follows blit_rect.
    Image dst(2, 2, BLUE);
    dst.blend_rect(Image(3, 3, RED), {0, 0, 3, 3}, 1, 1);
    EXPECT_EQ(dst.get_pixel(1, 1), RED);
    EXPECT_EQ(dst.get_pixel(0, 1), BLUE);
}

TEST(Image, FlipsMirrorRowsAndColumns) {
    const Image src = numbered(3, 2);
    Image fx = src, fy = src;
    // With three columns the middle one maps to itself, while the two rows simply swap.
    fx.flip_x();
    fy.flip_y();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(fx.get_pixel(x, y), src.get_pixel(2 - x, y));
            EXPECT_EQ(fy.get_pixel(x, y), src.get_pixel(x, 1 - y));
        }
    }
    fx.flip_x();
    EXPECT_EQ(fx, src);
}

TEST(Image, UsedRectBoundsNonTransparentPixels) {
    Image img(8, 6);
    EXPECT_EQ(img.get_used_rect(), (RectI{0, 0, 0, 0}));
    img.set_pixel(2, 4, {0, 0, 0, 1});
    EXPECT_EQ(img.get_used_rect(), (RectI{2, 4, 1, 1}));
    img.set_pixel(6, 1, {9, 9, 9, 255});
    img.set_pixel(0, 5, {255, 255, 255, 0});  // colour without alpha does not count
    // Columns 2..6 and rows 1..4 hold alpha. Counting the clear pixel at (0, 5) would give {0, 1,
    // 7, 5} instead.
    EXPECT_EQ(img.get_used_rect(), (RectI{2, 1, 5, 4}));
    EXPECT_EQ(Image().get_used_rect(), (RectI{}));
}

TEST(Image, SubImageIsClipped) {
    const Image src = numbered(5, 4);
    // Of the 4x4 asked for, only columns 3..4 and rows 2..3 exist in the 5x4 source.
    const Image part = src.sub_image({3, 2, 4, 4});
    ASSERT_EQ(part.width(), 2);
    ASSERT_EQ(part.height(), 2);
    EXPECT_EQ(part.get_pixel(0, 0), src.get_pixel(3, 2));
    EXPECT_EQ(part.get_pixel(1, 1), src.get_pixel(4, 3));
    EXPECT_TRUE(src.sub_image({5, 0, 2, 2}).empty());
    EXPECT_EQ(src.sub_image(src.rect()), src);
}

}  // namespace qel
