#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "server/LobbyJson.h"

namespace qel {
namespace {

using nlohmann::json;

// The nesting bound as a parser callback applies it: no event of the parse
// deeper than the bound. What the quick check must agree with.
json parse_with_callback(const std::string& text) {
    bool too_deep = false;
    json::parser_callback_t guard = [&too_deep](int depth, json::parse_event_t, json&) {
        if (depth > LobbyJson::MAX_JSON_DEPTH) too_deep = true;
        return !too_deep;
    };
    json value = json::parse(text.begin(), text.end(), guard, false);
    return too_deep ? json(json::value_t::discarded) : value;
}

std::string nested(int levels, const std::string& inner, char open = '[', char close = ']') {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open == '{' && i > 0 ? std::string("{\"k\":") : std::string(1, open);
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

TEST(LobbyJson, NestingBoundAgreesWithTheParserCallback) {
    const int bound = LobbyJson::MAX_JSON_DEPTH;
    const std::string cases[] = {
        nested(bound, "1"),
        nested(bound + 1, ""),
        nested(bound + 1, "1"),
        nested(bound + 1, "[]"),
        nested(bound + 2, ""),
        nested(bound, "{}", '['),
        nested(bound, "{\"a\":1}", '['),
        "{\"k\":" + nested(bound - 1, "0") + "}",
        "{\"k\":" + nested(bound, "0") + "}",
        "{\"k\":" + nested(bound, "") + "}",
        nested(bound + 1, "\"x\"", '{', '}'),
        nested(bound + 1, "", '{', '}'),
        // Brackets and escaped quotes inside strings do not count.
        "{\"t\":\"chat\",\"text\":\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}",
        "[\"\\\\\"," + nested(bound, "1") + "]",
        R"({"t":"profile","user":"load0"})",
        "  [ 1 , { \"a\" : [ true , null ] } ]  ",
        "",
        "   ",
        "[1,",
        "{\"a\" 1}",
        nested(200, "1") + "]",
        "\"unterminated",
        std::string("\"bad \xff\""),
        "42",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 120));
        json quick = LobbyJson::parse(text);
        json reference = parse_with_callback(text);
        EXPECT_EQ(quick.is_discarded(), reference.is_discarded());
        if (!quick.is_discarded() && !reference.is_discarded()) {
            EXPECT_EQ(quick, reference);
        }
    }
}

// Equal values of the same kinds all the way down (5 unsigned and 5 signed
// compare equal as values, but handlers tell them apart).
bool same(const json& a, const json& b) {
    if (a.type() != b.type() || a != b) return false;
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key()) || !same(it.value(), b.at(it.key()))) return false;
        }
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!same(a[i], b[i])) return false;
        }
    }
    return true;
}

// Flat requests take a shorter road; whatever it reads must be what the full
// parser reads, and whatever it gives up on the full parser still decides.
TEST(LobbyJson, FlatRequestsReadAsTheFullParserReadsThem) {
    const std::string cases[] = {
        R"({"t":"profile","user":"load0"})",
        R"({})",
        R"( { } )",
        " {\t\"t\" :\r\n\"chat\" , \"text\": \"hi there\" } ",
        R"({"t":"whisper","to":"Bo","text":"p1 123456789012"})",
        R"({"n":0,"m":7,"k":-7,"big":999999999999999999,"neg":-999999999999999999})",
        R"({"huge":9999999999999999999,"huger":123456789012345678901234})",
        R"({"z":-0,"lead":01})",
        R"({"r":1.5,"e":1e3,"E":2E2})",
        R"({"a":true,"b":false,"c":null})",
        R"({"a":1,"a":2,"a":"last"})",
        R"({"esc":"a\"b","u":"\u00e9"})",
        "{\"utf\":\"caf\xc3\xa9\"}",
        "{\"bad\":\"\xff\"}",
        "{\"ctl\":\"a\x01b\"}",
        R"({"nested":{"a":1}})",
        R"({"list":[1,2]})",
        R"({"t":"x"} extra)",
        R"({"t":"x"},)",
        R"({"t":"x",})",
        R"({"t" "x"})",
        R"({"t":})",
        R"({"t":tru})",
        R"({"t":-})",
        R"({"t":"x")",
        R"({"t)",
        R"({)",
        R"([1,2])",
        R"("text")",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        json quick = LobbyJson::parse(text);
        json reference = json::parse(text, nullptr, false);
        EXPECT_EQ(quick.is_discarded(), reference.is_discarded());
        if (!quick.is_discarded() && !reference.is_discarded()) {
            EXPECT_TRUE(same(quick, reference)) << quick.dump() << " vs " << reference.dump();
        }
    }
}

}  // namespace
}  // namespace qel
