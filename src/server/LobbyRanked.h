#pragma once
// Ranked play: the queue, pairing by rating and wait, the table of paired
// matches, Elo settlement with experience and history, the void rules, and
// abandonment by a player who leaves.
//
// Matches are hosted by one of the two players. Their word is all the server
// has, so a result counts only when both seats report the same winner, or
// when one reports and the other has left the match; different reports void
// the match. A match with no result after MATCH_MAX_SECONDS is voided.
//
// A match is live once its host has said it started and both players are in
// the host's relay room (or the joiner has said so too); only a live match
// that lasted the configured minimum is rated, and only so many times a day
// between the same two accounts. Anything else ends void.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class LobbyRanked {
public:
    static constexpr int64_t START_RATING = 1500;
    static constexpr int64_t ELO_CLOSE = 200;
    static constexpr double ELO_WIDEN_SECONDS = 20.0;
    static constexpr int64_t XP_WIN = 100;
    static constexpr int64_t XP_LOSS = 40;
    static constexpr size_t HISTORY_KEEP = 10;
    static constexpr double MATCH_MAX_SECONDS = 14400.0;
    static constexpr const char* RANKED_MAP = "Grassy Hills";
    static constexpr const char* ARENA_MAP = "Redur'o Dudizera";

    struct Match {
        uint64_t host = 0;
        uint64_t join = 0;
        std::string host_name;
        std::string join_name;
        bool reported = false;
        double created = 0.0;
        bool live = false;
        double live_at = 0.0;       // Unix time it became live
        bool host_started = false;  // the host said it started
        bool join_started = false;  // the joiner said so too
        std::string build;
        std::string mode;
        std::string ip;
        int64_t port = 0;
        std::string map;
        int64_t relay = 0;
        bool has_address = false;
        // Each seat's report: the winner's lower-case name, "" for a draw.
        std::optional<std::string> host_report;
        std::optional<std::string> join_report;
        // Hosted by a match process: its one-time key ("" once used), its
        // process id and, once logged in, its connection.
        bool server = false;
        std::string key;
        int proc = 0;
        uint64_t conn = 0;
    };

    explicit LobbyRanked(LobbyServer& server);

    void on_queue_join(Client& c, const nlohmann::json& msg);
    void on_queue_leave(Client& c);
    void on_match_hosting(Client& c, const nlohmann::json& msg);
    void on_match_started(Client& c);
    void on_match_result(Client& c, const nlohmann::json& msg);
    void on_match_leave(Client& c);
    void on_ladder(Client& c, const nlohmann::json& msg);

    // Once per pass: makes at most one match.
    void pair_queue();
    // Once a second: voids player-hosted matches that never reported.
    void watch();

    bool in_queue(const Client& c) const;
    void leave_queue(const Client& c);
    // The unreported match the connection plays in, or -1.
    int64_t in_match(uint64_t conn) const;
    Match* match(int64_t id);
    // The live, unreported match whose relay is this room, or -1.
    int64_t match_using_room(int64_t room) const;
    // How a result came. Only one both players reported needs the match to
    // have lasted the minimum time: a quick agreed result may be a pair
    // trading ratings, while leaving loses however early.
    enum class ResultFrom { BOTH_REPORTS, FORFEIT, MATCH_PROCESS };
    void settle(int64_t id, const std::string& winner_name, ResultFrom from);
    // The other player wins a match its opponent left: told `text`, then
    // settled; or, when the match may not be rated, voided with the reason.
    void forfeit(int64_t id, const std::string& winner_name, const std::string& text);
    // After a connection joined a relay room: a match waiting for it goes live.
    void on_room_joined(const Client& c);
    // stop: the match's process is ended; else it is only marked settled.
    void void_match(int64_t id, const std::string& text, bool stop = true);
    // Match numbers are shared with match processes (a spare takes one
    // before its match is known).
    int64_t peek_match_number() const { return _next_match; }
    int64_t take_match_number() { return _next_match++; }
    void add_match(int64_t id, Match m);
    std::vector<int64_t> server_match_ids() const;
    // A player's connection leaves its matches; away: it may rejoin.
    void abandon_matches(uint64_t conn, bool away);
    // Whether the connection may join the relay room opened by opener: the
    // room of a ranked match takes its two players only.
    bool may_enter_room(uint64_t opener, const Client& c) const;
    nlohmann::json game_entries() const;
    int64_t rating_in(const std::string& lower_name, const std::string& mode);

    // A history entry at the front of the list, which keeps its newest ten.
    static void record(nlohmann::json& account, const std::string& vs, bool won, int64_t delta,
                       const std::string& map);

private:
    void _send_idle(Client& c);
    void _make_match(uint64_t a, uint64_t b);
    // w and l are the accounts of the winner and the loser.
    void _settle_ranked(int64_t id, const Match& m, const std::string& w_name, const std::string& l_name,
                        nlohmann::json& w, nlohmann::json& l);
    void _settle_arena(int64_t id, const Match& m, const std::string& w_name, const std::string& l_name,
                       nlohmann::json& w, nlohmann::json& l);
    void _end_match(int64_t id, bool was_live);
    void _apply_reports(int64_t id);
    // Goes live when both players are in.
    void _check_live(int64_t id);
    // "" when the match may be rated now, else the void text.
    std::string _unrated_reason(const Match& m, ResultFrom from) const;
    Client* _player(uint64_t conn, const std::string& name);

    LobbyServer& _server;
    std::vector<uint64_t> _queue;
    std::map<int64_t, Match> _matches;
    // Settlement times per pair of lower-case names (in order), last 24 hours.
    std::map<std::pair<std::string, std::string>, std::vector<double>> _pair_settled;
    int64_t _next_match = 1;
};

}  // namespace qel
