/*
 * Decides whether a lobby message has a usable shape by looking its type up in a fixed table of
 * fields and testing each listed field against a kind. problem() walks the row for the type and
 * stops at the first field that fails, while check() holds the rule for a single value. No message
 * is changed, and the only thing kept between calls is the table. text() stands apart as a
 * tolerant reader that needs no check beforehand.
 */
#include "online/LobbyMessageCheck.h"

#include <map>
#include <vector>

namespace qel {

namespace {

using json = nlohmann::json;

// TEXT and NAME are both strings and differ only in their bound, 4096 against 64 bytes. LIST looks
// at the array and its length alone, whereas NAMES and ENTRIES also test each element.
enum class Kind { TEXT, NAME, NUMBER, FLAG, OBJECT, LIST, NAMES, ENTRIES, ID };

// "required" governs only a missing or null field: an optional field that is present with the
// wrong kind still fails the message.
struct Field {
    const char* key;
    Kind kind;
    bool required;
};

// A row names just the fields that are tested; other fields in the message pass unnoticed. A new
// message type, or a new field of an old one, is therefore checked only once it is entered here.
const std::map<std::string, std::vector<Field>>& table() {
    // Built on the first call and shared by later ones, so the references and iterators handed out
    // stay valid.
    static const std::map<std::string, std::vector<Field>> fields = {
        {"welcome",
         {{"secure", Kind::FLAG, false},
          {"relay", Kind::FLAG, false},
          {"build", Kind::TEXT, false},
          {"custom_server", Kind::FLAG, false},
          {"tuning", Kind::OBJECT, false}}},
        {"auth_ok",
         {{"user", Kind::NAME, true},
          {"role", Kind::NAME, false},
          {"rating", Kind::NUMBER, false},
          {"games", Kind::NUMBER, false},
          {"wins", Kind::NUMBER, false},
          {"losses", Kind::NUMBER, false},
          {"xp", Kind::NUMBER, false},
          {"achievements", Kind::OBJECT, false},
          {"token", Kind::TEXT, false}}},
        {"auth_error", {{"reason", Kind::TEXT, false}, {"token_rejected", Kind::FLAG, false}}},
        {"error", {{"reason", Kind::TEXT, true}}},
        {"notice", {{"text", Kind::TEXT, true}}},
        {"online", {{"users", Kind::ENTRIES, true}}},
        {"online_delta", {{"set", Kind::ENTRIES, false}, {"gone", Kind::NAMES, false}}},
        {"games", {{"games", Kind::LIST, true}}},
        {"chat",
         {{"text", Kind::TEXT, true},
          {"from", Kind::NAME, false},
          {"to", Kind::NAME, false},
          {"system", Kind::FLAG, false},
          {"whisper", Kind::FLAG, false},
          {"time", Kind::TEXT, false}}},
        {"friends",
         {{"friends", Kind::LIST, false}, {"incoming", Kind::NAMES, false}, {"outgoing", Kind::NAMES, false}}},
        {"profile", {{"profile", Kind::OBJECT, true}}},
        {"news", {{"items", Kind::LIST, true}}},
        {"role", {{"role", Kind::NAME, true}}},
        {"tuning", {{"tuning", Kind::OBJECT, true}, {"note", Kind::TEXT, false}}},
        {"join_request", {{"from", Kind::ID, true}, {"user", Kind::NAME, false}}},
        {"join_settled", {{"from", Kind::ID, false}}},
        {"rejoin_offer", {{"ranked", Kind::FLAG, false}}},
        {"relay_fail", {{"reason", Kind::TEXT, false}}},
        {"match_found",
         {{"id", Kind::ID, true},
          {"role", Kind::NAME, false},
          {"opponent", Kind::NAME, false},
          {"mode", Kind::NAME, false},
          {"map", Kind::TEXT, false}}},
        {"match_void", {{"text", Kind::TEXT, false}}},
        {"rating",
         {{"rating", Kind::NUMBER, false},
          {"games", Kind::NUMBER, false},
          {"wins", Kind::NUMBER, false},
          {"losses", Kind::NUMBER, false},
          {"xp", Kind::NUMBER, false}}},
        {"arena",
         {{"rating", Kind::NUMBER, false},
          {"games", Kind::NUMBER, false},
          {"wins", Kind::NUMBER, false},
          {"losses", Kind::NUMBER, false},
          {"xp", Kind::NUMBER, false}}},
        {"ladder", {{"mode", Kind::NAME, false}, {"players", Kind::LIST, false}}},
        {"match_ok", {{"ranked", Kind::FLAG, false}}},
        {"custom_ready", {{"id", Kind::ID, false}, {"relay", Kind::NUMBER, false}}},
        {"game_access",
         {{"id", Kind::ID, true},
          {"watch", Kind::FLAG, false},
          {"ip", Kind::TEXT, false},
          {"port", Kind::NUMBER, false},
          {"relay", Kind::NUMBER, false}}},
        {"match_ready",
         {{"id", Kind::ID, true},
          {"ip", Kind::TEXT, false},
          {"port", Kind::NUMBER, false},
          {"map", Kind::TEXT, false},
          {"relay", Kind::NUMBER, false},
          {"server", Kind::FLAG, false}}},
        {"join_denied", {{"id", Kind::ID, false}}},
        {"patch_offer", {{"target", Kind::TEXT, false}}},
        {"patch_chunk", {{"target", Kind::TEXT, true}, {"offset", Kind::NUMBER, true}, {"data", Kind::TEXT, false}}},
        {"achievement", {{"id", Kind::ID, true}, {"date", Kind::TEXT, false}}},
    };
    return fields;
}

// contains() has to come first, because operator[] on a const object must not be given an absent
// key. The bound counts bytes, so a name in multi-byte UTF-8 reaches it with fewer than 64
// characters.
bool is_name_entry(const json& e) {
    return e.is_object() && e.contains("name") && e["name"].is_string() &&
           e["name"].get_ref<const std::string&>().size() <= LobbyMessageCheck::NAME_CHARS;
}

// Returns "" for a good value, else the end of a sentence that problem() starts with the field's
// key. The type is tested before get_ref(), which throws on a value of another type.
std::string check(const json& v, Kind kind) {
    switch (kind) {
        case Kind::TEXT:
            if (!v.is_string()) return "not text";
            return v.get_ref<const std::string&>().size() > LobbyMessageCheck::TEXT_MAX ? "text too long" : "";
        case Kind::NAME:
            if (!v.is_string()) return "not text";
            return v.get_ref<const std::string&>().size() > LobbyMessageCheck::NAME_CHARS ? "name too long" : "";
        case Kind::NUMBER: return v.is_number() ? "" : "not a number";
        case Kind::FLAG: return v.is_boolean() ? "" : "not true or false";
        case Kind::OBJECT: return v.is_object() ? "" : "not an object";
        case Kind::ID:
            // Whole numbers and short strings both serve as ids: 12 and "12" pass, 12.5 and true
            // do not.
            if (v.is_number_integer()) return "";
            if (v.is_string() && v.get_ref<const std::string&>().size() <= LobbyMessageCheck::NAME_CHARS) return "";
            return "not an id";
        case Kind::LIST:
            if (!v.is_array()) return "not a list";
            return v.size() > LobbyMessageCheck::LIST_MAX ? "list too long" : "";
        case Kind::NAMES:
            if (!v.is_array()) return "not a list";
            if (v.size() > LobbyMessageCheck::LIST_MAX) return "list too long";
            for (const json& e : v) {
                if (!e.is_string() || e.get_ref<const std::string&>().size() > LobbyMessageCheck::NAME_CHARS)
                    return "not a list of names";
            }
            return "";
        case Kind::ENTRIES:
            if (!v.is_array()) return "not a list";
            if (v.size() > LobbyMessageCheck::LIST_MAX) return "list too long";
            // One bad element rejects the whole list; nothing is filtered out.
            for (const json& e : v) {
                if (!is_name_entry(e)) return "an entry without a name";
            }
            return "";
    }
    return "";
}

}  // namespace

std::string LobbyMessageCheck::problem(const std::string& type, const json& msg) {
    auto it = table().find(type);
    // A type without a row has no rules to break, so "" does not prove that the type is known.
    if (it == table().end()) return "";
    for (const Field& f : it->second) {
        auto v = msg.find(f.key);
        // Null counts as absent. A "role" message whose "role" is null gives "role" missing, while
        // a null "rating" in "auth_ok" is skipped, so code reading an optional field must still
        // expect null.
        if (v == msg.end() || v->is_null()) {
            if (f.required) return std::string("\"") + f.key + "\" missing";
            continue;
        }
        // For a "role" message carrying the number 5 the answer reads: "role" not text.
        if (std::string why = check(*v, f.kind); !why.empty()) return std::string("\"") + f.key + "\" " + why;
    }
    return "";
}

std::string LobbyMessageCheck::text(const json& msg, const char* key) {
    auto it = msg.find(key);
    return it != msg.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace qel
