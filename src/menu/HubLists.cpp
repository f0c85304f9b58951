/*
 * Turns lobby JSON and a folder of replay files into rows a list can show as they are. The small
 * lookups at the top answer an empty, zero or default value when a key is missing or has another
 * type, so an odd entry loses a field instead of throwing. Displayed network text is then cut by
 * plain(), while matching between accounts works on the uncut name in lower case. Nothing is kept
 * between calls, so the functions can run in any order.
 */
#include "menu/HubLists.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "replay/ReplayFile.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

using json = nlohmann::json;

std::string lower(std::string s) {
    // The lambda takes an unsigned char because std::tolower is undefined for the negative values
    // a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string text_of(const json& e, const char* key) {
    // On a value that is not an object, find() answers end(), so callers may pass such an entry
    // and get an empty string.
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t int_of(const json& e, const char* key) {
    auto it = e.find(key);
    // Floating-point numbers are accepted too and lose their fraction: 1500.7 reads as 1500.
    return it != e.end() && it->is_number() ? it->get<int64_t>() : 0;
}

bool flag_of(const json& e, const char* key, bool def) {
    auto it = e.find(key);
    return it != e.end() && it->is_boolean() ? it->get<bool>() : def;
}

}  // namespace

std::string HubLists::plain(const std::string& text, size_t chars) {
    std::string out;
    size_t count = 0;
    for (size_t i = 0; i < text.size() && count < chars;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of a UTF-8 sequence: 0xC3 shifted right by five is 0x6,
        // so "é" is two bytes and one character. A byte that fits no pattern is taken alone.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off by the end of the text is dropped, not copied in part.
        if (i + len > text.size()) break;
        // Control characters are skipped without being counted: "a\nb" with a limit of 2 gives
        // "ab".
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        out.append(text, i, len);
        i += len;
        ++count;
    }
    return out;
}

std::vector<GameRow> HubLists::games(const json& games, const std::string& our_build) {
    std::vector<GameRow> rows;
    if (!games.is_array()) return rows;
    for (const json& g : games) {
        if (!g.is_object()) continue;
        GameRow r;
        r.id = int_of(g, "id");
        r.title = plain(text_of(g, "title"), TITLE_CHARS);
        r.host = plain(text_of(g, "host"), 32);
        r.map = plain(text_of(g, "map"), 40);
        r.seats = std::to_string(int_of(g, "players")) + "/" + std::to_string(int_of(g, "max"));
        r.playing = text_of(g, "status") == "playing";
        r.is_private = flag_of(g, "private", false);
        std::string build = text_of(g, "build");
        // A game that names no build counts as matching, and a "dev" build of ours matches every
        // game.
        bool same = build.empty() || build == our_build || our_build == "dev";
        if (!same) r.refusal = UiKit::version_mismatch();
        r.can_watch = same && r.playing && flag_of(g, "spectate", true);
        // Missing counts read as 0, and 0 < 0 is false, so a listing without seats cannot be
        // joined; 2 of 4 can.
        r.can_join = same && !r.playing && int_of(g, "players") < int_of(g, "max");
        rows.push_back(std::move(r));
    }
    return rows;
}

json HubLists::presence_of(const std::vector<json>& online, const std::string& name) {
    // Without this check an empty name would match the first entry that has no name.
    if (name.empty()) return json::object();
    const std::string want = lower(name);
    for (const json& e : online)
        if (e.is_object() && lower(text_of(e, "name")) == want) return e;
    return json::object();
}

std::vector<PersonRow> HubLists::people(const std::vector<json>& online, const json& friends,
                                        const std::vector<std::string>& ignored) {
    std::set<std::string> skip;
    for (const std::string& n : ignored) skip.insert(lower(n));
    std::set<std::string> friend_names;
    if (friends.is_object() && friends.contains("friends") && friends["friends"].is_array()) {
        for (const json& f : friends["friends"]) {
            // A friend may be listed as a bare string or as an object with a "name".
            std::string n = f.is_string() ? f.get<std::string>() : f.is_object() ? text_of(f, "name") : "";
            if (!n.empty()) friend_names.insert(lower(n));
        }
    }
    std::vector<PersonRow> rows;
    rows.reserve(online.size());
    for (const json& e : online) {
        std::string name = text_of(e, "name");
        // Entries that are not objects also end here, since their name reads as empty.
        if (name.empty() || skip.count(lower(name))) continue;
        PersonRow r;
        r.name = plain(name, 32);
        r.status = plain(text_of(e, "status"), 16);
        r.rating = int_of(e, "rating");
        r.games = int_of(e, "games");
        if (auto o = e.find("outfit"); o != e.end() && o->is_object()) r.outfit = *o;
        r.is_friend = friend_names.count(lower(name)) > 0;
        rows.push_back(std::move(r));
    }
    // Friends first, then by name as the lobby sorted them.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PersonRow& a, const PersonRow& b) { return a.is_friend && !b.is_friend; });
    return rows;
}

std::vector<ReplayRow> HubLists::replays(const std::filesystem::path& folder) {
    std::vector<std::pair<std::filesystem::file_time_type, ReplayRow>> found;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop body never runs and the list is empty.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ReplayFile::EXTENSION) continue;
        std::error_code tec;
        // If the time cannot be read, the call answers the earliest possible time, which puts the
        // file at the end of the list.
        auto when = std::filesystem::last_write_time(it->path(), tec);
        found.push_back({when, {it->path(), it->path().stem().string(), {}}});
    }
    // Newest first; the stamped names break ties.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second.name > b.second.name;
    });
    std::vector<ReplayRow> out;
    for (auto& f : found) {
        const nlohmann::json meta = ReplayFile::read_meta(f.second.path);
        const auto map = meta.find("map");
        if (map != meta.end() && map->is_string()) f.second.map = plain(map->get<std::string>(), TITLE_CHARS);
        out.push_back(std::move(f.second));
    }
    return out;
}

}  // namespace qel
