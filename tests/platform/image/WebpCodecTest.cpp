/*
 * Tests WebpCodec with lossless and lossy round trips, damaged input and size limits. Lossless
 * output must decode to identical bytes, while lossy output is held to a maximum error per
 * channel. Failed decodes must give an empty picture and one log line.
 */
#include "platform/image/WebpCodec.h"
#include "platform/log/Log.h"

#include "platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qel {

using test::pattern_image;

TEST(WebpCodec, LosslessRoundTripKeepsEveryByteEvenUnderClearPixels) {
    // The pattern has coloured pixels with alpha 0. WebP encoders may rewrite such hidden colour
    // to save space, which would break the equality below.
    const Image src = pattern_image(41, 29);
    for (int effort : {0, 50, 100}) {
        const std::vector<uint8_t> bytes = WebpCodec::encode_lossless(src, effort);
        ASSERT_TRUE(WebpCodec::is_webp(bytes));
        EXPECT_EQ(WebpCodec::decode(bytes), src) << effort;
    }
    // The plain encode call must be lossless too.
    EXPECT_EQ(WebpCodec::decode(WebpCodec::encode(src)), src);
}

TEST(WebpCodec, LossyRoundTripIsClose) {
    Image src(32, 32);
    for (int y = 0; y < 32; ++y) {
        // A smooth gradient compresses with little error, and 31 * 8 = 248 still fits a byte.
        for (int x = 0; x < 32; ++x) src.set_pixel(x, y, {static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 8), 100, 255});
    }
    const Image got = WebpCodec::decode(WebpCodec::encode_lossy(src, 95.0f));
    ASSERT_EQ(got.width(), 32);
    ASSERT_EQ(got.height(), 32);
    int worst = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Color8 a = src.get_pixel(x, y), b = got.get_pixel(x, y);
            // uint8_t operands are promoted to int, so a difference may go negative before abs.
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            EXPECT_EQ(b.a, 255);
        }
    }
    EXPECT_LT(worst, 24);
}

TEST(WebpCodec, BadInputGivesAnEmptyPictureAndOneLine) {
    const std::vector<uint8_t> good = WebpCodec::encode(pattern_image(64, 48));
    // The opening bytes name a WebP container, but the filler after them holds no valid chunk, so
    // the failure has to come from deeper than the signature.
    std::vector<uint8_t> riff_garbage = {'R', 'I', 'F', 'F', 0x20, 0, 0, 0, 'W', 'E', 'B', 'P'};
    riff_garbage.resize(64, 0xcd);
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"garbage", std::vector<uint8_t>(100, 0x11)},
        {"riff header only", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"cut in the data", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"riff with garbage", riff_garbage},
    };
    for (const auto& [name, bytes] : cases) {
        LogCapture capture;
        EXPECT_TRUE(WebpCodec::decode(bytes).empty()) << name;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << name;
    }
}

TEST(WebpCodec, RefusesPicturesOverTheLimits) {
    const std::vector<uint8_t> bytes = WebpCodec::encode(pattern_image(64, 48));
    // Each set of limits is one too small in a single respect: 63 columns, 47 rows or 3071 pixels
    // for a 64x48 picture.
    for (const ImageLimits& limits : {ImageLimits{63, 100, 1 << 20}, ImageLimits{100, 47, 1 << 20},
                                      ImageLimits{100, 100, 64 * 48 - 1}}) {
        LogCapture capture;
        EXPECT_TRUE(WebpCodec::decode(bytes, limits).empty());
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
        EXPECT_TRUE(capture.contains("refused"));
    }
    // The limits are inclusive, so a picture that meets all three exactly still decodes.
    EXPECT_EQ(WebpCodec::decode(bytes, {64, 48, 64 * 48}).height(), 48);
}

}  // namespace qel
