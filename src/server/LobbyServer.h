#pragma once
// The lobby server: one event loop that runs the sockets, the hashing
// completions and a fixed-rate pass (60 a second, 125 while a relay room is
// open). Messages are handled on that one thread as they arrive, each whole
// before the next and in arrival order per connection, so handlers need no
// locks and a relay frame never waits for a pass. The pass runs the timers,
// the ranked pairing and the drops of closed connections.
// Password hashes run on worker threads; while one runs for a connection, that
// connection's later messages wait for it.
//
// Output is queued at once and written by the transport across loop turns, one
// serialised copy shared by every receiver, so a message to everyone does not
// hold up reading. What is queued is bounded per connection, for lobby
// messages alone and over all connections; a connection's own requests wait
// while much is queued for it, and its relay frames while it sends faster than
// its byte rate. State-changing requests pass a per-connection token bucket.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/WsServer.h"
#include "server/AccountStore.h"
#include "server/Client.h"
#include "server/DataFolderLock.h"
#include "server/LobbyConfig.h"

namespace boost::asio {
class io_context;
}

namespace qel {

class ArenaRuns;
class CustomServerGames;
class MatchProcesses;
class PatchOffers;
class ServerAchievements;
class ServerMatches;
class HotfixTable;
class LobbyAccounts;
class LobbyGames;
class LobbyLadders;
class LobbyRanked;
class LobbyRejoin;
class LobbySocial;
class LogReports;
class PasswordHasher;
class RelayRooms;

class LobbyServer : private WsServer::Events {
public:
    static constexpr int PROTOCOL_VERSION = 1;
    static constexpr int LOOP_HZ = 60;
    static constexpr int RELAY_HZ = 125;
    static constexpr size_t TEXT_LIMIT = 12000;
    static constexpr size_t REPORT_MAX_CHARS = 200000;
    static constexpr const char* MOTD = "Welcome to Qel!";
    // Inbound cap of the framing layer, in bytes: holds a log report of the
    // largest accepted size.
    static constexpr size_t INBOUND_MAX_BYTES = 1 << 18;
    // Messages read ahead per connection before its reading pauses.
    static constexpr size_t INBOX_MAX = 64;
    // ... or this many bytes, so a connection waiting for a hash cannot park
    // 64 messages of the largest size.
    static constexpr size_t INBOX_MAX_BYTES = size_t(1) << 20;

    explicit LobbyServer(LobbyConfig config);
    ~LobbyServer() override;
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Start-up after the one-shot commands: TLS, accounts, listening. Prints
    // the start-up lines; on failure prints the error and returns false.
    bool start();
    // Runs the loop until stop() (callable from any thread), then writes
    // what waited to be written: coalesced changes and earlier failed saves.
    void run();
    void stop();

    uint16_t port() const { return _port; }
    bool secure() const;
    const LobbyConfig& config() const { return _config; }

    // Counters for tools, readable from any thread.
    uint64_t passes() const { return _passes.load(); }
    // Bytes queued for all connections (the server's queues and the
    // transport's), now and at most so far.
    size_t queued_bytes() const { return _queued_now.load(); }
    size_t queued_peak() const { return _queued_peak.load(); }
    size_t connections() const { return _connection_count.load(); }
    // Connections closed so far for reading too slowly.
    uint64_t closed_behind() const { return _closed_behind.load(); }
    int hashes_in_flight() const;

    // Operations the handlers share.
    using Bytes = std::shared_ptr<const std::string>;
    void send(Client& c, const nlohmann::json& msg);
    void put(Client& c, std::string data, bool binary);
    // The wire form of a message once, for putting to many connections.
    static Bytes wire(const nlohmann::json& msg);
    // bulk: one of many copies (a broadcast), written after what is owed to
    // one connection alone.
    void put(Client& c, const Bytes& data, bool binary, bool bulk = false);
    void broadcast(const nlohmann::json& msg);
    void error(Client& c, const std::string& reason);
    void notice(Client& c, const std::string& text);
    Client* find_client(uint64_t id);
    const Client* find_client(uint64_t id) const;
    // The connection logged in under an account, or null.
    Client* client_of(std::string_view name);
    std::map<uint64_t, std::unique_ptr<Client>>& clients() { return _clients; }
    void index_name(const std::string& lower, uint64_t id) { _name_index[lower] = id; }
    void unindex_name(const std::string& lower, uint64_t id);
    void close_connection(Client& c, uint16_t code, std::string_view reason);

    AccountStore& store() { return _store; }
    LobbyAccounts& accounts() { return *_accounts; }
    LobbySocial& social() { return *_social; }
    PasswordHasher& hasher() { return *_hasher; }
    LobbyGames& games() { return *_games; }
    const RelayRooms& rooms() const { return *_rooms; }
    RelayRooms& rooms() { return *_rooms; }
    LobbyRanked& ranked() { return *_ranked; }
    LobbyRejoin& rejoin() { return *_rejoin; }
    LobbyLadders& ladders() { return *_ladders; }
    ArenaRuns& arena() { return *_arena; }
    HotfixTable& hotfixes() { return *_hotfix; }
    MatchProcesses& processes() { return *_processes; }
    ServerMatches& server_matches() { return *_server_matches; }
    CustomServerGames& customs() { return *_customs; }
    ServerAchievements& achievements() { return *_achievements; }
    // Saves accounts; when that fails, tells c (when given) and leaves the
    // retry to the loop.
    bool save(Client* c, const std::vector<std::string>& names);

