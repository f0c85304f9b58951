/*
 * Checks encoding and strict decoding: known vectors, round trips over all byte values, and
 * malformed texts that must give no value and one log line each.
 */
#include "platform/io/Base64.h"

#include <gtest/gtest.h>

#include "platform/log/Log.h"

namespace qel {

TEST(Base64, KnownVectors) {
    // RFC 4648 test vectors.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(Base64::encode(std::string_view(plain)), coded);
        EXPECT_EQ(Base64::decode(coded).value(), plain);
    }
}

TEST(Base64, AllByteValuesRoundTrip) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    // Dropping 0 to 3 leading bytes gives lengths 256, 255, 254 and 253, which leave 1, 0, 2 and 1
    // bytes after the full groups of three, so each form of padding occurs.
    for (size_t cut = 0; cut < 4; ++cut) {
        std::string data = all.substr(cut);
        EXPECT_EQ(Base64::decode(Base64::encode(data)).value(), data);
    }
    // The bits of fb ff split into 62, 63 and 60, which are '+', '/' and '8'; one '=' fills the
    // group.
    EXPECT_EQ(Base64::encode(std::string_view("\xfb\xff", 2)), "+/8=");
}

TEST(Base64, RefusesInvalidText) {
    // Covers missing, misplaced and surplus padding, whitespace, and the '-' and '_' of the URL
    // alphabet.
    for (const char* bad : {"Zg=", "Zm9v\n", "Zm 9", "Zm9-", "Zm9_", "=Zm9", "Z===", "Zg=a", "====", "Zm9v===="}) {
        LogCapture capture;
        EXPECT_FALSE(Base64::decode(bad).has_value()) << bad;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << bad;
    }
}

}  // namespace qel
