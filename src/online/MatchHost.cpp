/*
 * Runs one hosted match as a state machine that frame() advances: BOOT, LOGIN, HOST, WAITING,
 * GAME, with LOGIN left out when there is no lobby address. Each step returns nothing to be called
 * again next frame, or 0 or 1 to finish. The game, lobby, clock, probe and output are reached
 * through the seams in _s, so time limits follow _s.clock. A spare host stays in BOOT, warming up
 * and probing the lobby, until its settings file appears.
 */
#include "online/MatchHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>

#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

using nlohmann::json;

namespace {

constexpr size_t SETTINGS_MAX_BYTES = size_t(1) << 20;
constexpr size_t STAT_KINDS = 30;

// Text past 1023 characters is cut, so lines of open length, such as the match result, are joined
// with + instead.
std::string format(const char* fmt, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

bool read_int(const std::string& text, int64_t lo, int64_t hi, int64_t* out) {
    // Eighteen characters can't overflow 64 bits, and the cap turns longer input away before it is
    // parsed.
    if (text.empty() || text.size() > 18) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // The test on *end refuses trailing text such as "80x". On failure *out keeps the value the
    // caller put there.
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

std::string text_of(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A non-blocking TCP connection to this machine.
class TcpProbe : public MatchHostProbe {
public:
    ~TcpProbe() override { close(); }
    // False means that no attempt was made, for a bad port or lack of a socket. A connection
    // refused at once still returns true and shows as FAILED in state().
    bool start(int port) override {
        // One probe object serves many attempts, so the earlier descriptor is released first.
        close();
        if (port <= 0 || port > 65535) return false;
        _fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (_fd < 0) return false;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            _state = State::CONNECTED;
        } else if (errno == EINPROGRESS) {
            _state = State::CONNECTING;
        } else {
            _state = State::FAILED;
        }
        return true;
    }
    State state() override {
        if (_state != State::CONNECTING || _fd < 0) return _state;
        pollfd p{_fd, POLLOUT, 0};
        // The zero timeout keeps the frame from blocking. A socket that polls ready has finished
        // connecting, well or badly, and SO_ERROR tells which.
        if (::poll(&p, 1, 0) <= 0) return _state;
        int err = 0;
        socklen_t len = sizeof err;
        ::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &err, &len);
        _state = err == 0 ? State::CONNECTED : State::FAILED;
        return _state;
    }
    void close() override {
        if (_fd >= 0) ::close(_fd);
        // Resetting to -1 lets close() be called again, as the destructor does, without closing a
        // descriptor number that has since been reused.
        _fd = -1;
    }

private:
    int _fd = -1;
    State _state = State::FAILED;
};

}  // namespace

std::unique_ptr<MatchHostProbe> MatchHostProbe::tcp() { return std::make_unique<TcpProbe>(); }

// Scales only the durations listed here; the warm-up budgets, the number of probe failures and the
// frame rate stay as they are. A new time limit has to join the list to be scaled.
MatchHost::Limits MatchHost::Limits::scaled(double f) const {
    Limits l = *this;
    for (double* t :
         {&l.game_over_linger, &l.lobby_timeout, &l.nobody_timeout, &l.custom_first_timeout, &l.empty_timeout,
          &l.custom_wait_max, &l.drain_idle, &l.drain_max, &l.probe_every, &l.probe_wait, &l.stat_every})
        *t *= f;
    return l;
}

MatchHost::Limits MatchHost::limits_from_environment() {
    Limits limits;
    std::string scale = Env::dev_get("QEL_MATCH_HOST_TIME_SCALE");
    if (scale.empty()) return limits;
    char* end = nullptr;
    double f = std::strtod(scale.c_str(), &end);
    // Written as a negated range so that "nan", which fails both comparisons, is refused too.
    if (!end || *end != '\0' || !(f > 0.0 && f <= 1.0)) {
        Log::warn("MATCH ", "ignored QEL_MATCH_HOST_TIME_SCALE ", scale, ": not a factor above 0 up to 1");
        return limits;
    }
    return limits.scaled(f);
}

// Reads "--name value" pairs after a lone "--"; a repeated name keeps its last value. The word
// after a name is its value whatever it looks like, so a switch needs one too: "-- --port 7000
// --spare 1" sets both, while a "--spare" at the very end is dropped.
std::map<std::string, std::string> MatchHost::parse_options(const std::vector<std::string>& args) {
    std::map<std::string, std::string> out;
    auto sep = std::find(args.begin(), args.end(), "--");
    if (sep == args.end()) return out;
    for (auto it = sep + 1; it != args.end(); ++it) {
        if (it->size() > 2 && it->rfind("--", 0) == 0 && it + 1 != args.end()) {
            out[it->substr(2)] = *(it + 1);
            ++it;
        }
    }
    return out;
}

int MatchHost::lobby_port(const std::string& url) {
    size_t first = url.find(':');
    if (first == std::string::npos) return 0;
    size_t second = url.find(':', first + 1);
    if (second == std::string::npos) return 0;
    size_t slash = url.find('/', second + 1);
    int64_t port = 0;
    std::string text = url.substr(second + 1, slash == std::string::npos ? std::string::npos : slash - second - 1);
    return read_int(text, 1, 65535, &port) ? static_cast<int>(port) : 0;
}

MatchHost::MatchHost(const std::vector<std::string>& args, Seams seams)
    : MatchHost(args, std::move(seams), limits_from_environment()) {}

MatchHost::MatchHost(const std::vector<std::string>& args, Seams seams, Limits limits)
    : _s(std::move(seams)), _limits(limits) {
    ::setenv("QEL_NO_REPLAY", "1", 1);
    // Empty seams get working defaults here, apart from the game and the lobby, which the caller
    // must supply: the game is used without a null test, and so is the lobby once there is an
    // address. The default clock counts seconds from construction.
    if (!_s.clock) {
        auto start = std::chrono::steady_clock::now();
        _s.clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    }
    if (!_s.log) _s.log = [](const std::string& line) { Log::info(line); };
    if (!_s.print)
        _s.print = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            // Output to a pipe is buffered in blocks, so without the flush a reader would get the
            // lines late.
            std::fflush(stdout);
        };
    if (!_s.probe) _s.probe = MatchHostProbe::tcp();
    _options = parse_options(args);
    _lobby_url = _options.count("lobby") ? _options["lobby"] : "";
    // The key comes in the environment, where other users cannot read it;
    // "--key" is for a match host started by hand.
    _key = Env::get(KEY_ENV);
    if (_key.empty() && _options.count("key")) _key = _options["key"];
    _settings_path = _options.count("settings") ? _options["settings"] : "";
    // Presence alone decides; the value given with "--spare" is not looked at.
    _spare = _options.count("spare") != 0;
    _warm_on = Env::get("QEL_NO_WARM") != "1";
    // With warming off the work counts as done from the start, so _warm_step() returns at once and
    // _login() or _host() brings up the waiting room.
    _warm_done = !_warm_on;
    _stats_on = Env::get("QEL_SERVER_STATS") == "1";
    // The clock seam must be filled before this first reading.
    _step_began = _s.clock();
    _last_stat = _step_began;
}