    std::string game_address(const std::string& ip) const;
    bool near(const Client& c) const;

    bool has_listing(const Client& c) const;
    bool in_queue(const Client& c) const;
    bool in_ranked_match(const Client& c) const;
    nlohmann::json games_list() const;
    nlohmann::json tuning() const;
    void offer_rejoin(Client& c);
    void broadcast_games();
    // What a connection leaves when a newer login takes its account: its
    // room (noting a game it may rejoin), its ranked matches and its listing.
    void leave_for_takeover(Client& c);
    // What a logout leaves; true when the connection had a listing (the games
    // list is broadcast once the logout is done).
    bool leave_for_logout(Client& c);

    // The connection's messages after a finished hash.
    void resume(uint64_t id);
    // Runs f on the loop after the handlers already waiting there, before
    // anything read later.
    void later(std::function<void()> f);

private:
    // Transport events.
    WsServer::ConnId on_accept(const std::string& ip) override;
    void on_open(WsServer::ConnId id) override;
    void on_message(WsServer::ConnId id, std::string data, bool binary) override;
    void on_closed(WsServer::ConnId id) override;
    void on_drained(WsServer::ConnId id) override;

    void _schedule_pass();
    void _pass();
    void _poll(uint64_t id, std::chrono::steady_clock::time_point now);
    void _handle_inbox(uint64_t id);
    void _read_text(Client& c, const std::string& text);
    struct Route;
    static const Route* _route(std::string_view type);
    void _dispatch(Client& c, const std::string& type, const nlohmann::json& msg);
    bool _allowed(Client& c, const std::string& type);
    bool _write(Client& c, const Bytes& data, bool binary, bool bulk);
    void _flush(Client& c);
    void _unqueue(Client& c, const Client::Out& out);
    // Drops what is queued for c and closes it as too far behind.
    void _too_far_behind(Client& c);
    void _count_queued();
    // Pauses or resumes reading a connection's requests: paused while its
    // inbox or what is queued for it is large.
    void _steer_reading(Client& c);
    void _check_anonymous(Client& c, std::chrono::steady_clock::time_point now);
    void _drop(uint64_t id);
    void _on_hello(Client& c, const nlohmann::json& msg);

    // Match processes, update offers, achievements and trophies.
    void _on_match_process_message(Client& c, const std::string& type, const nlohmann::json& msg);
    void _on_patch_get(Client& c, const nlohmann::json& msg);
    void _on_match_login(Client& c, const nlohmann::json& msg);
    void _offer_update(Client& c);
    void _on_achievement_message(Client& c, const std::string& type, const nlohmann::json& msg);

    LobbyConfig _config;
    DataFolderLock _lock;  // held from start() on; the one-shot commands refuse while it is
    std::unique_ptr<boost::asio::io_context> _io;
    std::unique_ptr<WsServer> _ws;
    struct Timer;
    std::unique_ptr<Timer> _timer;
    AccountStore _store;
    std::unique_ptr<PasswordHasher> _hasher;
    std::unique_ptr<LobbyAccounts> _accounts;
    std::unique_ptr<LobbySocial> _social;
    std::unique_ptr<LobbyGames> _games;
    std::unique_ptr<RelayRooms> _rooms;
    std::unique_ptr<LobbyRanked> _ranked;
    std::unique_ptr<LobbyRejoin> _rejoin;
    std::unique_ptr<LobbyLadders> _ladders;
    std::unique_ptr<ArenaRuns> _arena;
    std::unique_ptr<LogReports> _reports;
    std::unique_ptr<HotfixTable> _hotfix;
    std::unique_ptr<MatchProcesses> _processes;
    std::unique_ptr<ServerMatches> _server_matches;
    std::unique_ptr<CustomServerGames> _customs;
    std::unique_ptr<PatchOffers> _patches;
    std::unique_ptr<ServerAchievements> _achievements;

    std::map<uint64_t, std::unique_ptr<Client>> _clients;
    std::unordered_map<uint64_t, Client*> _by_id;  // the same, for the lookups of every message
    std::map<std::string, uint64_t> _name_index;
    std::map<std::string, int> _per_address;  // open connections by address key
    std::map<std::string, TokenBucket> _handshakes;  // TLS handshakes by address key
    size_t _queued = 0;  // bytes in every connection's out
    std::atomic<size_t> _queued_now{0};
    std::atomic<size_t> _queued_peak{0};
    std::atomic<size_t> _connection_count{0};
    std::atomic<uint64_t> _closed_behind{0};
    uint64_t _next_id = 1;
    uint16_t _port = 0;
    int _rate = LOOP_HZ;
    std::atomic<uint64_t> _passes{0};
    std::chrono::steady_clock::time_point _next_pass;
    std::chrono::steady_clock::time_point _last_match_watch;
    std::chrono::steady_clock::time_point _last_tuning_check;
};

}  // namespace qel
