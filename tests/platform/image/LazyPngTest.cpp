/*
 * Checks that LazyPng yields the PNG bytes of the picture as it was when passed to keep, and no
 * bytes before keep or after clear.
 */
#include "platform/image/LazyPng.h"
#include "platform/image/PngCodec.h"

#include "platform/image/ImageTestUtil.h"

#include <gtest/gtest.h>

namespace qel {

using test::pattern_image;

TEST(LazyPng, GivesThePictureAsItWasKeptEvenAfterTheOriginalChanged) {
    Image picture = pattern_image(41, 19);
    const Image original = picture;
    LazyPng png;
    png.keep(picture);
    // Changes the caller's picture between keep and the first bytes call; encoding the changed
    // pixels would fail both comparisons below.
    picture.fill_rect({0, 0, 10, 10}, Color8{1, 2, 3, 255});
    ASSERT_TRUE(png.has_picture());
    const std::vector<uint8_t>& bytes = png.bytes();
    EXPECT_EQ(bytes, PngCodec::encode(original));
    EXPECT_EQ(PngCodec::decode(bytes), original);
}

TEST(LazyPng, NothingKeptOrClearedGivesNoBytes) {
    LazyPng png;
    EXPECT_FALSE(png.has_picture());
    EXPECT_TRUE(png.bytes().empty());
    png.keep(pattern_image(8, 8));
    EXPECT_FALSE(png.bytes().empty());
    png.clear();
    EXPECT_FALSE(png.has_picture());
    EXPECT_TRUE(png.bytes().empty());
    // Keeping a new picture after a read encodes the new one.
    const Image next = pattern_image(5, 7);
    // Bytes remembered from the 8x8 picture would decode to the wrong size here.
    png.keep(next);
    EXPECT_EQ(PngCodec::decode(png.bytes()), next);
}

}  // namespace qel
