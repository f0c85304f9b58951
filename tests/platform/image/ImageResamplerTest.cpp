#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"

#include "platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qel {

using test::pattern_image;

namespace {

Image row_of(std::initializer_list<uint8_t> values) {
    Image img(static_cast<int>(values.size()), 1);
    int x = 0;
    for (uint8_t v : values) img.set_pixel(x++, 0, {v, v, v, v});
    return img;
}

std::vector<int> reds(const Image& img, int y = 0) {
    std::vector<int> out;
    for (int x = 0; x < img.width(); ++x) out.push_back(img.get_pixel(x, y).r);
    return out;
}

int64_t hash_of(const Image& img) {
    DetHasher h;
    h.begin_list().add_int(img.width()).add_int(img.height()).add_bytes(img.bytes()).end_list();
    return h.finish();
}

}  // namespace

TEST(ImageResampler, NearestPicksThePixelUnderEachCentre) {
    EXPECT_EQ(reds(row_of({10, 20}).resized(4, 1, Interpolation::NEAREST)), (std::vector<int>{10, 10, 20, 20}));
    EXPECT_EQ(reds(row_of({10, 20, 30, 40}).resized(2, 1, Interpolation::NEAREST)), (std::vector<int>{20, 40}));
    EXPECT_EQ(reds(row_of({10, 20, 30}).resized(2, 1, Interpolation::NEAREST)), (std::vector<int>{10, 30}));
}

TEST(ImageResampler, BilinearFollowsTheDocumentedArithmetic) {
    // Up: centres at -0.25 (clamped), 0.25, 0.75, 1.25 (clamped to the last pixel).
    EXPECT_EQ(reds(row_of({0, 255}).resized(4, 1, Interpolation::BILINEAR)), (std::vector<int>{0, 64, 191, 255}));
    // Down by two: each output is the rounded mean of a pair (half rounds up).
    EXPECT_EQ(reds(row_of({0, 255, 10, 20}).resized(2, 1, Interpolation::BILINEAR)), (std::vector<int>{128, 15}));
    // Both axes: a 2x2 corner picture to 4x4, checked at its middle.
    Image sq(2, 2);
    sq.set_pixel(1, 0, {255, 0, 0, 0});
    sq.set_pixel(0, 1, {255, 0, 0, 0});
    sq.set_pixel(1, 1, {255, 0, 0, 0});
    const Image up = sq.resized(4, 4, Interpolation::BILINEAR);
    // Weights 192/64 on each axis: (0*192*192 + 255*(64*192*2 + 64*64)) / 65536.
    EXPECT_EQ(up.get_pixel(1, 1).r, (255 * (64 * 192 * 2 + 64 * 64) + 32768) >> 16);
    EXPECT_EQ(up.get_pixel(3, 3).r, 255);
    EXPECT_EQ(up.get_pixel(0, 0).r, 0);
}

TEST(ImageResampler, BilinearOutputIsPinned) {
    // The simulation stamps with this filter: its bytes must never change.
    const Image src = pattern_image(97, 61);
    EXPECT_EQ(hash_of(src.resized(150, 40, Interpolation::BILINEAR)), -6730875631057242160LL);
    EXPECT_EQ(hash_of(src.resized(31, 77, Interpolation::BILINEAR)), 8586899155958196605LL);
    EXPECT_EQ(hash_of(src.resized(1, 1, Interpolation::BILINEAR)), 5200592463415910375LL);
}

TEST(ImageResampler, EveryFilterKeepsFlatPicturesFlatAndSameSizeExact) {
    const Color8 c{200, 17, 90, 254};
    const Image flat(13, 7, c);
    const Image pat = pattern_image(13, 7);
    for (Interpolation f : {Interpolation::NEAREST, Interpolation::BILINEAR, Interpolation::LANCZOS}) {
        for (auto [w, h] : {std::pair{40, 3}, std::pair{5, 19}, std::pair{1, 1}, std::pair{13, 8}}) {
            const Image r = flat.resized(w, h, f);
            ASSERT_EQ(r.width(), w);
            ASSERT_EQ(r.height(), h);
            EXPECT_EQ(r, Image(w, h, c)) << int(f) << " " << w << "x" << h;
        }
        EXPECT_EQ(pat.resized(13, 7, f), pat);
    }
}

TEST(ImageResampler, LanczosAveragesFineDetailWhenShrinking) {
    // A one-pixel checkerboard shrunk four times must come out grey, not
    // aliased into stripes: the kernel widens with the scale.
    Image checker(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t v = ((x + y) & 1) ? 255 : 0;
            checker.set_pixel(x, y, {v, v, v, 255});
        }
    }
    const Image small = checker.resized(16, 16, Interpolation::LANCZOS);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) EXPECT_NEAR(small.get_pixel(x, y).r, 127.5, 3.0) << x << "," << y;
    }
    // Enlarging a ramp keeps its ends and order (up to the filter's small ripple).
    const Image ramp = row_of({0, 60, 120, 180, 240}).resized(20, 1, Interpolation::LANCZOS);
    const std::vector<int> r = reds(ramp);
    EXPECT_LE(r.front(), 8);
    EXPECT_GE(r.back(), 232);
    for (size_t i = 1; i < r.size(); ++i) EXPECT_GE(r[i], r[i - 1] - 2);
}

TEST(ImageResampler, BadSizesGiveAnEmptyPicture) {
    const Image src = pattern_image(4, 4);
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 2}}) {
        LogCapture capture;
        EXPECT_TRUE(src.resized(w, h, Interpolation::BILINEAR).empty());
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
    }
    LogCapture capture;
    EXPECT_TRUE(Image().resized(3, 3, Interpolation::NEAREST).empty());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

}  // namespace qel
