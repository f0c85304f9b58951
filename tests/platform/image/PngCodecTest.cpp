/*
 * Runs PngCodec over round trips, stored fixture files, damaged input and size limits. Good bytes
 * come from encoding pattern_image or from read_file, and the bad ones are made by cutting or
 * altering them. with_declared_size edits just the header, so limits can be tested without a large
 * file. A failed decode must return an empty picture and log exactly one line, whose wording tells
 * a foreign file, a broken one and an oversized one apart.
 */
#include "platform/image/PngCodec.h"
#include "platform/log/Log.h"

#include "platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace qel {

using test::fixture;
using test::pattern_image;
using test::read_file;

namespace {

// Rewrites the IHDR size of a PNG, with a valid CRC, so that only the
// declared size is wrong.
std::vector<uint8_t> with_declared_size(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
    // Writes big-endian, as PNG stores its integers: 48 becomes 0, 0, 0, 0x30.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    // Width starts at byte 16, after the 8-byte signature, the 4-byte chunk length and the 4-byte
    // type; height follows at 20.
    put32(16, w);
    put32(20, h);
    // The checksum must be redone after both sizes are written; otherwise the decoder could reject
    // the file for its CRC and the declared size would go untested.
    const uLong crc = crc32(0, png.data() + 12, 17);  // "IHDR" and its 13 bytes
    put32(29, static_cast<uint32_t>(crc));
    return png;
}

}  // namespace

TEST(PngCodec, RoundTripKeepsEveryByte) {
    // The level may change the encoded bytes but not the decoded picture.
    for (int level : {0, 6, 9}) {
        const Image src = pattern_image(37, 23);
        const std::vector<uint8_t> bytes = PngCodec::encode(src, level);
        ASSERT_TRUE(PngCodec::is_png(bytes));
        EXPECT_EQ(PngCodec::decode(bytes), src) << level;
    }
}

TEST(PngCodec, ExpandsEveryColourTypeToRgba) {
    struct Case {
        const char* file;
        int w, h;
        std::vector<Color8> pixels;  // row-major
    };
    // Transparent entries keep their colour: the first palette pixel stays {255, 0, 0} and the
    // keyed one {1, 2, 3}, both with alpha 0. Grey is repeated in red, green and blue, and one-bit
    // grey spans the full 0 to 255.
    const Case cases[] = {
        {"gray1_3x2.png", 3, 2,
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255},
          {0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}},
        {"palette_trns_2x2.png", 2, 2, {{255, 0, 0, 0}, {0, 255, 0, 255}, {0, 0, 255, 128}, {0, 255, 0, 255}}},
        {"rgb16_2x1.png", 2, 1, {{0x12, 0x56, 0x9a, 255}, {0xff, 0x00, 0x80, 255}}},
        {"graya8_2x1.png", 2, 1, {{10, 10, 10, 20}, {200, 200, 200, 255}}},
        {"rgb8_key_2x1.png", 2, 1, {{1, 2, 3, 0}, {4, 5, 6, 255}}},
    };
    for (const Case& c : cases) {
        // read_file returns no bytes for a missing fixture, which then shows up as a failed size
        // assertion, before the pixel loop runs.
        const Image img = PngCodec::decode(read_file(fixture(c.file)));
        ASSERT_EQ(img.width(), c.w) << c.file;
        ASSERT_EQ(img.height(), c.h) << c.file;
        for (int i = 0; i < c.w * c.h; ++i) {
            EXPECT_EQ(img.get_pixel(i % c.w, i / c.w), c.pixels[static_cast<size_t>(i)]) << c.file << " pixel " << i;
        }
    }
}

TEST(PngCodec, UndoesInterlacing) {
    // Adam7 starts its second pass at column 4 and its third at row 4, so 5x5 is the smallest
    // square with pixels in all seven passes. Colour follows position, for example {200, 150, 7,
    // 255} at (4, 3), so a pixel put in the wrong place shows.
    const Image img = PngCodec::decode(read_file(fixture("rgba_adam7_5x5.png")));
    ASSERT_EQ(img.width(), 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(img.get_pixel(x, y),
                      (Color8{static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 50), static_cast<uint8_t>(x + y), 255}));
        }
    }
}

TEST(PngCodec, BadInputGivesAnEmptyPictureAndOneLine) {
    const std::vector<uint8_t> good = PngCodec::encode(pattern_image(64, 48));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expect_in_line;
    };
    std::vector<uint8_t> corrupt = good;
    corrupt[good.size() / 2] ^= 0x5a;  // inside the compressed data
    std::vector<uint8_t> bad_crc = good;
    bad_crc[29] ^= 1;  // IHDR checksum
    // The dividing line is the signature: input without it is "not a PNG", while input that has it
    // but fails later is "cannot decode". The zero width case carries a matching checksum, so the
    // width itself is what fails.
    const Case cases[] = {
        {"empty", {}, "not a PNG"},
        {"garbage", std::vector<uint8_t>(300, 0xab), "not a PNG"},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8), "cannot decode"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20), "cannot decode"},
        {"cut in the data", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "cannot decode"},
        {"corrupt data", corrupt, "cannot decode"},
        {"bad header checksum", bad_crc, "cannot decode"},
        {"zero width", with_declared_size(good, 0, 48), "cannot decode"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_TRUE(PngCodec::decode(c.bytes).empty()) << c.name;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << c.name;
        EXPECT_TRUE(capture.contains(c.expect_in_line)) << c.name;
    }
}

TEST(PngCodec, RefusesOversizedPicturesFromTheHeader) {
    // A 64x48 file whose header claims a huge size: refused from the header,
    // so nothing near its declared size is ever allocated.
    const std::vector<uint8_t> small = PngCodec::encode(pattern_image(64, 48));
    struct Case {
        uint32_t w, h;
        ImageLimits limits;
    };
    // Limits are given as width, height and pixel count, and {} takes the defaults. Each case with
    // its own limits breaks one of them by one: 64 * 48 is 3072 pixels against 3071 allowed.
    const Case cases[] = {
        {100000, 100000, {}},
        {0x7fffffffu, 1, {}},
        {65, 48, {64, 1000, 1 << 20}},     // one column too wide
        {64, 49, {1000, 48, 1 << 20}},     // one row too tall
        {64, 48, {1000, 1000, 64 * 48 - 1}},  // within both sides, over the pixel count
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_TRUE(PngCodec::decode(with_declared_size(small, c.w, c.h), c.limits).empty()) << c.w << "x" << c.h;
        EXPECT_EQ(capture.errors_and_warnings(), 1u);
        EXPECT_TRUE(capture.contains("refused")) << c.w << "x" << c.h;
    }
    // Exactly at the limits is fine.
    EXPECT_EQ(PngCodec::decode(small, {64, 48, 64 * 48}).width(), 64);
}

TEST(PngCodec, EncodeRefusesAnEmptyPicture) {
    LogCapture capture;
    // PNG does not permit a zero width or height, so there is no file to produce.
    EXPECT_TRUE(PngCodec::encode(Image()).empty());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
}

}  // namespace qel
