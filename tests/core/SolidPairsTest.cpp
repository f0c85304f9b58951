#include "core/SolidPairs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qel {
namespace {

// Two RGBA pixels as the picture holds them, read as one word.
uint64_t word_of(const uint8_t (&px)[8]) {
    uint64_t w = 0;
    std::memcpy(&w, px, sizeof w);
    return w;
}

bool solid(uint8_t a) { return a != 0 && a != PixelTerrain::HOLLOW_ALPHA; }

// Every alpha in either pixel, beside every alpha of the other one that
// matters (air, hollow, faint, opaque), and colour bytes that never count.
TEST(SolidPairs, AnswersAsEachPixelAsked) {
    const uint8_t others[] = {0, PixelTerrain::HOLLOW_ALPHA, 1, 255};
    for (int a = 0; a < 256; ++a)
        for (const uint8_t b : others)
            for (const uint8_t colour : {uint8_t{0}, uint8_t{255}}) {
                const uint8_t first[8] = {colour, colour, colour, static_cast<uint8_t>(a), colour, colour, colour, b};
                const uint8_t second[8] = {colour, colour, colour, b, colour, colour, colour, static_cast<uint8_t>(a)};
                EXPECT_EQ(SolidPairs::any(word_of(first)), solid(static_cast<uint8_t>(a)) || solid(b))
                    << a << " then " << int{b} << ", colour " << int{colour};
                EXPECT_EQ(SolidPairs::any(word_of(second)), solid(static_cast<uint8_t>(a)) || solid(b))
                    << int{b} << " then " << a << ", colour " << int{colour};
            }
}

}  // namespace
}  // namespace qel