void MatchHost::_log(const std::string& line) { _s.log("MATCH " + line); }

// Steps change only through here, so that the time limits in _login() and _waited_too_long() start
// from zero.
void MatchHost::_enter(Step step) {
    _step = step;
    _step_began = _s.clock();
}

std::optional<int> MatchHost::frame() {
    ++_frames;
    if (_stats_on) _stat_tick();
    // Relies on the steps being declared in running order. WAITING is left out because _waiting()
    // calls the warm-up itself with the budget for an occupied room.
    if (_step < WAITING && _frames >= 3) _warm_step(false);
    switch (_step) {
        case BOOT: return _boot();
        case LOGIN: return _login();
        case HOST: return _host();
        case WAITING: return _waiting();
        case GAME: return _game();
    }
    return std::nullopt;
}

// Spreads the loading over many frames: the first call only collects the names, later ones load
// until the time budget is spent, and the call that empties the list also loads the waiting room
// and starts on the match screen.
void MatchHost::_warm_step(bool in_room) {
    if (_warm_done) return;
    double now = _s.clock();
    if (!_warm_listed) {
        _warm_listed = true;
        _warm_began = now;
        for (std::string& name : _s.game->warm_list()) {
            std::string file =
                name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
            // Only the part after the last slash is compared, so "game/test_map" is skipped while
            // "test_data/map" stays.
            if (file.rfind("test_", 0) != 0) _warm.push_back(std::move(name));
        }
        return;
    }
    // The limits are in microseconds and the clock in seconds: 4000 becomes 0.004.
    double budget = static_cast<double>(in_room ? _limits.warm_budget_room_usec : _limits.warm_budget_alone_usec) / 1e6;
    while (!_warm.empty()) {
        _s.game->warm_load(_warm.back());
        _warm.pop_back();
        // Checked after a load, so each call makes progress even on a tiny budget, and one slow
        // script can overrun it.
        if (_s.clock() - now >= budget) break;
    }
    if (!_warm.empty()) return;
    _warm_done = true;
    // _login() and _host() set the same flag, so the room is not loaded a second time.
    if (!_room_loaded) {
        _s.game->load_waiting_room();
        _room_loaded = true;
    }
    _s.game->load_match_screen_in_background();
    _log(format("scripts compiled in %.1f s; loading the game scene", _s.clock() - _warm_began));
}

