/*
 * Takes players from the ranked queue through a match to the rating change or the void that ends
 * it. pair_queue() picks two waiting players and either a match process or one of the players
 * hosts; a player-hosted match then collects the host's address, the start messages and room
 * entries until _check_live() marks it live. Reports, departures and forfeits lead to settle() or
 * void_match(), and both remove the match. Everything hangs on _matches, keyed by match number,
 * while _pair_settled remembers recent settlements of each pair for the daily cap. Accounts change
 * only in the settling methods, each of which computes one delta for both players.
 */
#include "server/LobbyRanked.h"

#include <algorithm>
#include <ctime>

#include "platform/log/Log.h"
#include "server/AccountRecord.h"
#include "server/ArenaRuns.h"
#include "server/Client.h"
#include "server/EloRating.h"
#include "server/LobbyClock.h"
#include "server/LobbyGames.h"
#include "server/LobbyJson.h"
#include "server/LobbyLadders.h"
#include "server/LobbyRejoin.h"
#include "server/LobbyServer.h"
#include "server/LobbySocial.h"
#include "server/MatchProcesses.h"
#include "server/LobbyText.h"
#include "server/QueuePairing.h"
#include "server/RelayRooms.h"
#include "server/ServerAchievements.h"
#include "server/ServerMatches.h"

