#pragma once
// Options of the lobby server process, from its command line.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qel {

struct LobbyConfig {
    enum class Command { NONE, SET_ROLE, RESET_PASSWORD, MAKE_CERT };

    static constexpr uint16_t DEFAULT_PORT = 9080;
    static constexpr int64_t DEFAULT_MAX_CLIENTS = 2048;
    static constexpr int DEFAULT_HASH_ROUNDS = 600000;

    uint16_t port = DEFAULT_PORT;
    std::string public_host;
    int64_t max_clients = DEFAULT_MAX_CLIENTS;
    bool player_hosted = false;
    int64_t max_matches = -1;  // -1: from memory and processors
    std::filesystem::path data_dir;
    std::string tls_key;
    std::string tls_cert;
    std::string game_pack;

    Command command = Command::NONE;
    std::vector<std::string> command_args;  // always two entries, "" when missing

    // Not on the command line: settings for tests and tools that run the
    // server in their own process.
    int hash_rounds = DEFAULT_HASH_ROUNDS;  // PBKDF2 rounds for new passwords
    int hash_threads = 0;                   // 0: from the processor count
    size_t out_soft = 1 << 19;              // bytes left waiting in one socket
    size_t out_max = 1 << 25;               // bytes the server queues for one connection
    std::chrono::milliseconds handshake_timeout{10000};
    int per_address_max = 16;               // connections at once from one address
    std::chrono::milliseconds tuning_check_interval{5000};  // how often "tuning.json" is looked at
    int rejoin_seconds = 180;               // how long a dropped player may come back

    // Rated play: a result counts only for a match that was live (both
    // players in it) this long, and for at most this many settled matches
    // between the same two accounts in 24 hours.
    double min_match_seconds = 60.0;
    int rated_pair_daily_max = 5;
    // Private-game passwords: wrong tries count per connection, account and
    // address (five a minute each); after this many wrong ones a listing
    // takes no password for a while, and its host is told.
    int game_password_ceiling = 20;
    double game_password_lock_seconds = 300.0;
    // Logins: an account with this many failures in the last minute, from any
    // addresses, answers each further password check only after a delay (a
    // correct password is never refused for it).
    int account_slow_after = 5;
    std::chrono::milliseconds account_slow_delay{1000};
    // New accounts from one address in 24 hours.
    int registrations_per_address_day = 10;
    // Open friend requests an account may have sent, and may have waiting.
    size_t friend_requests_out_max = 100;
    size_t friend_requests_in_max = 200;
    // Saves that owe no answer (outfits, token expiry) are written at most
    // this often per account.
    std::chrono::milliseconds coalesced_save_delay{1000};
    // New arena runs an account may start in 24 hours.
    int arena_runs_per_day = 20;
    // Transport limits: output, idle connections, handshakes, request rates.
    size_t out_budget = size_t(1) << 28;    // bytes queued for all connections together
    size_t out_text_max = size_t(1) << 22;  // bytes of lobby messages (not relay frames) queued for one connection
    size_t read_pause_bytes = size_t(1) << 20;  // a connection's requests wait while this much is queued for it
    std::chrono::milliseconds close_grace{5000};      // a closed connection whose peer reads nothing is cut then
    std::chrono::milliseconds login_timeout{30000};   // a connection not logged in by then is closed
    std::chrono::milliseconds idle_timeout{60000};    // pinged after half of it silent, cut after all of it
    double relay_bytes_per_second = 262144;           // relay frames one connection may send, sustained
    double relay_burst_bytes = 1 << 20;               // ... and at once
    double handshakes_per_second = 5;                 // new TLS connections from one address, sustained
    double handshake_burst = 20;                      // ... and at once
    double actions_per_second = 2;                    // state-changing requests of one connection, sustained
    double action_burst = 30;                         // ... and at once
    // Match processes: the game program they run when no game pack is given
    // (empty: "qel" beside this program, else the build tree's), and the
    // times of their watchdog.
    std::filesystem::path match_program;
    double match_start_seconds = 120.0;  // a server-run ranked match not live by then is voided
    double match_max_seconds = 14400.0;  // longest life of a match process
    double match_linger_seconds = 60.0;  // longest life of a match process after its match settled
    double spare_hold_seconds = 120.0;   // latest start of the next spare after one was taken
    double match_kill_grace = 5.0;       // seconds a process told to end has before it is killed
    // Custom server games at once from one address (over all its accounts),
    // so one address cannot take every match slot.
    int custom_games_per_address = 2;
    // Log reports over every sender: reports and unpacked bytes a minute,
    // sustained and at once; and what the kept reports may hold.
    double reports_per_minute = 6;
    double report_burst = 20;
    double report_bytes_per_minute = double(size_t(32) << 20);
    double report_burst_bytes = double(size_t(64) << 20);
    size_t reports_kept = 300;
    uint64_t report_kept_bytes = uint64_t(256) << 20;
    // Runs on the report worker before each report (tests hold it there).
    std::function<void()> report_work_hook;
    // Achievements: the table (empty: the packaged one) and the least gap
    // between two accepted reports of one connection.
    std::filesystem::path achievements_path;
    double achievement_report_gap = 60.0;

    // Reads the options; unknown arguments are skipped, a leading "--"
    // separator is accepted. The data folder defaults to "server" in the
    // user data folder.
    static LobbyConfig from_args(const std::vector<std::string>& args);
};

}  // namespace qel
