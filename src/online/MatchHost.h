#pragma once
// The match host: the headless run of the game that the lobby server starts
// to host one server-run match. It reads its game settings from a file, logs
// in to the lobby with its one-time key, hosts the game through the lobby's
// relay as a dedicated host that takes no seat, lets the waiting room and the
// match controller run the match, reports the result and quits. Started as a
// spare it warms up first and waits for its settings file.
//
// It drives the game client through two narrow seams, the lobby connection
// (MatchHostLobby) and the game's screens and match (MatchHostGame), so its
// steps and limits are its own and testable without a window; the clock is
// given too. Every line it logs begins with "MATCH ".
//
// Exit codes: 0 for a normal end and for a spare whose lobby is gone, 1 for
// every failure.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

// The lobby connection as the match host needs it.
class MatchHostLobby {
public:
    virtual ~MatchHostLobby() = default;
    // Connects (the client says "hello" first) and presents the key.
    virtual void login(const std::string& url, const std::string& key) = 0;
    // "match_ok" came: the match number and whether it is ranked.
    virtual bool accepted() const = 0;
    virtual int64_t match_id() const = 0;
    virtual bool ranked() const = 0;
    // The lobby's "welcome" offered relay rooms.
    virtual bool offers_relay() const = 0;
    virtual bool is_open() const = 0;
    virtual void send(const nlohmann::json& msg) = 0;
};

// The game client's singletons and screens as the match host drives them.
class MatchHostGame {
public:
    struct TurnHash {
        int64_t index = 0, turn = 0, tick = 0, hash = 0;
    };
    virtual ~MatchHostGame() = default;
    // Map registry.
    virtual std::vector<std::string> classic_maps() = 0;
    virtual bool knows_map(const std::string& name) = 0;
    virtual void force_map_seed(int64_t seed) = 0;
    virtual void select_map(const std::string& name) = 0;
    // The game settings record the match is built from.
    virtual void store_settings(const nlohmann::json& settings) = 0;
    // Hosts as a dedicated host; "" on success, else the error text.
    virtual std::string host_dedicated(int port, bool through_relay) = 0;
    virtual void end_game_connection() = 0;
    virtual bool game_connection_open() = 0;
    // Reads the joins and leaves the connection still holds; a relay that
    // closed may have carried the players' leaves just before it went.
    virtual void read_game_connection() = 0;
    // Screens.
    virtual void load_waiting_room() = 0;
    virtual void show_waiting_room() = 0;
    virtual void load_match_screen_in_background() = 0;
    // The match, once the match screen's match has started.
    virtual bool match_started() = 0;
    virtual int64_t players() = 0;
    virtual int64_t sim_seed() = 0;
    virtual int64_t connected_players() = 0;
    virtual int64_t tick() = 0;
    virtual bool match_over() = 0;
    virtual bool desync() = 0;
    virtual std::string dead_flags() = 0;
    virtual std::string resigned_seats() = 0;
    virtual nlohmann::json result_report() = 0;
    virtual std::vector<TurnHash> take_turn_hashes() = 0;
    virtual void stop_match() = 0;
    // 0 lifts the limit.
    virtual void set_frame_rate_limit(int fps) = 0;
    // Warm-up: content records and map caches, loaded one by one.
    virtual std::vector<std::string> warm_list() = 0;
    virtual void warm_load(const std::string& name) = 0;
    // STAT lines.
    struct Stats {
        double static_mb = 0.0;
        int64_t objects = 0, nodes = 0, resources = 0, fps = 0;
        double process_ms = 0.0, physics_ms = 0.0;     // this frame's
        std::map<std::string, int64_t> nodes_by_kind;  // under the match
        // The match's scene tree down to depth 2, parents first.
        struct TreeNode {
            int depth = 0;
            std::string name, cls, script;  // script: its file name, "" when none
            int64_t nodes = 0;              // nodes below it
            bool processing = true;
        };
        std::vector<TreeNode> tree;
        // Packaged files already loaded.
        struct Loaded {
            enum Kind { PICTURE, SOUND, COMPRESSED_SOUND, OTHER };
            std::string path;  // within the packaged folders
            Kind kind = OTHER;
            int64_t width = 0, height = 0;  // pictures
            int64_t bytes = 0;              // a sound's data, a compressed sound's file
        };
        std::vector<Loaded> loaded;
    };
    virtual Stats stats() = 0;
};

