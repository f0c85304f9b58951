/*
 * Turns game reports into achievement progress and awards, and lets administrators give and take
 * trophies. A report from a host passes a row of checks, then each row that names a member of the
 * room updates that account's stats and yields the achievements judged in the game; the rules of
 * the table are then tested against the new stats. All awards go through grant, which skips those
 * already earned and tells the player. Changes are made on the stored account in memory and saved
 * by the handler at the end.
 */
#include "server/ServerAchievements.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/log/LogText.h"
#include "server/AccountRecord.h"
#include "server/Client.h"
#include "server/CustomServerGames.h"
#include "server/LobbyClock.h"
#include "server/LobbyGames.h"
#include "server/LobbyJson.h"
#include "server/LobbyRanked.h"
#include "server/LobbyRejoin.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"
#include "server/RelayRooms.h"
#include "server/ServerMatches.h"

namespace qel {

using nlohmann::json;

namespace {

std::string utc_date() { return LobbyClock::utc_stamp().substr(0, 10); }

// A whole number that fits, from a number or a text of digits.
bool whole(const json& v, int64_t* out) {
    if (v.is_number_integer()) {
        *out = v.get<int64_t>();
        return true;
    }
    if (v.is_number_float()) {
        // The limit lies below 2^53, up to which a double holds whole numbers exactly, so the
        // conversion neither rounds nor overflows. 3.0 is accepted, 3.5 and NaN are not.
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return false;
        *out = static_cast<int64_t>(d);
        return true;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Fifteen digits cannot overflow the sum below. Signs and blanks are refused, and leading
        // zeros are dropped: "007" gives 7.
        if (s.empty() || s.size() > 15) return false;
        int64_t n = 0;
        for (char ch : s) {
            if (ch < '0' || ch > '9') return false;
            n = n * 10 + (ch - '0');
        }
        *out = n;
        return true;
    }
    return false;
}

// Reads a counter leniently: a stored 12 or "12" gives 12, while a missing member, 1.5 or other
// text counts as 0.
int64_t stat(const json& stats, const char* key) {
    auto it = stats.find(key);
    int64_t n = 0;
    return it != stats.end() && whole(*it, &n) ? n : 0;
}

bool is_admin(const json* account) {
    if (!account) return false;
    std::string role = AccountRecord::role(*account);
    return role == "admin" || role == "dev";
}

}  // namespace

ServerAchievements::ServerAchievements(LobbyServer& server) : _server(server) {}

// The level rises with the square root of xp / 50: 49 xp gives 1, 50 gives 2, 200 gives 1 + 2 = 3,
// and from 4050 on, where the root is 9, it stays at 10. Negative xp counts as 0.
int64_t ServerAchievements::prestige(int64_t xp) {
    double root = std::floor(std::sqrt(static_cast<double>(std::max<int64_t>(0, xp)) / 50.0));
    return std::min<int64_t>(10, 1 + static_cast<int64_t>(root));
}

void ServerAchievements::load(const std::filesystem::path& path) {
    // Emptied first, so a failed load leaves no achievements rather than the former ones.
    _table.clear();
    if (!Files::exists(path)) {
        Log::warn("No achievements data at ", path.string(), ".");
        return;
    }
    auto text = Files::read(path, TABLE_MAX_BYTES);
    if (!text) {
        Log::warn("No achievements data at ", path.string(), ".");
        return;
    }
    json data = LobbyJson::parse(*text);
    if (!data.is_object() || !data.contains("achievements") || !data["achievements"].is_array()) {
        Log::warn("LOBBY ", "the achievements table ", path.string(), " holds no list of achievements");
        return;
    }
    for (const json& entry : data["achievements"]) {
        int64_t id = 0;
        // Entries without a whole id are left out, and of two entries with the same id the later
        // one stands. An id may be written as 12 or "12".
        if (entry.is_object() && entry.contains("id") && whole(entry["id"], &id)) _table[id] = entry;
    }
}

void ServerAchievements::on_message(Client& c, const std::string& type, const json& msg) {
    if (type == "achievement_report") return _on_report(c, msg);
    if (type == "trophy") return _on_trophy(c, msg);
    if (type == "trophy_remove") return _on_trophy_remove(c, msg);
}

void ServerAchievements::_on_report(Client& c, const json& msg) {
    double now = LobbyClock::unix_now();
    // The gap is the account's: logging in again on a new connection is
    // the same sender.
    const double gap = _server.config().achievement_report_gap;
    const std::string sender = LobbyText::lower(c.user);
    // Only tests the time. It is recorded further down, once the report has passed every check, so
    // a refused report does not hold up the next one.
    if (auto last = _reported_at.find(sender); last != _reported_at.end() && now - last->second < gap) return;
    auto players = msg.find("players");
    if (players == msg.end() || !players->is_array() || players->size() < 2 || players->size() > 8) return;
    // A match run by a match process reports through its process.
    int64_t mid = _server.ranked().in_match(c.id);
    if (LobbyRanked::Match* m = _server.ranked().match(mid); m && m->server) return;
    if (c.room != 0) {
        // A room's number is the connection id of its opener, so the room leads straight to that
        // client. An opener with a match number is a match process.
        const Client* opener = _server.find_client(static_cast<uint64_t>(c.room));
        if (opener && opener->match_id != 0) return;
    }
    // Only the host of a game under way with others in it, once per game.
    if (c.pid != 1) return;
    // -1 means no game is under way, a positive number is a ranked match, and anything else is an
    // ordinary game. The prefixes below keep ranked 3 and game 3 apart.
    int64_t under_way = _server.rejoin().room_under_way(c.room);
    if (under_way == -1) return;
    // The game: a ranked match by its number, else the listing's run.
    std::string game =
        under_way > 0 ? "ranked " + std::to_string(under_way) : "game " + std::to_string(_server.games().plays(c.id));
    // Rooms that have closed are dropped here, so the map does not grow with every room ever
    // reported.
    for (auto it = _reported_games.begin(); it != _reported_games.end();) {
        it = _server.rooms().exists(it->first) ? std::next(it) : _reported_games.erase(it);
    }
    // Only the last reported game of a room is kept, which is enough to refuse a repeat while
    // letting the same room report its next game.
    if (auto it = _reported_games.find(c.room); it != _reported_games.end() && it->second == game) return;
    auto members = ServerMatches::room_members(_server, c);
    if (members.size() < 2) return;
    // Uses the same bound as the test above, so an entry dropped here could no longer have refused
    // a report.
    for (auto it = _reported_at.begin(); it != _reported_at.end();) {
        it = now - it->second >= gap ? _reported_at.erase(it) : std::next(it);
    }
    _reported_at[sender] = now;
    _reported_games[c.room] = game;
    apply(members, {{"ranked", LobbyJson::flag_of(msg, "ranked")},
                    {"map", LobbyJson::text_of(msg, "map")},
                    {"players", *players}});
}

// Checks the list of players itself instead of relying on the caller. A row whose user is not
// among the members, or has no account, is skipped, so a report cannot change accounts outside the
// game.
void ServerAchievements::apply(const std::map<std::string, uint64_t>& members, const json& report) {
    auto players = report.find("players");
    if (players == report.end() || !players->is_array() || players->size() < 2 || players->size() > 8) return;
    std::string map = LobbyText::first(LobbyJson::text_of(report, "map"), 40);
    std::vector<std::string> touched;
    for (const json& row : *players) {
        if (!row.is_object()) continue;
        std::string user = LobbyText::lower(LobbyJson::text_of(row, "user"));
        auto member = members.find(user);
        if (member == members.end()) continue;
        json* account = _server.store().find(user);
        // One row per account and report.
        if (!account || std::find(touched.begin(), touched.end(), user) != touched.end()) continue;
        Client* conn = _server.find_client(member->second);
        // The running streak lives on the connection, not in the account: it starts at 0 for a
        // player without one, and only the best streak is stored.
        int64_t streak = conn ? conn->streak : 0;
        // The row is applied in full before the first grant, because the loop's range is evaluated
        // once. The new streak is therefore ready to be written back afterwards.
        for (int64_t id : apply_row(_table, *account, row, map, streak)) grant(*account, id);
        if (conn) conn->streak = streak;
        // Comes after the row, so a win from this very game can complete a goal.
        check(*account);
        touched.push_back(user);
    }
    if (!touched.empty()) _server.save(nullptr, touched);
}

std::vector<int64_t> ServerAchievements::apply_row(const Table& table, json& account, const json& row,
                                                   const std::string& map, int64_t& streak) {
    // A report may only claim achievements that the table marks as judged by the game. Those with
    // a rule come from due() instead.
    auto judged_in_game = [&](int64_t id) {
        auto it = table.find(id);
        return it != table.end() && LobbyJson::text_of(it->second, "by") == "game";
    };
    // The stats are edited as a separate value and take effect only when they are put back into
    // the account below.
    json stats = AccountRecord::object(account, AccountRecord::ACH_STATS);
    stats["damage"] = stat(stats, "damage") + LobbyJson::clamp_number(row.value("damage", json(0)), 0, 0, DAMAGE_MAX);
    // Only a JSON true is a win. A missing value, 1 or "true" counts as a loss and ends the
    // streak.
    if (row.value("won", json(false)) == json(true)) {
        stats["wins"] = stat(stats, "wins") + 1;
        ++streak;
        stats["best_streak"] = std::max(stat(stats, "best_streak"), streak);
        // The book becomes a text of its ids in the order sent: [3, "7"] gives "3,7", while [7, 3]
        // gives "7,3" and counts as another book.
        std::string key;
        if (auto book = row.find("book"); book != row.end() && book->is_array()) {
            size_t n = 0;
            for (const json& spell : *book) {
                int64_t id = 0;
                // Counts refused entries too, so a long list of unusable values still ends after
                // ROW_LIST_MAX.
                if (++n > ROW_LIST_MAX) break;
                if (!whole(spell, &id)) continue;
                if (!key.empty()) key += ",";
                key += std::to_string(id);
            }
        }
        json maps = stats.contains("maps") && stats["maps"].is_array() ? stats["maps"] : json::array();
        // The maps are those won with one and the same book. After wins on two maps with "3,7", a
        // win with "3,8" on a third leaves only the third, so the list is cleared before the
        // current map is added.
        if (LobbyJson::text_of(stats, "maps_key") != key) {
            stats["maps_key"] = key;
            maps = json::array();
        }
        bool known = std::find(maps.begin(), maps.end(), json(map)) != maps.end();
        if (!map.empty() && map != "Random" && !known && maps.size() < MAPS_KEPT) maps.push_back(map);
        stats["maps"] = std::move(maps);
    } else {
        streak = 0;
    }
    account[AccountRecord::ACH_STATS] = std::move(stats);
    if (auto best = row.find("best"); best != row.end() && best->is_object()) {
        json stored = AccountRecord::object(account, AccountRecord::ACH_BEST);
        size_t n = 0;
        for (auto it = best->begin(); it != best->end() && ++n <= ROW_LIST_MAX; ++it) {
            int64_t id = 0;
            // Keys of a JSON object are text, so they are read as digits. The value is stored
            // under the plain number, which makes "07" and "7" the same entry.
            if (!whole(json(it.key()), &id) || !judged_in_game(id)) continue;
            int64_t value = LobbyJson::clamp_number(it.value(), 0, 0, BEST_MAX);
            std::string key = std::to_string(id);
            // A stored best can only rise; a lower value from a later game leaves it as it is.
            stored[key] = std::max(stat(stored, key.c_str()), value);
        }
        account[AccountRecord::ACH_BEST] = std::move(stored);
    }
    std::vector<int64_t> grants;
    if (auto earned = row.find("earned"); earned != row.end() && earned->is_array()) {
        // Taken from the account and not from the report, so the sender has no say in whether the
        // rating gate is met.
        int64_t rating = AccountRecord::rating(account);
        size_t n = 0;
        for (const json& value : *earned) {
            int64_t id = 0;
            if (++n > ROW_LIST_MAX) break;
            if (!whole(value, &id) || !judged_in_game(id)) continue;
            // Cannot throw, since judged_in_game() has just found this id. An id listed twice is
            // returned twice, and grant() ignores the second.
            const json& entry = table.at(id);
            int64_t gate = 0;
            // With a gate of 1800, a rating of 1750 is refused and 1800 passes. An entry without a
            // whole rating has no gate.
            if (entry.contains("rating") && whole(entry["rating"], &gate) && gate > rating) continue;
            grants.push_back(id);
        }
    }
    return grants;
}

void ServerAchievements::check(json& account) {
    for (int64_t id : due(_table, account)) grant(account, id);
}

// Returns every achievement whose rule holds now, including those earned long ago; grant() sorts
// these out.
std::vector<int64_t> ServerAchievements::due(const Table& table, const json& account) {
    int64_t rating = AccountRecord::rating(account);
    int64_t level = prestige(AccountRecord::xp(account));
    json stats = AccountRecord::object(account, AccountRecord::ACH_STATS);
    int64_t maps = stats.contains("maps") && stats["maps"].is_array() ? static_cast<int64_t>(stats["maps"].size()) : 0;
    std::vector<int64_t> out;
    for (const auto& [id, entry] : table) {
        std::string rule = LobbyJson::text_of(entry, "rule");
        int64_t goal = 0;
        // A goal that is missing or not a whole number stays 0, which a counter of 0 already
        // meets.
        if (entry.contains("goal")) whole(entry["goal"], &goal);
        // Stays false for an entry with no rule or an unknown one, so such an entry is not awarded
        // from here.
        bool holds = false;
        if (rule == "wins") {
            holds = stat(stats, "wins") >= goal;
        } else if (rule == "rating_wins") {
            // Unless the entry gives its own number, 50 wins are needed along with the rating: a
            // goal of 2000 takes both 50 wins and a rating of at least 2000.
            int64_t wins = 50;
            if (entry.contains("wins")) whole(entry["wins"], &wins);
            holds = stat(stats, "wins") >= wins && rating >= goal;
        } else if (rule == "damage") {
            holds = stat(stats, "damage") >= goal;
        } else if (rule == "streak") {
            // Uses the best streak, so a losing game does not undo a goal already reached.
            holds = stat(stats, "best_streak") >= goal;
        } else if (rule == "maps") {
            holds = maps >= goal;
        } else if (rule == "prestige") {
            holds = level >= goal;
        }
        if (holds) out.push_back(id);
    }
    return out;
}

// Does not save; that is left to the caller, which can then store several awards at once.
void ServerAchievements::grant(json& account, int64_t id) {
    json earned = AccountRecord::object(account, AccountRecord::ACH);
    std::string key = std::to_string(id);
    // Keeps the first date and sends no second message, so granting again has no effect.
    if (earned.contains(key)) return;
    std::string date = utc_date();
    earned[key] = date;
    account[AccountRecord::ACH] = std::move(earned);
    // The id may be absent from the table. The award still stands, logged by its number and
    // announced as "?" with 0 points.
    auto entry = _table.find(id);
    std::string name = entry != _table.end() ? LobbyJson::text_of(entry->second, "name") : "";
    int64_t points = entry != _table.end() ? LobbyJson::int_of(entry->second, "points", 0) : 0;
    std::string account_name = AccountRecord::name(account);
    Log::info(account_name, " earned ", name.empty() ? key : LogText::clean(name));
    Client* c = _server.client_of(account_name);
    // An account that is not connected keeps the award and just gets no message.
    if (!c) return;
    _server.send(*c, {{"t", "achievement"}, {"id", id}, {"date", date}});
    _server.send(*c, {{"t", "chat"},
                      {"from", ""},
                      {"time", LobbyClock::now_hhmm()},
                      {"ts", static_cast<int64_t>(LobbyClock::unix_now())},
                      {"system", true},
                      {"text", "Achievement unlocked: " + (name.empty() ? std::string("?") : name) + " (" +
                                   std::to_string(points) + " points)."}});
}

void ServerAchievements::_on_trophy(Client& c, const json& msg) {
    // The role is read from the account at each request, so a changed role counts at once. A
    // missing account is no administrator.
    if (!is_admin(_server.store().find(c.user))) return _server.error(c, "Only an administrator can award trophies.");
    std::string user = LobbyJson::text_of(msg, "user");
    json* account = _server.store().find(user);
    if (!account) return _server.error(c, "There is no wendrel called " + LobbyText::first(user, 20) + ".");
    std::string title = LobbyText::without_controls(
        LobbyText::first(LobbyText::strip(LobbyJson::text_of(msg, "title")), TROPHY_TITLE_MAX));
    // Tested after trimming, cutting and removing control characters, so a title made only of
    // those is dropped without an answer.
    if (title.empty()) return;
    json trophies = AccountRecord::list(*account, AccountRecord::TROPHIES);
    // A full case refuses the new trophy instead of pushing out an old one.
    if (trophies.size() >= TROPHY_MAX) return _server.error(c, "That trophy case is full.");
    trophies.push_back({{"title", title}, {"date", utc_date()}, {"by", c.user}});
    (*account)[AccountRecord::TROPHIES] = std::move(trophies);
    // Messages use the spelling in the record, whatever spelling the request had; saving uses the
    // lower-case form.
    std::string stored = AccountRecord::name(*account);
    _server.save(&c, {LobbyText::lower(stored)});
    _server.notice(c, stored + " was awarded \"" + title + "\".");
    // An administrator who awards a trophy to their own account has already had the notice above
    // and gets no second one.
    if (Client* receiver = _server.client_of(stored); receiver && receiver != &c)
        _server.notice(*receiver, "You were awarded a trophy: " + title);
}

void ServerAchievements::_on_trophy_remove(Client& c, const json& msg) {
    if (!is_admin(_server.store().find(c.user)))
        return _server.error(c, "Only an administrator can take trophies away.");
    json* account = _server.store().find(LobbyJson::text_of(msg, "user"));
    if (!account) return;
    json trophies = AccountRecord::list(*account, AccountRecord::TROPHIES);
    auto index = msg.find("index");
    if (index == msg.end() || !index->is_number_integer()) return;
    int64_t i = index->get<int64_t>();
    // Both the lookup and the erase need a valid place, so an index outside the list ends the
    // request.
    if (i < 0 || i >= static_cast<int64_t>(trophies.size())) return;
    // Read before the erase, as the notice still needs it. An entry that is not an object gives an
    // empty title.
    std::string title = trophies[static_cast<size_t>(i)].is_object()
                            ? LobbyJson::text_of(trophies[static_cast<size_t>(i)], "title")
                            : "";
    // Later trophies move down one place: after removing index 1 of three, the former index 2 is
    // index 1.
    trophies.erase(trophies.begin() + i);
    (*account)[AccountRecord::TROPHIES] = std::move(trophies);
    std::string stored = AccountRecord::name(*account);
    _server.save(&c, {LobbyText::lower(stored)});
    _server.notice(c, "Took \"" + title + "\" from " + stored + ".");
}

}  // namespace qel
