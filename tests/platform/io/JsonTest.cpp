#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include "platform/io/TempFolder.h"
#include "platform/log/Log.h"

namespace qel {

using nlohmann::json;

TEST(Json, ParsesDocumentsAndDumpsWithTabs) {
    auto v = Json::parse(R"({"b": [1, 2.5, true, null], "a": "x"})");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)["b"][1].get<double>(), 2.5);
    EXPECT_EQ(Json::dump(json{{"a", json::array({1})}}), "{\n\t\"a\": [\n\t\t1\n\t]\n}");
    EXPECT_EQ(Json::dump(json{{"a", 1}}, true), "{\"a\":1}");
    // A document that is only a scalar is still a document.
    EXPECT_EQ(Json::parse("null").value(), json());
}

TEST(Json, RefusesBadTextWithOneLogLine) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"truncated", R"({"a": [1, 2)"},
        {"trailing garbage", R"({"a": 1} x)"},
        {"two documents", "1 2"},
        {"bad token", "{a: 1}"},
        {"unterminated string", "\"abc"},
        {"too deep", std::string(200, '[') + std::string(200, ']')},
        {"deep inside an object", "{\"a\":" + std::string(129, '[') + std::string(129, ']') + "}"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(Json::parse(c.text).has_value()) << c.name;
        EXPECT_EQ(capture.errors_and_warnings(), 1u) << c.name;
    }
}

TEST(Json, DepthAndSizeLimitsAreExact) {
    JsonLimits limits;
    limits.max_depth = 3;
    limits.max_bytes = 16;
    LogCapture capture;
    EXPECT_TRUE(Json::parse("[[[1]]]", limits).has_value());
    EXPECT_FALSE(Json::parse("[[[[1]]]]", limits).has_value());
    EXPECT_TRUE(Json::parse("\"" + std::string(14, 'a') + "\"", limits).has_value());
    EXPECT_FALSE(Json::parse("\"" + std::string(15, 'a') + "\"", limits).has_value());
    EXPECT_TRUE(capture.contains("nested deeper than 3"));
}

TEST(Json, DumpNeverThrowsOnInvalidUtf8) {
    json v = std::string("bad \xff\xfe byte");
    std::string text = Json::dump(v);
    EXPECT_NE(text.find("bad "), std::string::npos);
    EXPECT_TRUE(Json::parse(text).has_value());
}

TEST(Json, FileRoundTripAndMissingOrCorruptFile) {
    test::TempFolder dir;
    json v = {{"name", "Vel"}, {"spells", {1, 2, 3}}};
    ASSERT_TRUE(Json::write_file(dir / "loadout.json", v));
    EXPECT_EQ(Json::read_file(dir / "loadout.json").value(), v);
    EXPECT_EQ(test::read_text(dir / "loadout.json").find("\t\"name\""), 2u);

    test::write_text(dir / "broken.json", "{\"name\": ");
    LogCapture capture;
    EXPECT_FALSE(Json::read_file(dir / "broken.json").has_value());
    EXPECT_FALSE(Json::read_file(dir / "missing.json").has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 2u);
    EXPECT_TRUE(capture.contains("broken.json"));
}

TEST(Json, CborKeepsByteStringsAndRefusesBadInput) {
    json v = {{"png", json::binary({0x89, 'P', 'N', 'G', 0, 255})}, {"n", -5}, {"r", 0.25}};
    std::vector<uint8_t> bytes = Json::to_cbor(v);
    auto back = Json::from_cbor(bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
    EXPECT_TRUE((*back)["png"].is_binary());

    LogCapture capture;
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 3);
    EXPECT_FALSE(Json::from_cbor(truncated).has_value());
    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0);
    EXPECT_FALSE(Json::from_cbor(trailing).has_value());
    // 100000 nested one-element arrays (0x81): the reader recurses per level,
    // so this must be stopped by the depth limit, not by the stack.
    std::vector<uint8_t> deep(100000, 0x81);
    deep.push_back(0x00);
    EXPECT_FALSE(Json::from_cbor(deep).has_value());
    // An array that claims four billion elements in a handful of bytes.
    const std::vector<uint8_t> huge_claim = {0x9a, 0xff, 0xff, 0xff, 0xff, 0x00};
    EXPECT_FALSE(Json::from_cbor(huge_claim).has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 4u);
}

// A few bytes can stand for a large document: what is decoded is bounded by
// its values and their memory, not by the input's size alone.
TEST(Json, DecodedValuesAndMemoryAreBounded) {
    JsonLimits small;
    small.max_values = 1000;
    small.max_decoded_bytes = size_t(1) << 20;
    // An array of empty maps: one byte of CBOR each.
    auto maps = [](size_t n) {
        std::vector<uint8_t> bytes = {0x9a, uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        bytes.insert(bytes.end(), n, 0xa0);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> cbor;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {"a few maps", maps(100), true, ""},
        {"more values than allowed", maps(5000), false, "more than 1000 values"},
        {"a long text", Json::to_cbor(json::array({std::string(size_t(2) << 20, 'x')})), false, "MiB decoded"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(Json::from_cbor(c.cbor, small).has_value(), c.ok) << c.name;
        EXPECT_EQ(capture.errors_and_warnings(), c.ok ? 0u : 1u) << c.name;
        EXPECT_TRUE(c.ok || capture.contains(c.why)) << c.name;
    }
    // The defaults bound a document of empty maps long before it would fill
    // the memory of a machine.
    const std::vector<uint8_t> many = maps(size_t(20) << 20);
    LogCapture capture;
    EXPECT_FALSE(Json::from_cbor(many, JsonLimits{size_t(64) << 20}).has_value());
    EXPECT_EQ(capture.errors_and_warnings(), 1u);
    // Text the same way, and the reason handed back instead of logged.
    std::string text = "[";
    for (int i = 0; i < 2000; ++i) text += "{},";
    text += "{}]";
    std::string why;
    EXPECT_FALSE(Json::parse(text, small, "objects", why).has_value());
    EXPECT_EQ(why, "refused objects: more than 1000 values");
}

}  // namespace qel
