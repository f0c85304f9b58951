/*
 * Builds the profile answer as JSON text in a single string, member by member. The answer function
 * opens the outer object, a small writer puts commas, quotes and braces around the members, and
 * the values come from the record's accessors or are serialised as stored. All writers append to
 * the same string, so the order of calls is the order of bytes, and an object stays open until
 * end() is called on its writer.
 */
#include "server/ProfileWire.h"

#include <algorithm>
#include <charconv>

#include "server/AccountRecord.h"
#include "server/LobbyJson.h"
#include "server/LobbyText.h"

namespace qel {

using nlohmann::json;

namespace {

// Appends one member; keys are written in the order std::map keeps them.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out) : _out(out) { _out += '{'; }
    // The name goes out unescaped, so it must be a literal without quote or backslash. The comma
    // is written before a member rather than after it, so end() has no trailing comma to take
    // back.
    void key(const char* name) {
        if (!_first) _out += ',';
        _first = false;
        _out += '"';
        _out += name;
        _out += "\":";
    }
    void number(const char* name, int64_t value) {
        key(name);
        // The longest int64_t, -9223372036854775808, takes 20 characters, so the conversion cannot
        // run out of room and its error code needs no test.
        char digits[24];
        auto done = std::to_chars(digits, digits + sizeof digits, value);
        _out.append(digits, done.ptr);
    }
    void text(const char* name, const std::string& value) {
        key(name);
        // Printable ASCII without quote or backslash stands as it is; only
        // other text goes through the serialiser's escaping.
        bool plain = std::all_of(value.begin(), value.end(),
                                 [](char ch) { return ch >= 0x20 && ch < 0x7F && ch != '"' && ch != '\\'; });
        // Bytes of 0x80 and above fail the test whether char is signed or not, so a name with an
        // accented letter goes through the serialiser as a whole.
        if (!plain) {
            append_wire(json(value));
            return;
        }
        _out += '"';
        _out += value;
        _out += '"';
    }
    // The stored value when it has the kind given, else an empty one.
    void stored(const char* name, const json& record, const char* field, json::value_t kind) {
        key(name);
        auto it = record.is_object() ? record.find(field) : record.end();
        if (record.is_object() && it != record.end() && it->type() == kind && !it->empty()) {
            append_wire(*it);
        } else {
            _out += kind == json::value_t::array ? "[]" : "{}";
        }
    }
    void end() { _out += '}'; }

private:
    // What LobbyJson::dump_wire gives, written in place.
    void append_wire(const json& value) {
        // With the replace handler, invalid UTF-8 becomes a replacement character; the default
        // handler would throw and lose the whole answer.
        nlohmann::detail::serializer<json> writer(nlohmann::detail::output_adapter<char>(_out), ' ',
                                                  json::error_handler_t::replace);
        writer.dump(value, false, false, 0);
    }

    std::string& _out;
    bool _first = true;
};

}  // namespace

std::string ProfileWire::answer(const json& r, const Extra& extra) {
    using A = AccountRecord;
    // Must outlive the reference below, which binds to it when the record is not an object.
    const json empty = json::object();
    const json& record = r.is_object() ? r : empty;
    std::string out;
    out.reserve(512);
    out += R"({"profile":)";
    ObjectWriter p(out);
    p.stored("ach_best", record, A::ACH_BEST, json::value_t::object);
    p.stored("ach_stats", record, A::ACH_STATS, json::value_t::object);
    p.stored("achievements", record, A::ACH, json::value_t::object);
    p.key("arena");
    {
        // Continues the same string after the "arena" key, so it has to be ended before p writes
        // its next member.
        ObjectWriter arena(out);
        arena.number("best", A::arena_best(record));
        arena.number("games", A::arena_games(record));
        arena.number("losses", A::arena_losses(record));
        arena.number("rating", A::arena_rating(record));
        arena.number("streak", A::arena_streak(record));
        arena.number("wins", A::arena_wins(record));
        arena.end();
    }
    p.number("games", A::games(record));
    p.stored("history", record, A::HISTORY, json::value_t::array);
    p.number("losses", A::losses(record));
    p.text("name", extra.name);
    p.stored("outfit", record, A::OUTFIT, json::value_t::object);
    p.number("rank", extra.rank);
    p.number("rating", A::rating(record));
    p.text("role", A::role(record));
    p.text("since", LobbyText::first(LobbyJson::text_of(record, A::CREATED), 10));
    p.text("status", extra.status);
    p.stored("trophies", record, A::TROPHIES, json::value_t::array);
    p.number("wins", A::wins(record));
    p.number("xp", A::xp(record));
    p.end();
    out += R"(,"t":"profile"})";
    return out;
}

}  // namespace qel
