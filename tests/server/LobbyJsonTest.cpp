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

}  // namespace
}  // namespace qel
