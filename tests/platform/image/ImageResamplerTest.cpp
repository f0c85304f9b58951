/*
 * Compares Image::resized with expected pictures for nearest, bilinear and Lanczos scaling. Rows
 * built by row_of and read back by reds give cases that can be worked out by hand, while
 * reference_bilinear recomputes larger bilinear results pixel by pixel. hash_of pins the bilinear
 * bytes, so a change made to the filter and its reference alike still shows. The remaining tests
 * cover flat pictures, equal sizes, fine detail and sizes that cannot be made.
 */
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"

#include "platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace qel {

using test::pattern_image;

namespace {

// Puts the same value in all four channels, alpha included, so a filter that weighted colour by
// alpha would show: {0, 255} widened to 4 would then read 255 at its second pixel instead of 64.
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
    // The size goes in ahead of the bytes, so pictures with equal bytes but different shapes, such
    // as 2x3 and 3x2, feed the hash differently.
    h.begin_list().add_int(img.width()).add_int(img.height()).add_bytes(img.bytes()).end_list();
    return h.finish();
}

// The bilinear filter exactly as Image.h documents it, one pixel at a time.
Image reference_bilinear(const Image& src, int w, int h) {
    // Maps the centre of output pixel x to source position num / den, which is (x + 0.5) * s / d -
    // 0.5 in whole numbers. i0 and i1 are the two neighbours and f is the weight of i1 in 256ths.
    // With s = 2, d = 4, x = 1: num = 2 and den = 8, so i0 = 0 and f = (2 * 256 + 4) / 8 = 64.
    auto axis = [](int x, int s, int d, int& i0, int& i1, int64_t& f) {
        const int64_t num = (2 * int64_t{x} + 1) * s - d, den = 2 * int64_t{d};
        i0 = 0;
        f = 0;
        // A centre left of the first pixel's centre keeps i0 = 0 and f = 0; a negative num would
        // give a negative weight below.
        if (num > 0) {
            i0 = static_cast<int>(num / den);
            f = ((num % den) * 256 + den / 2) / den;
        }
        i0 = std::min(i0, s - 1);
        // The last pixel has no further neighbour, so it is blended with itself.
        i1 = std::min(i0 + 1, s - 1);
    };
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        int y0, y1;
        int64_t fy;
        axis(y, src.height(), h, y0, y1, fy);
        for (int x = 0; x < w; ++x) {
            int x0, x1;
            int64_t fx;
            axis(x, src.width(), w, x0, x1, fx);
            const Color8 p00 = src.get_pixel(x0, y0), p10 = src.get_pixel(x1, y0);
            const Color8 p01 = src.get_pixel(x0, y1), p11 = src.get_pixel(x1, y1);
            auto ch = [&](uint8_t Color8::*c) {
                const int64_t top = (p00.*c) * (256 - fx) + (p10.*c) * fx;
                const int64_t bottom = (p01.*c) * (256 - fx) + (p11.*c) * fx;
                // Each pair of weights sums to 256, so the total is scaled by 65536, and adding
                // 32768 rounds it to the nearest value.
                return static_cast<uint8_t>((top * (256 - fy) + bottom * fy + 32768) >> 16);
            };
            out.set_pixel(x, y, {ch(&Color8::r), ch(&Color8::g), ch(&Color8::b), ch(&Color8::a)});
        }
    }
    return out;
}

}  // namespace

TEST(ImageResampler, BilinearMatchesTheDocumentedFormula) {
    const Image src = pattern_image(23, 17);
    for (auto [w, h] : {std::pair{46, 34}, std::pair{11, 8}, std::pair{60, 5}, std::pair{7, 51}, std::pair{1, 1},
                        std::pair{24, 17}, std::pair{23, 100}, std::pair{3, 2}}) {
        EXPECT_EQ(src.resized(w, h, Interpolation::BILINEAR), reference_bilinear(src, w, h)) << w << "x" << h;
    }
}

TEST(ImageResampler, NearestPicksThePixelUnderEachCentre) {
    EXPECT_EQ(reds(row_of({10, 20}).resized(4, 1, Interpolation::NEAREST)), (std::vector<int>{10, 10, 20, 20}));
    // Output x reads source index floor((x + 0.5) * 4 / 2), which is 1 and then 3.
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
    // Alpha stays 0 in this picture, yet red must still blend, because the channels are filtered
    // independently.
    sq.set_pixel(1, 0, {255, 0, 0, 0});
    sq.set_pixel(0, 1, {255, 0, 0, 0});
    sq.set_pixel(1, 1, {255, 0, 0, 0});
    // The value expected at (1, 1) works out to (7311360 + 32768) >> 16 = 112.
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
            // Filter weights that do not add up to exactly one after rounding would shift the flat
            // colour, for example from 200 to 199.
            const Image r = flat.resized(w, h, f);
            ASSERT_EQ(r.width(), w);
            ASSERT_EQ(r.height(), h);
            EXPECT_EQ(r, Image(w, h, c)) << int(f) << " " << w << "x" << h;
        }
        // At equal size the centres coincide, so even colour under clear pixels has to come back
        // unchanged.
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
    // Allows a drop of up to 2 between neighbours, since Lanczos has negative lobes and can
    // overshoot near an edge.
    for (size_t i = 1; i < r.size(); ++i) EXPECT_GE(r[i], r[i - 1] - 2);
}

TEST(ImageResampler, BadSizesGiveAnEmptyPicture) {
    const Image src = pattern_image(4, 4);
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 2}}) {
        // A new capture for each size makes the count of one line apply to that size and not to
        // the running total.
        LogCapture capture;
        EXPECT_TRUE(src.resized(w, h, Interpolation::BILINEAR).empty());
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
    }
    LogCapture capture;
    EXPECT_TRUE(Image().resized(3, 3, Interpolation::NEAREST).empty());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

}  // namespace qel
