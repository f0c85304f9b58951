/*
 * Round-trips data through Gzip::compress and Gzip::decompress, then feeds the reader damaged and
 * oversized input. A refusal shows as an empty optional, and the tests that count log lines start
 * a LogCapture just before the refused call, so that only its line is counted.
 */
#include "platform/io/Gzip.h"

#include <random>

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace qel {

namespace {

// The fixed seed gives the same bytes on each run, so a failure can be repeated. Random bytes do
// not shrink, which covers the case where packing gains nothing.
std::string noise(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen() & 0xff);
    return s;
}

}  // namespace

TEST(Gzip, RoundTripsEmptyTextAndIncompressibleData) {
    for (const std::string& data : {std::string(), std::string("hello hello hello"), noise(300000, 7),
                                    std::string(3 << 20, 'a')}) {
        std::string packed = Gzip::compress(data);
        // The smallest gzip member has a 10-byte header and an 8-byte trailer, hence 18 even for
        // empty data.
        ASSERT_GE(packed.size(), 18u);  // header and trailer at least
        EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
        auto back = Gzip::decompress(packed);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, data);
    }
}

TEST(Gzip, ConcatenatedMembersReadAsOneStream) {
    // The gzip format allows members back to back; a reader that stopped at the first trailer
    // would return only "first ".
    std::string both = Gzip::compress("first ") + Gzip::compress("second");
    EXPECT_EQ(Gzip::decompress(both).value(), "first second");
}

TEST(Gzip, BombOverTheBoundIsRefusedWithOneLine) {
    // 16 MiB of zeros packs into about 16 KiB.
    std::string bomb = Gzip::compress(std::string(size_t(16) << 20, '\0'), 9);
    // Confirms that the input itself is small, so the refusal below has to come from the 1 MiB
    // bound on the output.
    ASSERT_LT(bomb.size(), size_t(64) << 10);
    LogCapture capture;
    EXPECT_FALSE(Gzip::decompress(bomb, size_t(1) << 20).has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
    EXPECT_TRUE(capture.contains("larger than the limit"));
}

TEST(Gzip, BoundIsInclusive) {
    std::string packed = Gzip::compress(std::string(1000, 'q'));
    EXPECT_TRUE(Gzip::decompress(packed, 1000).has_value());
    LogCapture capture;
    EXPECT_FALSE(Gzip::decompress(packed, 999).has_value());
}

TEST(Gzip, MalformedInputIsRefusedWithOneLine) {
    std::string good = Gzip::compress(noise(5000, 3));
    std::string bad_crc = good;
    // The trailer is a 4-byte CRC followed by a 4-byte length, so size - 6 is the third CRC byte.
    bad_crc[bad_crc.size() - 6] ^= 0x55;  // inside the CRC-32 of the trailer
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0xff;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not gzip", "plain text, not compressed"},
        {"header only", good.substr(0, 10)},
        {"truncated body", good.substr(0, good.size() / 2)},
        {"missing trailer", good.substr(0, good.size() - 4)},
        {"bad checksum", bad_crc},
        {"corrupt body", flipped},
        {"trailing garbage", good + "xyz"},
    };
    for (const auto& [name, data] : cases) {
        LogCapture capture;
        EXPECT_FALSE(Gzip::decompress(data).has_value()) << name;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << name;
    }
}

}  // namespace qel