std::optional<int> MatchHost::_boot() {
    // The first two frames do nothing here; warming in frame() waits for the third as well.
    if (_frames < 3) return std::nullopt;
    // The appearance of the settings file is the signal that gives a spare its game. Until then
    // each frame ends in the lobby watch.
    if (_spare && !Files::exists(_settings_path)) {
        if (_warm_done && !_warm_logged) {
            _warm_logged = true;
            _log(format("spare: warm in %.1f s, waiting for a game", _s.clock() - _warm_began));
        }
        return _watch_lobby();
    }
    if (_spare) _log("spare: given a game");
    if (!_settings_path.empty() && Files::exists(_settings_path)) {
        if (auto text = Files::read(_settings_path, SETTINGS_MAX_BYTES)) {
            // Parsing without exceptions turns broken text into a discarded value, which is not an
            // object. _settings then stays empty and the start fails just below, as it does for
            // "{}".
            json read = json::parse(*text, nullptr, false);
            if (read.is_object()) _settings = std::move(read);
        }
    }
    if (_settings.empty()) {
        _log("FAILED: no settings (--settings <file.json>)");
        return 1;
    }
    _map = text_of(_settings, "map");
    // An unknown name builds nothing: it plays as a random classic map.
    if (!_map.empty() && !_s.game->knows_map(_map)) {
        _log("unknown map \"" + _map + "\": playing a random classic map");
        _map.clear();
    }
    if (_map.empty()) {
        std::vector<std::string> maps = _s.game->classic_maps();
        if (maps.empty()) {
            _map = DEFAULT_MAP;
        } else {
            std::random_device device;
            // Both ends are included, so three maps give 0 to 2. The empty list has to be dealt
            // with first, since size() - 1 would wrap round.
            std::uniform_int_distribution<size_t> pick(0, maps.size() - 1);
            _map = maps[pick(device)];
        }
    }
    // Written back so that the settings stored with the game in _host() name the map really
    // played.
    _settings["map"] = _map;
    if (!_lobby_url.empty()) {
        _s.lobby->login(_lobby_url, _key);
        _enter(LOGIN);
    } else {
        _enter(HOST);
    }
    return std::nullopt;
}

// Runs one probe at a time over many frames and gives up after enough failures in a row. A host
// without a lobby address never quits from here.
std::optional<int> MatchHost::_watch_lobby() {
    if (_lobby_url.empty()) return std::nullopt;
    double now = _s.clock();
    if (!_probing) {
        // The interval runs from the start of the last probe, not from its end.
        if (now - _last_probe < _limits.probe_every) return std::nullopt;
        _last_probe = now;
        if (_s.probe->start(lobby_port(_lobby_url))) {
            _probing = true;
            _probe_began = now;
            return std::nullopt;
        }
        // An attempt that could not start counts as a failure at once, with nothing to close.
        ++_probe_failures;
    } else {
        MatchHostProbe::State state = _s.probe->state();
        if (state == MatchHostProbe::State::CONNECTED) {
            // One success wipes the count: with a limit of 3, two failures, a success and two more
            // failures keep the spare alive.
            _probe_failures = 0;
        } else if (state == MatchHostProbe::State::FAILED || now - _probe_began > _limits.probe_wait) {
            ++_probe_failures;
        } else {
            return std::nullopt;
        }
        _s.probe->close();
        _probing = false;
    }
    if (_probe_failures < _limits.probe_failures) return std::nullopt;
    _log("spare: the lobby is gone; quitting");
    return 0;
}