// A plain connection to the lobby's port, for a spare to see the lobby is there.
class MatchHostProbe {
public:
    enum class State { CONNECTING, CONNECTED, FAILED };
    virtual ~MatchHostProbe() = default;
    virtual bool start(int port) = 0;  // false: could not even start
    virtual State state() = 0;
    virtual void close() = 0;
    // A TCP connection to 127.0.0.1.
    static std::unique_ptr<MatchHostProbe> tcp();
};

class MatchHost {
public:
    enum Step { BOOT = 0, LOGIN = 1, HOST = 2, WAITING = 3, GAME = 4 };

    struct Limits {
        double game_over_linger = 5.0;
        double lobby_timeout = 30.0;
        double nobody_timeout = 150.0;
        double custom_first_timeout = 45.0;
        double empty_timeout = 10.0;
        double custom_wait_max = 3600.0;
        double drain_idle = 4.0;
        double drain_max = 600.0;
        double probe_every = 5.0;
        double probe_wait = 3.0;
        int probe_failures = 3;
        int64_t warm_budget_alone_usec = 250000;
        int64_t warm_budget_room_usec = 25000;
        int game_fps = 20;
        double stat_every = 2.0;
        // Every time above times this; a developer build reads
        // QEL_MATCH_HOST_TIME_SCALE (for tests of the real program).
        Limits scaled(double factor) const;
    };
    static constexpr int DIRECT_PORT = 7795;
    static constexpr const char* DEFAULT_MAP = "Grassy Hills";
    static constexpr const char* KEY_ENV = "QEL_MATCH_KEY";

    struct Seams {
        MatchHostLobby* lobby = nullptr;
        MatchHostGame* game = nullptr;
        std::unique_ptr<MatchHostProbe> probe;
        std::function<double()> clock;                  // seconds of a monotonic clock
        std::function<void(const std::string&)> log;    // a line, "MATCH " already in front
        std::function<void(const std::string&)> print;  // a line of standard output
    };

    // args: the program's arguments; the options follow the separator "--".
    // Without limits: those of limits_from_environment().
    MatchHost(const std::vector<std::string>& args, Seams seams);
    MatchHost(const std::vector<std::string>& args, Seams seams, Limits limits);

    // One frame; an exit code once the program should quit.
    std::optional<int> frame();

    Step step() const { return _step; }
    const nlohmann::json& settings() const { return _settings; }
    // The options after "--", for tests.
    const std::map<std::string, std::string>& options() const { return _options; }
    static std::map<std::string, std::string> parse_options(const std::vector<std::string>& args);
    // The port of a lobby address "ws://host:port/...": the text between its
    // second ":" and the next "/"; 0 when there is none.
    static int lobby_port(const std::string& url);
    // The limits of this build: the defaults, scaled by the developer switch.
    static Limits limits_from_environment();

private:
    void _log(const std::string& line);
    void _warm_step(bool in_room);
    std::optional<int> _boot();
    std::optional<int> _login();
    std::optional<int> _host();
    std::optional<int> _waiting();
    std::optional<int> _game();
    // Spare: probes the lobby; an exit code once it is gone.
    std::optional<int> _watch_lobby();
    bool _waited_too_long(double now);
    void _enter(Step step);
    void _stat_tick();
    void _stat_game(const MatchHostGame::Stats& st);

    Seams _s;
    Limits _limits;
    std::map<std::string, std::string> _options;
    std::string _lobby_url;
    std::string _key;
    std::string _settings_path;
    bool _spare = false;
    Step _step = BOOT;
    int64_t _frames = 0;
    nlohmann::json _settings = nlohmann::json::object();
    std::string _map;
    double _step_began = 0.0;
    bool _room_loaded = false;
    bool _warm_logged = false;
    // The match.
    double _end = -1.0;
    bool _draining = false;
    double _drain_began = 0.0, _last_advance = 0.0;
    int64_t _last_tick = 0;
    bool _nobody_left = false;
    // Warm-up.
    bool _warm_on = true;
    bool _warm_listed = false;
    bool _warm_done = false;
    double _warm_began = 0.0;
    std::vector<std::string> _warm;
    // Custom games: someone was there, and since when it is empty (-1: not).
    bool _seen = false;
    double _empty_since = -1.0;
    // Spare probe.
    bool _probing = false;
    double _probe_began = 0.0, _last_probe = -1e9;
    int _probe_failures = 0;
    // STAT lines.
    bool _stats_on = false;
    bool _game_stats_done = false;  // the tree and loaded lines, once in the game
    double _last_stat = 0.0;
    int64_t _stat_frames = 0;
    double _proc_ms = 0.0, _phys_ms = 0.0;
};

}  // namespace qel