namespace qel {

using nlohmann::json;

namespace {

std::string utc_date() {
    return LobbyClock::utc_stamp().substr(0, 10);
}

// The two players' lower-case names in order, the key of their daily count.
std::pair<std::string, std::string> pair_key(const LobbyRanked::Match& m) {
    std::string a = LobbyText::lower(m.host_name);
    std::string b = LobbyText::lower(m.join_name);
    // Without a fixed order a pair would have two counts, one for each way of hosting. "Zed"
    // hosting "amy" and "amy" hosting "Zed" both give the key {"amy", "zed"}.
    if (b < a) std::swap(a, b);
    return {a, b};
}

}  // namespace

LobbyRanked::LobbyRanked(LobbyServer& server) : _server(server) {}

bool LobbyRanked::in_queue(const Client& c) const {
    return std::find(_queue.begin(), _queue.end(), c.id) != _queue.end();
}

void LobbyRanked::leave_queue(const Client& c) {
    _queue.erase(std::remove(_queue.begin(), _queue.end(), c.id), _queue.end());
}

// Returns the lowest-numbered unreported match that seats the connection, or -1. The message
// handlers pass the result straight on to match() and rely on getting null when there is none.
int64_t LobbyRanked::in_match(uint64_t conn) const {
    for (const auto& [id, m] : _matches) {
        if (!m.reported && (m.host == conn || m.join == conn)) return id;
    }
    return -1;
}

// The pointer leads into the map, so it stays valid while other matches come and go but not after
// this one is erased, as settle(), void_match() and _end_match() do.
LobbyRanked::Match* LobbyRanked::match(int64_t id) {
    auto it = _matches.find(id);
    return it == _matches.end() ? nullptr : &it->second;
}

int64_t LobbyRanked::match_using_room(int64_t room) const {
    for (const auto& [id, m] : _matches) {
        // A relay of 0 means the match has no relay room, so it must not match a query for room 0.
        if (m.live && !m.reported && m.relay != 0 && m.relay == room) return id;
    }
    return -1;
}

int64_t LobbyRanked::rating_in(const std::string& lower_name, const std::string& mode) {
    const json* acc = _server.store().find(lower_name);
    if (!acc) return START_RATING;
    return AccountRecord::rating_in(*acc, mode);
}

// The player's connection while it is still the one logged in under the name.
Client* LobbyRanked::_player(uint64_t conn, const std::string& name) {
    Client* c = _server.find_client(conn);
    // The connection id alone is not enough, because the seat belongs to an account: a connection
    // now logged in under another name must not act or be messaged as the player.
    if (!c || !c->logged_in() || LobbyText::lower(c->user) != LobbyText::lower(name)) return nullptr;
    return c;
}

void LobbyRanked::_send_idle(Client& c) {
    _server.send(c, {{"t", "queue"}, {"state", "idle"}, {"waited", 0}});
}

void LobbyRanked::on_queue_join(Client& c, const json& msg) {
    // A connection that is already queued, hosts a listing or sits in an unfinished match is
    // ignored without a reply, which keeps it from holding two seats at once.
    if (in_queue(c) || _server.games().has_listing(c.id) || in_match(c.id) >= 0) return;
    int64_t turn_time = LobbyJson::int_of(msg, "turn_time", 60);
    // Only 60 and 8 are accepted; a request for 30 becomes 60. Arena overrides the choice with 8
    // further down.
    if (turn_time != 60 && turn_time != 8) turn_time = 60;
    std::string mode = LobbyJson::text_of(msg, "mode") == "arena" ? "arena" : "";
    if (mode == "arena") {
        turn_time = 8;
        const json* acc = _server.store().find(c.user);
        if (!acc || !ArenaRuns::has_book(*acc)) {
            _server.error(c, "Draft your Arena book first.");
            return _send_idle(c);
        }
    }
    // Server-run matches are played by this server's own game build.
    const MatchProcesses& procs = _server.processes();
    // The build is compared only while match processes are on. A refused player gets the error and
    // then the idle state, and never enters the queue.
    if (procs.on() && c.build != procs.build()) {
        std::string on = procs.version().empty() ? "a newer version" : "Qel " + procs.version();
        std::string have = c.version.empty() || c.version == "dev" ? "" : " (you have Qel " + c.version + ")";
        _server.error(c, "Ranked games here are on " + on + have + ". Get the latest Qel to play ranked.");
        return _send_idle(c);
    }
    // These fields have to be set before the next pairing pass, since pair_queue() reads the wait,
    // turn time and mode from the client and the queue itself holds only ids.
    c.queued_at = LobbyClock::unix_now();
    c.queue_time = turn_time;
    c.queue_mode = mode;
    _queue.push_back(c.id);
    _server.send(c, {{"t", "queue"}, {"state", "searching"}, {"waited", 0}});
    _server.social().broadcast_online();
}

void LobbyRanked::on_queue_leave(Client& c) {
    leave_queue(c);
    _send_idle(c);
    _server.social().broadcast_online();
}

// Makes at most one pair per call; further pairs wait for later calls.
void LobbyRanked::pair_queue() {
    if (_queue.size() < 2) return;
    // Each rating is read once per pass.
    std::vector<QueuePairing::Entry> entries(_queue.size());
    for (size_t i = 0; i < _queue.size(); ++i) {
        const Client* c = _server.find_client(_queue[i]);
        QueuePairing::Entry& e = entries[i];
        // A vanished connection keeps its slot, marked as not present, because the indices that
        // come back from the pairing are used directly on _queue.
        e.present = c != nullptr;
        if (!c) continue;
        e.build = c->build;
        e.turn_time = c->queue_time;
        e.mode = c->queue_mode;
        e.rating = rating_in(LobbyText::lower(c->user), c->queue_mode);
        e.queued_at = c->queued_at;
    }
    auto pair = QueuePairing::best(entries, LobbyClock::unix_now(), ELO_CLOSE, ELO_WIDEN_SECONDS);
    if (!pair) return;
    // A match process hosts the pair when one can be had.
    if (_server.server_matches().start(_queue[pair->first], _queue[pair->second])) return;
    // Reached when no match process took the pair, so one of the two players hosts. The ids are
    // passed by value, so they survive the removal of both from _queue.
    _make_match(_queue[pair->first], _queue[pair->second]);
}

void LobbyRanked::_make_match(uint64_t a_id, uint64_t b_id) {
    Client* a = _server.find_client(a_id);
    Client* b = _server.find_client(b_id);
    // Checked before anything is changed: if either player is gone, the other one stays in the
    // queue.
    if (!a || !b) return;
    // The player the server's own network reaches hosts.
    if (_server.near(*b) && !_server.near(*a)) std::swap(a, b);
    leave_queue(*a);
    leave_queue(*b);
    int64_t id = take_match_number();
    Match m;
    m.host = a->id;
    m.join = b->id;
    m.host_name = a->user;
    m.join_name = b->user;
    m.created = LobbyClock::unix_now();
    m.build = a->build;
    m.mode = a->queue_mode;
    _matches[id] = m;
    bool arena = m.mode == "arena";
    std::string a_lower = LobbyText::lower(a->user);
    std::string b_lower = LobbyText::lower(b->user);
    // The host alone is sent the turn time, map and Arena books. The joiner learns the map and
    // address later, from the match_ready message that on_match_hosting() sends.
    _server.send(*a, {{"t", "match_found"},
                      {"id", id},
                      {"role", "host"},
                      {"opponent", b->user},
                      {"opponent_rating", rating_in(b_lower, m.mode)},
                      {"mode", m.mode},
                      {"turn_time", a->queue_time},
                      {"map", arena ? ARENA_MAP : RANKED_MAP},
                      {"arena_books", arena ? _server.arena().books(a_lower, b_lower) : json::object()}});
    _server.send(*b, {{"t", "match_found"},
                      {"id", id},
                      {"role", "join"},
                      {"opponent", a->user},
                      {"opponent_rating", rating_in(a_lower, m.mode)},
                      {"mode", m.mode}});
    Log::info("ranked match ", id, ": ", a->user, " hosts ", b->user);
    _server.social().broadcast_online();
}

void LobbyRanked::on_match_hosting(Client& c, const json& msg) {
    int64_t id = in_match(c.id);
    Match* m = match(id);
    if (!m || m->host != c.id || m->server) return;
    // The address comes from the connection as the server sees it, and no address is read from the
    // message.
    m->ip = _server.game_address(c.ip);
    auto port = msg.find("port");
    // A missing or non-numeric port becomes 7777, and others are brought into range: 80 becomes
    // 1024 and 70000 becomes 65535.
    m->port = port == msg.end() ? 7777 : LobbyJson::clamp_number(*port, 7777, 1024, 65535);
    m->map = LobbyText::first(LobbyJson::text_of(msg, "map"), 40);
    // The room is recorded only when the host holds seat 1 in it; otherwise 0 tells the joiner
    // that there is no relay room.
    m->relay = c.pid == 1 ? c.room : 0;
    m->has_address = true;
    if (Client* joiner = _player(m->join, m->join_name)) {
        _server.send(*joiner,
                     {{"t", "match_ready"}, {"id", id}, {"ip", m->ip}, {"port", m->port}, {"map", m->map}, {"relay", m->relay}});
    }
}

void LobbyRanked::on_match_started(Client& c) {
    int64_t id = in_match(c.id);
    Match* m = match(id);
    // A server-run match starts when its match process says so.
    if (!m || m->server) return;
    // The two flags weigh differently in _check_live(): the host's is required, while the joiner's
    // can be replaced by sharing the host's room.
    if (m->host == c.id) m->host_started = true;
    else m->join_started = true;
    _check_live(id);
}

void LobbyRanked::on_room_joined(const Client& c) {
    int64_t id = in_match(c.id);
    // The joiner may enter the room after the host has reported the start, so the live check has
    // to run again here.
    if (id >= 0) _check_live(id);
}

void LobbyRanked::_check_live(int64_t id) {
    Match* m = match(id);
    // The live test makes the change happen once, so repeated start messages cannot reset live_at
    // and with it the minimum playing time.
    if (!m || m->server || m->live || m->reported || !m->host_started) return;
    Client* host = _player(m->host, m->host_name);
    Client* joiner = _player(m->join, m->join_name);
    if (!host || !joiner) return;
    // Rooms count as shared only if the host holds seat 1 of a real room. Without the test for 0,
    // two players who are in no room at all would seem to be together.
    bool same_room = host->pid == 1 && host->room != 0 && joiner->room == host->room;
    if (!same_room && !m->join_started) return;
    m->live = true;
    m->live_at = LobbyClock::unix_now();
    // Live matches are the ones game_entries() shows, so this is the moment the match can appear
    // in the games list.
    _server.games().broadcast_games();
}

// Returns the text to void the match with, or an empty string when it may be rated. It reads state
// without changing it, so forfeit() can ask first and settle() can ask again.
std::string LobbyRanked::_unrated_reason(const Match& m, ResultFrom from) const {
    if (!m.live) return "The match ended before it began. No rating change.";
    double now = LobbyClock::unix_now();
    // Only results agreed by both reports need the minimum time; a forfeit of a live match counts
    // from its first second.
    if (from == ResultFrom::BOTH_REPORTS && now - m.live_at < _server.config().min_match_seconds)
        return "The match ended too soon to be rated. No rating change.";
    auto it = _pair_settled.find(pair_key(m));
    int cap = std::max(0, _server.config().rated_pair_daily_max);
    if (it != _pair_settled.end()) {
        // The day is a sliding 24 hours, not a calendar date. With a cap of 3 and settlements 25,
        // 20 and 5 hours ago, two count and the next match is rated; with a third inside the
        // window it is refused.
        size_t recent = static_cast<size_t>(
            std::count_if(it->second.begin(), it->second.end(), [now](double t) { return now - t < 86400.0; }));
        if (recent >= static_cast<size_t>(cap)) {
            return "You have had " + std::to_string(cap) +
                   " rated matches against each other today. No rating change.";
        }
    }
    return {};
}

void LobbyRanked::forfeit(int64_t id, const std::string& winner_name, const std::string& text) {
    Match* m = match(id);
    if (!m || m->reported) return;
    // Asked before the winner is told of a win, because settle() would void the match for the same
    // reason and the player would get two conflicting messages.
    if (std::string why = _unrated_reason(*m, ResultFrom::FORFEIT); !why.empty()) return void_match(id, why);
    // Any name other than the host's is taken as the joiner winning, so callers must pass one of
    // the match's two names.
    bool host_wins = LobbyText::lower(winner_name) == LobbyText::lower(m->host_name);
    if (Client* winner = host_wins ? _player(m->host, m->host_name) : _player(m->join, m->join_name))
        _server.send(*winner, {{"t", "match_void"}, {"text", text}});
    settle(id, winner_name, ResultFrom::FORFEIT);
}

void LobbyRanked::on_match_result(Client& c, const json& msg) {
    int64_t id = in_match(c.id);
    Match* m = match(id);
    // A server-run match takes its result from its match process alone.
    if (!m || m->server) return;
    std::string winner = LobbyText::lower(LobbyText::strip(LobbyJson::text_of(msg, "winner")));
    // An empty winner stands for a draw and is let through. A name that belongs to neither player
    // is dropped, and the earlier report, if there was one, stays.
    if (!winner.empty() && winner != LobbyText::lower(m->host_name) && winner != LobbyText::lower(m->join_name))
        return;
    if (m->host == c.id) m->host_report = winner;
    else m->join_report = winner;
    _apply_reports(id);
}

void LobbyRanked::_apply_reports(int64_t id) {
    Match* m = match(id);
    if (!m) return;
    // A seat has left when its player is neither connected nor away with a
    // chance to come back.
    auto gone = [&](uint64_t conn, const std::string& name) {
        // A player who is away still holds the seat, so a single report waits rather than deciding
        // the match during a short loss of connection.
        return !_player(conn, name) && !_server.rejoin().is_away(LobbyText::lower(name), id);
    };
    std::optional<std::string> result;
    // One report with the other player gone: that player left.
    ResultFrom from = ResultFrom::FORFEIT;
    if (m->host_report && m->join_report) {
        from = ResultFrom::BOTH_REPORTS;
        // Both reports were lower-cased on arrival, so differing capitals are no dispute. Two
        // empty reports agree as well and end below as a draw.
        if (*m->host_report != *m->join_report) {
            return void_match(id, "The two players reported different results. No rating change.");
        }
        result = m->host_report;
    } else if (m->host_report && gone(m->join, m->join_name)) {
        result = m->host_report;
    } else if (m->join_report && gone(m->host, m->host_name)) {
        result = m->join_report;
    }
    // One report with the other seat still held decides nothing; the match stays open until the
    // second report comes or that player leaves.
    if (!result) return;
    if (result->empty()) return void_match(id, "A draw. No rating change.");
    // Reports are lower-case, so the winner is turned back into the name as stored in the match
    // before settling.
    settle(id, *result == LobbyText::lower(m->host_name) ? m->host_name : m->join_name, from);
}

void LobbyRanked::on_match_leave(Client& c) {
    abandon_matches(c.id, false);
}

// Puts the game at the front of the account's history and trims from the back, so the oldest
// entries go first. A missing history, or one that is not an array, starts afresh.
void LobbyRanked::record(json& account, const std::string& vs, bool won, int64_t delta, const std::string& map) {
    json history = account.contains(AccountRecord::HISTORY) && account[AccountRecord::HISTORY].is_array() ? account[AccountRecord::HISTORY] : json::array();
    history.insert(history.begin(), json{{"vs", vs}, {"won", won}, {"delta", delta}, {"map", map}, {"date", utc_date()}});
    while (history.size() > HISTORY_KEEP) history.erase(history.end() - 1);
    account[AccountRecord::HISTORY] = std::move(history);
}

void LobbyRanked::settle(int64_t id, const std::string& winner_name, ResultFrom from) {
    auto it = _matches.find(id);
    if (it == _matches.end() || it->second.reported) return;
    if (std::string why = _unrated_reason(it->second, from); !why.empty()) return void_match(id, why);
    // Set before the accounts are touched: from here in_match() and game_entries() pass over the
    // match, and a second settle() returns at once, so it cannot be rated twice.
    it->second.reported = true;
    Match m = it->second;
    std::vector<double>& times = _pair_settled[pair_key(m)];
    double now = LobbyClock::unix_now();
    times.erase(std::remove_if(times.begin(), times.end(), [now](double t) { return now - t >= 86400.0; }),
                times.end());
    // The newest time goes to the end, which watch() relies on when it looks only at the last one
    // to decide whether the pair can be forgotten.
    times.push_back(now);
    bool host_won = LobbyText::lower(winner_name) == LobbyText::lower(m.host_name);
    const std::string& w_name = host_won ? m.host_name : m.join_name;
    const std::string& l_name = host_won ? m.join_name : m.host_name;
    json* w = _server.store().find(w_name);
    json* l = _server.store().find(l_name);
    // If either account no longer exists, neither is changed; the match is just closed.
    if (!w || !l) return _end_match(id, m.live);
    if (m.mode == "arena") _settle_arena(id, m, w_name, l_name, *w, *l);
    else _settle_ranked(id, m, w_name, l_name, *w, *l);
}

void LobbyRanked::_settle_ranked(int64_t id, const Match& m, const std::string& w_name,
                                 const std::string& l_name, json& w, json& l) {
    // Both ratings are read before either is written, so the one delta rests on the values from
    // before the match.
    int64_t rw = AccountRecord::rating(w);
    int64_t rl = AccountRecord::rating(l);
    int64_t delta = EloRating::delta(rw, rl);
    w[AccountRecord::RATING] = rw + delta;
    // A rating never drops below 0: a loser at 10 with a delta of 16 ends at 0, not -6.
    l[AccountRecord::RATING] = std::max<int64_t>(0, rl - delta);
    record(w, AccountRecord::name(l), true, delta, m.map);
    record(l, AccountRecord::name(w), false, -delta, m.map);
    w[AccountRecord::XP] = AccountRecord::xp(w) + XP_WIN;
    w[AccountRecord::GAMES] = AccountRecord::games(w) + 1;
    w[AccountRecord::WINS] = AccountRecord::wins(w) + 1;
    l[AccountRecord::XP] = AccountRecord::xp(l) + XP_LOSS;
    l[AccountRecord::GAMES] = AccountRecord::games(l) + 1;
    l[AccountRecord::LOSSES] = AccountRecord::losses(l) + 1;
    // The checks follow the counters so that they see this match included, and come before save()
    // so that what they add to the records is stored with it.
    _server.achievements().check(w);
    _server.achievements().check(l);
    _server.save(_server.client_of(w_name), {w_name, l_name});
    Log::info("ranked match ", id, ": ", w_name, " beat ", l_name, " (+/-", delta, ")");
    for (auto [name, sign] : {std::pair<std::string, int64_t>{w_name, 1}, {l_name, -1}}) {
        const json* acc = _server.store().find(name);
        // Looked up by account name, not by the match's connection id, so a player who has logged
        // in again on another connection still gets the new rating. A player who is offline is
        // skipped.
        if (Client* c = _server.client_of(name); c && acc) {
            _server.send(*c, {{"t", "rating"},
                              {"rating", AccountRecord::rating(*acc)},
                              {"games", AccountRecord::games(*acc)},
                              {"wins", AccountRecord::wins(*acc)},
                              {"losses", AccountRecord::losses(*acc)},
                              {"xp", AccountRecord::xp(*acc)},
                              {"delta", sign * delta}});
        }
    }
    _end_match(id, m.live);
}

void LobbyRanked::_settle_arena(int64_t id, const Match& m, const std::string& w_name,
                                const std::string& l_name, json& w, json& l) {
    int64_t rw = AccountRecord::arena_rating(w);
    int64_t rl = AccountRecord::arena_rating(l);
    int64_t delta = EloRating::delta(rw, rl);
    int64_t streak = AccountRecord::arena_streak(w) + 1;
    w[AccountRecord::ARENA_RATING] = rw + delta;
    w[AccountRecord::ARENA_GAMES] = AccountRecord::arena_games(w) + 1;
    w[AccountRecord::ARENA_WINS] = AccountRecord::arena_wins(w) + 1;
    w[AccountRecord::ARENA_STREAK] = streak;
    // Best follows the streak only when passed: a streak going from 4 to 5 with best 4 makes best
    // 5, while one going from 2 to 3 with best 7 leaves 7.
    w[AccountRecord::ARENA_BEST] = std::max(AccountRecord::arena_best(w), streak);
    l[AccountRecord::ARENA_RATING] = std::max<int64_t>(0, rl - delta);
    l[AccountRecord::ARENA_GAMES] = AccountRecord::arena_games(l) + 1;
    l[AccountRecord::ARENA_LOSSES] = AccountRecord::arena_losses(l) + 1;
    // A loss ends the run: the streak returns to 0 and the stored run is removed, while the best
    // streak is kept. Erasing a key that is absent does nothing.
    l[AccountRecord::ARENA_STREAK] = 0;
    l.erase(AccountRecord::ARENA_RUN);
    record(w, AccountRecord::name(l), true, delta, "Arena");
    record(l, AccountRecord::name(w), false, -delta, "Arena");
    w[AccountRecord::XP] = AccountRecord::xp(w) + XP_WIN;
    l[AccountRecord::XP] = AccountRecord::xp(l) + XP_LOSS;
    _server.achievements().check(w);
    _server.achievements().check(l);
    _server.save(_server.client_of(w_name), {w_name, l_name});
    Log::info("arena match ", id, ": ", w_name, " beat ", l_name, " (+/-", delta, ", streak ", streak, ")");
    for (auto [name, sign] : {std::pair<std::string, int64_t>{w_name, 1}, {l_name, -1}}) {
        if (Client* c = _server.client_of(name)) _server.arena().send_stats(*c, sign * delta);
    }
    _end_match(id, m.live);
}

void LobbyRanked::_end_match(int64_t id, bool was_live) {
    // Erased before the broadcasts, so the lists are built without this match. The games list is
    // marked only for a match that was live, as others were never in it.
    _matches.erase(id);
    _server.processes().settled(id);
    _server.social().broadcast_online();
    if (was_live) _server.games().broadcast_games();
}

void LobbyRanked::void_match(int64_t id, const std::string& text, bool stop) {
    auto it = _matches.find(id);
    if (it == _matches.end()) return;
    // A copy, since both seats are still needed for the messages while the entry itself is about
    // to go.
    Match m = it->second;
    for (auto [conn, name] : {std::pair<uint64_t, std::string>{m.host, m.host_name}, {m.join, m.join_name}}) {
        if (Client* c = _player(conn, name)) _server.send(*c, {{"t", "match_void"}, {"text", text}});
    }
    _matches.erase(it);
    // The caller chooses whether the match's process is to be stopped or just told that the match
    // is settled.
    if (stop) _server.processes().stop(id);
    else _server.processes().settled(id);
    Log::info("ranked match ", id, " void: ", text);
    _server.social().broadcast_online();
    _server.games().broadcast_games();
}

void LobbyRanked::abandon_matches(uint64_t conn, bool away) {
    // The ids are gathered first because handling a match can erase it from _matches, which would
    // break a loop running over the map.
    std::vector<int64_t> ids;
    for (const auto& [id, m] : _matches) {
        if (!m.reported && (m.host == conn || m.join == conn)) ids.push_back(id);
    }
    for (int64_t id : ids) {
        Match* m = match(id);
        if (!m) continue;
        bool leaver_hosts = m->host == conn;
        uint64_t other_conn = leaver_hosts ? m->join : m->host;
        std::string other_name = leaver_hosts ? m->join_name : m->host_name;
        const std::optional<std::string>& other_report = leaver_hosts ? m->join_report : m->host_report;
        Client* other = _player(other_conn, other_name);
        // A lost connection in a live match changes nothing yet: the match stays open and the
        // opponent is only told how long the player has to return.
        if (m->live && away) {
            if (other) {
                _server.notice(*other, "Your opponent lost their connection. They have " +
                                           std::to_string(_server.config().rejoin_seconds) +
                                           " seconds to come back.");
            }
            continue;
        }
        if (m->live) {
            // A result the remaining player already sent stands: the leaver
            // did not dispute it.
            if (other_report) {
                // The leaver may still be connected, as after on_match_leave(), and _player()
                // would find them and keep the report waiting. Clearing the seat makes it count as
                // left, so _apply_reports() can act on the one report.
                if (leaver_hosts) m->host = 0;
                else m->join = 0;
                _apply_reports(id);
                continue;
            }
            // This is not yet a certain win: forfeit() voids the match instead when the pair has
            // reached its daily cap.
            forfeit(id, other_name, "Your opponent left the ranked match. You win by forfeit.");
            continue;
        }
        // The match never went live, so nobody is rated and the remaining player is only told that
        // it is off.
        if (other) {
            _server.send(*other, {{"t", "match_void"},
                                  {"text", "Your opponent left before the ranked match began. No rating change."}});
        }
        _matches.erase(id);
        _server.processes().stop(id);
        _server.social().broadcast_online();
    }
}

bool LobbyRanked::may_enter_room(uint64_t opener, const Client& c) const {
    for (const auto& [id, m] : _matches) {
        (void)id;
        // A server-run match's room is opened by its match process.
        if (m.reported || (m.server ? m.conn != opener : m.host != opener)) continue;
        std::string lower = LobbyText::lower(c.user);
        return !lower.empty() && (lower == LobbyText::lower(m.host_name) || lower == LobbyText::lower(m.join_name));
    }
    return true;
}

void LobbyRanked::add_match(int64_t id, Match m) { _matches[id] = std::move(m); }

std::vector<int64_t> LobbyRanked::server_match_ids() const {
    std::vector<int64_t> out;
    for (const auto& [id, m] : _matches) {
        if (m.server) out.push_back(id);
    }
    return out;
}

json LobbyRanked::game_entries() const {
    json out = json::array();
    for (const auto& [id, m] : _matches) {
        // Both conditions matter: a match can go live through the start messages before the host
        // has given an address, and without one there is nothing to connect to.
        if (!m.live || m.reported || !m.has_address) continue;
        out.push_back({{"id", "r" + std::to_string(id)},
                       {"title", m.host_name + " vs " + m.join_name},
                       {"host", m.host_name},
                       {"map", m.map},
                       {"players", 2},
                       {"max", 2},
                       {"ip", m.ip},
                       {"port", m.port},
                       {"status", "playing"},
                       {"ranked", true},
                       {"build", m.build},
                       {"order", m.created},
                       {"relay", _server.rooms().exists(m.relay) ? m.relay : 0}});
    }
    return out;
}

void LobbyRanked::watch() {
    double now = LobbyClock::unix_now();
    std::vector<int64_t> stale;
    for (const auto& [id, m] : _matches) {
        // Server-run matches are watched with their processes.
        if (!m.reported && !m.server && now - m.created > MATCH_MAX_SECONDS) stale.push_back(id);
    }
    for (int64_t id : stale) void_match(id, "The ranked match ran too long. No rating change.");
    // Pairs whose last settlement is a day old are forgotten.
    for (auto it = _pair_settled.begin(); it != _pair_settled.end();) {
        // The last time is the newest, so once it is a day old none of the pair's times can count
        // toward the cap.
        bool old = it->second.empty() || now - it->second.back() >= 86400.0;
        it = old ? _pair_settled.erase(it) : std::next(it);
    }
}

void LobbyRanked::on_ladder(Client& c, const json& msg) {
    LobbyLadders& ladders = _server.ladders();
    std::string me = LobbyText::lower(c.user);
    if (LobbyJson::text_of(msg, "mode") == "arena") {
        _server.send(c, {{"t", "ladder"},
                         {"mode", "arena"},
                         {"players", ladders.arena_ladder(LobbyLadders::LADDER_SIZE)},
                         {"you", ladders.arena_place(me)}});
        return;
    }
    // This reply has no mode field, unlike the Arena one. The player's own rank is sent even when
    // it lies beyond the listed entries, and is 0 without ranked games.
    _server.send(c, {{"t", "ladder"},
                     {"players", ladders.rating_ladder(LobbyLadders::LADDER_SIZE)},
                     {"you", ladders.rating_rank(me)}});
}

}  // namespace qel