std::optional<int> MatchHost::_login() {
    // Done once on entering the step, ahead of the lobby's answer, unless the warm-up has already
    // done it.
    if (!_room_loaded) {
        _s.game->load_waiting_room();
        _room_loaded = true;
    }
    MatchHostLobby& lobby = *_s.lobby;
    // Both are needed: a lobby that accepts the host but offers no relay runs into the timeout
    // like one that never answers.
    if (lobby.accepted() && lobby.offers_relay()) {
        _log(format("accepted by the lobby as match %lld",
                    static_cast<long long>(lobby.ranked() ? lobby.match_id() : 0)));
        lobby.send({{"t", "match_info"}, {"map", _map}});
        _enter(HOST);
        return std::nullopt;
    }
    if (_s.clock() - _step_began > _limits.lobby_timeout) {
        _log("FAILED: the lobby server did not accept us");
        return 1;
    }
    return std::nullopt;
}

std::optional<int> MatchHost::_host() {
    MatchHostGame& game = *_s.game;
    int64_t seed = 0;
    // An unreadable or out-of-range seed is ignored, and no map seed is forced.
    if (_options.count("seed") && read_int(_options["seed"], 0, int64_t(1) << 53, &seed)) game.force_map_seed(seed);
    game.select_map(_map.empty() ? DEFAULT_MAP : _map);
    // Must come before store_settings(), or a "sim_seed" from the settings file would be stored
    // along with the rest.
    _settings.erase("sim_seed");
    game.store_settings(_settings);
    int64_t port = DIRECT_PORT;
    // A port that is not a number from 1 to 65535 falls back to the default and does not stop the
    // host.
    if (_options.count("port") && !read_int(_options["port"], 1, 65535, &port)) port = DIRECT_PORT;
    bool relay = !_lobby_url.empty() && _s.lobby->offers_relay();
    std::string error = game.host_dedicated(static_cast<int>(port), relay);
    _log("hosting " + _map + " " + (relay ? "through the lobby's relay" : "on ENet") + ": " +
         (error.empty() ? "ok" : error));
    if (!error.empty()) return 1;
    game.show_waiting_room();
    _room_loaded = true;
    _enter(WAITING);
    return std::nullopt;
}

// Picks the limit that fits the wait. An ordinary match has a single one, counted from the start
// of the step whether or not players are connected. A custom game has three: for the first player
// to come, for a room that has emptied, and for the whole wait while somebody is there.
bool MatchHost::_waited_too_long(double now) {
    double in_step = now - _step_began;
    // Only the JSON value true marks a custom game; 1 or "true" does not.
    if (_settings.value("custom", json(false)) != json(true)) return in_step > _limits.nobody_timeout;
    if (_s.game->connected_players() > 0) {
        _seen = true;
        _empty_since = -1.0;
        return in_step > _limits.custom_wait_max;
    }
    if (!_seen) return in_step > _limits.custom_first_timeout;
    // -1 means the room is not known to be empty. Should the last player leave at 100 s, one
    // return at 130 s and leave again at 200 s, the empty time counts from 200 s.
    if (_empty_since < 0.0) _empty_since = now;
    return now - _empty_since > _limits.empty_timeout;
}

std::optional<int> MatchHost::_waiting() {
    _warm_step(true);
    MatchHostGame& game = *_s.game;
    bool with_lobby = !_lobby_url.empty();
    // Tested before the time limit, so a match that starts on the very frame the limit passes is
    // still played.
    if (game.match_started()) {
        _log(format("game started: %lld players, sim_seed %lld", static_cast<long long>(game.players()),
                    static_cast<long long>(game.sim_seed())));
        if (with_lobby) {
            _s.lobby->send({{"t", "match_started"}});
            _s.lobby->send({{"t", "match_running"}});
        }
        int64_t fps = Env::integer("QEL_SERVER_FPS", _limits.game_fps);
        // The clamp keeps out 0, which _game() sets for the drain: a setting of 0 becomes 1, and
        // 5000 becomes 1000.
        game.set_frame_rate_limit(static_cast<int>(std::clamp<int64_t>(fps, 1, 1000)));
        _enter(GAME);
        return std::nullopt;
    }
    // Before the start, losing the lobby connection ends the wait at once, whatever time is left.
    if (_waited_too_long(_s.clock()) || (with_lobby && !_s.lobby->is_open())) {
        _log("the game never began");
        game.end_game_connection();
        return 1;
    }
    return std::nullopt;
}

