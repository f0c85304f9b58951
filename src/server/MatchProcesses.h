#pragma once
// The match processes of the lobby server: headless runs of the game that
// each host one server-run match (a ranked match or a custom game) and log in
// to this server over a loopback connection with a one-time key.
//
// The game they run is the packaged game given with "--game-pack" (its build
// from "build_id.json" beside it), else the `qel` program of this install
// (of this program's own build, read as the game reads it). A process is started as
//   <game> --headless --match-host -- --lobby ws[s]://127.0.0.1:<port>
//          --settings <mid>.json [--spare 1]
// with its output going to <mid>.log beside the settings. The key is passed
// in the child's environment (QEL_MATCH_KEY), never on its command line,
// where any local user could read it.
//
// One spare is kept warm in advance: it waits for its settings file, which a
// launch writes whole (a ".part" file renamed into place). The watchdog runs
// once a second: it forgets processes that ended, ends the ones that ran too
// long or linger after their match settled, voids ranked matches that never
// began, and keeps the spare.
//
// A process told to end gets SIGTERM and, when it is still there after a
// short grace, SIGKILL; it counts against the cap until it is reaped. When
// the lobby stops, every child is ended the same way before it returns.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;

class MatchProcesses {
public:
    static constexpr int64_t MATCHES_PER_CORE = 8;
    static constexpr int64_t MATCH_MB = 250;
    static constexpr int64_t MEMORY_KEPT_MB = 400;
    static constexpr size_t MATCH_FILES_KEPT = 400;  // two files per match
    static constexpr const char* KEY_ENV = "QEL_MATCH_KEY";

    struct Launched {
        int pid = 0;
        int64_t mid = 0;
        std::string key;
    };

    explicit MatchProcesses(LobbyServer& server);
    ~MatchProcesses();
    MatchProcesses(const MatchProcesses&) = delete;
    MatchProcesses& operator=(const MatchProcesses&) = delete;

    // At start-up: the game that match processes run, and how many may run.
    void find_game();
    bool on() const { return _on; }
    const std::string& build() const { return _build; }
    const std::string& version() const { return _version; }
    int64_t most() const { return _most; }
    // The "Ranked matches: ..." start-up line.
    std::string describe() const;

    bool can_start() const;
    // Starts (or hands the spare) a match with these settings.
    std::optional<Launched> launch(nlohmann::json settings);
    void settled(int64_t mid);
    // The match's process says its match runs: the next spare may warm.
    void running_now(int64_t mid);
    void stop(int64_t mid);
    // Once a second at most (the caller keeps the pace).
    void watch();
    // Processes alive, those being ended included.
    size_t running() const { return _procs.size() + _ending.size(); }
    // Ends every child (SIGTERM, SIGKILL after the grace) and reaps it; the
    // lobby's last step.
    void end_all();
    bool has_spare() const { return _spare.has_value(); }
    std::filesystem::path folder() const;

    static int64_t default_most(int processors, int64_t memory_mb);
    // 24 secure random bytes as 48 lower-case hex digits.
    static std::string make_key();
    // Deletes the oldest files (by modification time) until at most keep remain.
    static void prune(const std::filesystem::path& folder, size_t keep);

private:
    struct Proc {
        int64_t mid = 0;
        double started = 0.0;
        double settled_at = 0.0;
        bool spare = false;
    };
    struct Spare {
        int pid = 0;
        int64_t mid = 0;
        std::string key;
        std::filesystem::path settings;
    };

    int _spawn(int64_t mid, const std::string& key, const std::filesystem::path& settings, bool spare);
    void _keep_spare();
    // SIGTERM now, SIGKILL after the grace; forgotten as a match.
    void _end(int pid);
    void _forget(int pid);
    void _watch_ending(double now);
    std::filesystem::path _program() const;

    LobbyServer& _server;
    bool _on = false;
    int64_t _most = 0;
    std::filesystem::path _game;  // the executable match processes run
    std::string _build;
    std::string _version;
    std::map<int, Proc> _procs;
    std::optional<Spare> _spare;
    struct Ending {
        double kill_at = 0.0;  // SIGKILL then, when still alive
        bool killed = false;
    };
    std::map<int, Ending> _ending;  // told to end, not reaped yet
    double _hold_until = 0.0;
};

}  // namespace qel
