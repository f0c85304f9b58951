/*
 * Checks that the profile answer, which ProfileWire writes as text, is byte for byte what
 * serialising a complete JSON value would give. built makes that reference from the same record
 * and extras, and both tests compare against it. The records cover missing fields, wrong kinds,
 * escapes, large numbers and invalid UTF-8, so a field added to the answer has to be added to
 * built as well.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "server/AccountRecord.h"
#include "server/ArenaRuns.h"
#include "server/LobbyJson.h"
#include "server/LobbyText.h"
#include "server/ProfileWire.h"

namespace qel {
namespace {

using nlohmann::json;

// The answer built as a JSON value and serialised whole: what the written
// text must equal byte for byte.
std::string built(const json& r, const ProfileWire::Extra& extra) {
    // Takes the stored value only if its JSON type is that of the default. An outfit stored as
    // [1,2] therefore comes out as {}, and a missing one does too.
    auto kind = [&](const char* key, json def) {
        auto it = r.find(key);
        return it != r.end() && it->type() == def.type() ? *it : def;
    };
    // The library keeps object keys sorted, so the order of the lines here does not matter, but
    // the written text must have its keys in sorted order.
    json p = {{"name", extra.name},
              {"rating", AccountRecord::rating(r)},
              {"games", AccountRecord::games(r)},
              {"wins", AccountRecord::wins(r)},
              {"losses", AccountRecord::losses(r)},
              {"xp", AccountRecord::xp(r)},
              {"outfit", kind(AccountRecord::OUTFIT, json::object())},
              {"role", AccountRecord::role(r)},
              {"arena", ArenaRuns::stats(r)}};
    p["status"] = extra.status;
    p["rank"] = extra.rank;
    // Keeps the date and drops the time: "2026-03-04T10:11:12" becomes "2026-03-04", while the
    // short "2026" stays whole.
    p["since"] = LobbyText::first(LobbyJson::text_of(r, AccountRecord::CREATED), 10);
    p["history"] = kind(AccountRecord::HISTORY, json::array());
    p["achievements"] = kind(AccountRecord::ACH, json::object());
    p["ach_stats"] = kind(AccountRecord::ACH_STATS, json::object());
    p["ach_best"] = kind(AccountRecord::ACH_BEST, json::object());
    p["trophies"] = kind(AccountRecord::TROPHIES, json::array());
    return LobbyJson::dump_wire({{"t", "profile"}, {"profile", p}});
}

TEST(ProfileWire, SameBytesAsTheAnswerBuiltWhole) {
    struct Case {
        const char* what;
        json record;
        ProfileWire::Extra extra;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a number that passed through
    // one would come out as ...992 and differ.
    const Case cases[] = {
        {"a new account", json::object(), {"Newbie", "lobby", 0}},
        {"every field stored",
         json::parse(R"({"name":"Ada","rating":1612,"games":40,"wins":25,"losses":15,"xp":9001,"role":"mod",
             "created":"2026-03-04T10:11:12","outfit":{"original":{"robe":3,"hat":-1},"primary_color":"a0b1c2"},
             "history":[{"vs":"Bo","won":true,"delta":12}],"ach":{"first_win":1},"ach_stats":{"blasts":77},
             "ach_best":{"streak":4},"trophies":[{"title":"Cup","by":"Admin"}],"arena_rating":1480,
             "arena_games":3,"arena_wins":1,"arena_losses":2,"arena_streak":0,"arena_best":1,
             "salt":"x","hash":"y","friends":[],"incoming":[],"outgoing":[]})"),
         {"Ada", "hosting", 7}},
        {"fields of the wrong kind",
         json::parse(R"({"rating":"high","games":2.9,"wins":-3,"xp":1e300,"role":7,"created":12,
             "outfit":[1,2],"history":{"a":1},"ach":[],"ach_stats":"none","ach_best":null,"trophies":{}})"),
         {"odd", "offline", 0}},
        {"text needing escapes",
         json::parse(R"({"created":"2026\u00e9-01-01-long","history":["quote \" back \\ tab \t"],
             "trophies":[{"title":"\u00fcber \u2603"}]})"),
         {"N\"a\\me\u00e9", "searching", 123456789}},
        {"a short creation date and big numbers",
         json::parse(R"({"created":"2026","rating":9007199254740993,"games":-9007199254740993})"),
         {"Big", "ranked", -1}},
        {"not an object", json::array({1, 2}), {"list", "lobby", 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // built needs an object to search, so a record of another kind is compared with the answer
        // for an empty one, while answer gets the record as it is.
        const json& r = c.record.is_object() ? c.record : json::object();
        std::string text = ProfileWire::answer(c.record, c.extra);
        EXPECT_EQ(text, built(r, c.extra));
        // With exceptions off, broken text gives a discarded value, which is not an object, so the
        // check fails without throwing.
        EXPECT_TRUE(json::parse(text, nullptr, false).is_object());
    }
}

TEST(ProfileWire, InvalidTextInTheRecordIsReplacedNotThrown) {
    json record = json::object();
    // The byte 0xff never occurs in valid UTF-8, and the library's plain dump throws on it. The
    // name below has such a byte too, so both the record and the extras are covered.
    record["history"] = json::array({std::string("bad \xff byte")});
    ProfileWire::Extra extra{"x\xfe", "lobby", 0};
    std::string text;
    ASSERT_NO_THROW(text = ProfileWire::answer(record, extra));
    EXPECT_EQ(text, built(record, extra));
}

}  // namespace
}  // namespace qel