// Watches a running match through to its end. A negative _end means not yet judged; once set, it
// holds the moment of judging, and the remaining frames only wait out the linger time before the
// match is stopped.
std::optional<int> MatchHost::_game() {
    MatchHostGame& game = *_s.game;
    bool with_lobby = !_lobby_url.empty();
    double now = _s.clock();
    const bool connection = game.game_connection_open();
    if (!connection) {
        // The relay may close before the host has read the players' leaves it
        // carried: read them first. Only a match still played by players who
        // are there fails with the network; one they left, one being played
        // out or one already judged ends as it would have.
        game.read_game_connection();
        if (_end < 0.0 && !_draining && game.connected_players() > 0 && !game.match_over()) {
            _log("the network went; stopping");
            game.stop_match();
            return 1;
        }
    }
    if (!with_lobby) {
        // The turn hashes are taken and printed only in a game without a lobby.
        for (const auto& h : game.take_turn_hashes()) {
            _s.print(format("LSH %lld turn %lld tick %lld hash %lld", static_cast<long long>(h.index),
                            static_cast<long long>(h.turn), static_cast<long long>(h.tick),
                            static_cast<long long>(h.hash)));
        }
    }
    if (game.desync()) _log("DESYNC reported");
    bool over = game.match_over();
    // A lost game connection or a closed lobby counts the same as everybody having left.
    bool nobody = !connection || game.connected_players() == 0 || (with_lobby && !_s.lobby->is_open());
    if (_end < 0.0) {
        bool drained = false;
        if (nobody && !over) {
            int64_t tick = game.tick();
            // Ticks already in hand may still decide the match, so it is not judged the moment the
            // players are gone. The first such frame only notes where the drain began.
            if (!_draining) {
                _draining = true;
                _drain_began = now;
                _last_advance = now;
                _last_tick = tick;
                game.set_frame_rate_limit(0);
                _log(format("everyone left at tick %lld: playing out the ticks in hand before judging",
                            static_cast<long long>(tick)));
            } else if (tick != _last_tick) {
                _last_tick = tick;
                _last_advance = now;
            }
            // The drain ends when the tick has stood still for drain_idle, or after drain_max in
            // all. With drain_idle at 2 s and the last new tick at 53 s, that is 55 s, unless
            // drain_max comes first.
            if (now - _last_advance < _limits.drain_idle && now - _drain_began < _limits.drain_max) return std::nullopt;
            drained = true;
        }
        if (over || drained) {
            _end = now;
            _log(format("GAME OVER at tick %lld: dead %s, resigned %s%s", static_cast<long long>(game.tick()),
                        game.dead_flags().c_str(), game.resigned_seats().c_str(), nobody ? " (everyone left)" : ""));
            // Only a match that is really over yields a result. One whose drain ran out undecided
            // logs its end but reports nothing.
            if (over) {
                json result = game.result_report();
                _s.print("MATCH RESULT " + result.dump());
                if (with_lobby) _s.lobby->send({{"t", "match_report"}, {"result", result}});
            }
        }
    }
    // Lingering keeps the connection up for a while after the result before both are shut down.
    if (_end >= 0.0 && now - _end > _limits.game_over_linger) {
        game.stop_match();
        game.end_game_connection();
        return 0;
    }
    return std::nullopt;
}

// Adds up the times of every frame and prints their mean once per interval: 240 ms of processing
// over 120 frames shows as proc=2.00ms.
void MatchHost::_stat_tick() {
    MatchHostGame::Stats st = _s.game->stats();
    _proc_ms += st.process_ms;
    _phys_ms += st.physics_ms;
    ++_stat_frames;
    double now = _s.clock();
    if (now - _last_stat < _limits.stat_every) return;
    _last_stat = now;
    // Indexed by _step, so the names must follow the order in which the steps are declared.
    static const char* PHASES[] = {"boot", "login", "host", "waiting", "game"};
    double frames = static_cast<double>(std::max<int64_t>(1, _stat_frames));
    _s.print(format(
        "STAT %s t=%.1f static=%.1fMB objects=%lld nodes=%lld resources=%lld fps=%lld proc=%.2fms phys=%.2fms",
        PHASES[_step], now, st.static_mb, static_cast<long long>(st.objects), static_cast<long long>(st.nodes),
        static_cast<long long>(st.resources), static_cast<long long>(st.fps), _proc_ms / frames, _phys_ms / frames));
    _proc_ms = _phys_ms = 0.0;
    _stat_frames = 0;
    // The long breakdown is printed once, along with the first regular line that falls within
    // GAME.
    if (_step != GAME || _game_stats_done) return;
    _game_stats_done = true;
    _stat_game(st);
}

void MatchHost::_stat_game(const MatchHostGame::Stats& st) {
    std::vector<std::pair<std::string, int64_t>> kinds(st.nodes_by_kind.begin(), st.nodes_by_kind.end());
    // A stable sort leaves kinds with equal counts in the order they came in, which keeps
    // successive outputs comparable.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string line;
    for (size_t i = 0; i < kinds.size() && i < STAT_KINDS; ++i)
        line += (i ? ", " : "") + kinds[i].first + " " + std::to_string(kinds[i].second);
    _s.print("STAT nodes by kind: " + line);
    for (const auto& node : st.tree) {
        // The root is always shown; the two levels below it only where a node counts at least 3,
        // and deeper ones not at all.
        if (node.depth > 2 || (node.depth > 0 && node.nodes < 3)) continue;
        _s.print(format("STAT tree %s%s [%s%s] %lld nodes%s", std::string(2 * node.depth, ' ').c_str(),
                        node.name.c_str(), node.cls.c_str(), node.script.empty() ? "" : (" " + node.script).c_str(),
                        static_cast<long long>(node.nodes), node.processing ? "" : " (not processing)"));
    }
    struct Group {
        int64_t files = 0;
        double bytes = 0.0;
    };
    std::map<std::string, Group> groups;
    std::vector<std::string> big;
    for (const auto& file : st.loaded) {
        double bytes = 0.0;
        // A picture is counted at four bytes a pixel, not by its file size: 1024 by 1024 makes 4
        // MB. Kinds that are neither picture nor sound add to the file count with 0 bytes.
        if (file.kind == MatchHostGame::Stats::Loaded::PICTURE) bytes = double(file.width) * double(file.height) * 4.0;
        if (file.kind == MatchHostGame::Stats::Loaded::SOUND ||
            file.kind == MatchHostGame::Stats::Loaded::COMPRESSED_SOUND)
            bytes = static_cast<double>(file.bytes);
        size_t slash = file.path.find('/');
        size_t dot = file.path.find_last_of('.');
        std::string folder = slash == std::string::npos ? "" : file.path.substr(0, slash);
        std::string ext = dot == std::string::npos ? "" : file.path.substr(dot);
        Group& g = groups[folder + "/*" + ext];
        ++g.files;
        g.bytes += bytes;
        if (bytes > 2.0 * 1024 * 1024) big.push_back(format("%s %.1fMB", file.path.c_str(), bytes / (1024.0 * 1024.0)));
    }
    // A map can't be ordered by its values, so the groups are copied out to put the largest first;
    // equal sizes stay in name order.
    std::vector<std::pair<std::string, Group>> sorted(groups.begin(), groups.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.bytes > b.second.bytes; });
    for (const auto& [name, g] : sorted) {
        _s.print(format("STAT loaded %-32s %4lld files %7.1f MB", name.c_str(), static_cast<long long>(g.files),
                        g.bytes / (1024.0 * 1024.0)));
    }
    std::string joined;
    for (size_t i = 0; i < big.size(); ++i) joined += (i ? ", " : "") + big[i];
    _s.print("STAT loaded big: " + joined);
}

}  // namespace qel
