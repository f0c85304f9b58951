/*
 * Starts, hands over, watches and ends the child processes that each host one match. A live child
 * sits in _procs, and once told to end it moves to _ending, where it still fills a slot until it
 * is seen dead; running() adds the two. launch gives a match to the waiting spare or else starts a
 * new process, and watch does the timed work and warms the next spare last. Nothing starts until
 * find_game has set _on, _game and _most.
 */
#include "server/MatchProcesses.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "online/BuildInfo.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "platform/os/Process.h"
#include "server/CustomServerGames.h"
#include "server/HotfixTable.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyRanked.h"
#include "server/LobbyServer.h"
#include "server/SecureRandom.h"
#include "server/ServerMatches.h"

namespace qel {

using nlohmann::json;
namespace fs = std::filesystem;

MatchProcesses::MatchProcesses(LobbyServer& server) : _server(server) {}

MatchProcesses::~MatchProcesses() { end_all(); }

int64_t MatchProcesses::default_most(int processors, int64_t memory_mb) {
    // The smaller of two limits wins. With 8 processors and 4096 MB the cores allow 64 and the
    // memory (4096 - 400) / 250 = 14, so the result is 14. With 500 MB the division gives 0 and
    // the clamp lifts it to 1. A memory size of 0 or less counts as unknown and leaves the core
    // limit alone.
    int64_t cap = std::max(1, processors) * MATCHES_PER_CORE;
    if (memory_mb <= 0) return cap;
    return std::clamp<int64_t>((memory_mb - MEMORY_KEPT_MB) / MATCH_MB, 1, cap);
}

// Both callers take an empty key as a failure and start no process.
std::string MatchProcesses::make_key() { return Crypto::hex_encode(SecureRandom::bytes(24)); }

fs::path MatchProcesses::folder() const { return _server.config().data_dir / "matches"; }

// The `qel` of this install, beside this program. The build tree keeps the
// two apart, so a development server hosts nothing unless told what to run.
fs::path MatchProcesses::_program() const {
    if (!_server.config().match_program.empty()) return _server.config().match_program;
    fs::path own = Process::own_executable_path();
    if (own.empty()) return {};
    fs::path beside = own.parent_path() / "qel";
    return Files::exists(beside) ? beside : fs::path();
}

void MatchProcesses::find_game() {
    const LobbyConfig& config = _server.config();
    // From here on _on is only ever switched off, so each missing piece is enough to leave the
    // matches to a player.
    _on = !config.player_hosted;
    if (!config.game_pack.empty()) {
        fs::path pack = config.game_pack;
        if (!Files::exists(pack)) {
            Log::warn("No game pack at ", config.game_pack, ": ranked matches are hosted by a player.");
            _on = false;
        } else {
            json id;
            // When the file cannot be read, id stays null, _build stays empty and the check below
            // turns hosting off.
            if (auto text = Files::read(pack.parent_path() / "build_id.json", 1 << 16)) id = LobbyJson::parse(*text);
            if (id.is_object()) {
                _build = LobbyJson::text_of(id, "id");
                _version = LobbyJson::text_of(id, "version");
            }
            if (_build.empty()) {
                Log::warn("No build_id.json beside ", config.game_pack, ": ranked matches are hosted by a player.");
                _on = false;
            }
            _game = pack;
        }
    } else {
        // The qel beside this program is of this build: it reads the same
        // stamp (the content root's, under the same environment) and was
        // built with the same options.
        _game = _program();
        if (_game.empty()) _on = false;
        BuildInfo own = BuildInfo::read_current();
        _build = own.id;
        _version = own.version;
    }
    // A negative max_matches asks for the machine's own limit. Zero is kept as zero, and then
    // neither a match nor a spare is started.
    _most = config.max_matches >= 0 ? config.max_matches
                                    : default_most(Device::processor_count(), Device::memory_size() >> 20);
}

std::string MatchProcesses::describe() const {
    if (!_on) return "hosted by a player";
    std::string where = _server.config().game_pack.empty() ? "this project" : _server.config().game_pack;
    return "run here, up to " + std::to_string(_most) + " at once (" + where + ", build " + _build + ")";
}

bool MatchProcesses::can_start() const {
    // The spare is already counted in running(), so giving it a match needs no free slot: at the
    // cap a launch is still possible while a spare waits.
    return _on && (_spare.has_value() || static_cast<int64_t>(running()) < _most);
}

int MatchProcesses::_spawn(int64_t mid, const std::string& key, const fs::path& settings, bool spare) {
    std::string scheme = _server.secure() ? "wss" : "ws";
    std::vector<std::string> args = {
        "--headless", "--match-host",   "--", "--lobby", scheme + "://127.0.0.1:" + std::to_string(_server.port()),
        "--settings", settings.string()};
    if (spare) {
        args.push_back("--spare");
        args.push_back("1");
    }
    SpawnOptions options;
    // The output file shares the match number and folder with the settings, which is why prune
    // reckons with two files per match.
    options.stdout_path = (settings.parent_path() / (std::to_string(mid) + ".log")).string();
    options.env.push_back({KEY_ENV, key});
    int pid = Process::spawn(_game.string(), args, options);
    return pid > 0 ? pid : 0;
}

void MatchProcesses::_keep_spare() {
    if (!_on || _spare || static_cast<int64_t>(running()) >= _most) return;
    double now = LobbyClock::unix_now();
    if (_hold_until > now) return;
    // The number is only looked at here and taken once the process runs, so a failed start uses up
    // no number.
    int64_t mid = _server.ranked().peek_match_number();
    std::string key = make_key();
    if (key.empty() || !Files::make_folders(folder())) return;
    prune(folder(), MATCH_FILES_KEPT);
    fs::path settings = folder() / (std::to_string(mid) + ".json");
    // A launch whose process failed to start leaves its settings file behind without taking the
    // number, so the next spare can get the same number. The spare waits for this file to appear
    // and would take the old one for its match.
    Files::remove(settings);
    int pid = _spawn(mid, key, settings, true);
    if (pid <= 0) {
        // Not every second: a failing start waits as a taken spare would.
        _hold_until = now + _server.config().spare_hold_seconds;
        return;
    }
    _server.ranked().take_match_number();
    _procs[pid] = {mid, now, 0.0, true};
    _spare = Spare{pid, mid, key, settings};
    Log::info("spare match process ", pid, " started (as match ", mid, ")");
}

std::optional<MatchProcesses::Launched> MatchProcesses::launch(json settings) {
    if (!settings.is_object()) return std::nullopt;
    settings["tuning"] = _server.hotfixes().table();
    double now = LobbyClock::unix_now();
    if (_spare) {
        // The copy outlives the reset. The spare is given up whatever happens next: it either
        // takes this match or is ended below.
        Spare spare = *_spare;
        _spare.reset();
        auto it = _procs.find(spare.pid);
        if (it != _procs.end() && Process::is_alive(spare.pid)) {
            fs::path part = spare.settings;
            part += ".part";
            std::string text = LobbyJson::dump_file(settings);
            std::error_code ec;
            // The part file lies in the same folder, so the rename puts the finished file in place
            // in one step and the waiting process never reads half of it.
            if (AtomicFile::write(part, text)) {
                fs::rename(part, spare.settings, ec);
                if (!ec) {
                    // From now on watch treats the process as a match: its loss is reported and
                    // the time limits apply. Restarting the clock keeps the time spent waiting as
                    // a spare out of match_max_seconds.
                    it->second.spare = false;
                    it->second.started = now;
                    Log::info("match ", spare.mid, ": the spare match process ", spare.pid, " takes it");
                    // The next spare waits until this time has passed or running_now lifts the
                    // hold, whichever comes first.
                    _hold_until = now + _server.config().spare_hold_seconds;
                    return Launched{spare.pid, spare.mid, spare.key};
                }
                Log::warn("match ", spare.mid, ": could not move the settings into place (", ec.message(), ")");
            }
        }
        // The spare was dead or did not get its settings, so the match falls through to a fresh
        // start. If the spare was still alive it keeps its slot while ending, and at the cap the
        // check below then refuses the match.
        _end(spare.pid);
    }
    if (!_on || static_cast<int64_t>(running()) >= _most) return std::nullopt;
    int64_t mid = _server.ranked().peek_match_number();
    std::string key = make_key();
    if (key.empty() || !Files::make_folders(folder())) return std::nullopt;
    fs::path path = folder() / (std::to_string(mid) + ".json");
    // Unlike a spare, this process finds its settings on disk from the start, so they must be
    // written before it is spawned.
    if (!AtomicFile::write(path, LobbyJson::dump_file(settings))) return std::nullopt;
    prune(folder(), MATCH_FILES_KEPT);
    int pid = _spawn(mid, key, path, false);
    if (pid <= 0) return std::nullopt;
    _server.ranked().take_match_number();
    _procs[pid] = {mid, now, 0.0, false};
    return Launched{pid, mid, key};
}

void MatchProcesses::settled(int64_t mid) {
    double now = LobbyClock::unix_now();
    for (auto& [pid, proc] : _procs) {
        (void)pid;
        // Only the first call stamps the time, so settling twice does not lengthen the linger
        // period.
        if (proc.mid == mid && proc.settled_at == 0.0) proc.settled_at = now;
    }
}

void MatchProcesses::running_now(int64_t mid) {
    // Zero means no hold. The hold is shared by all matches, so a report from any of them clears
    // it.
    if (_hold_until == 0.0) return;
    _hold_until = 0.0;
    Log::info("match ", mid, " is running: the next spare may warm");
}

void MatchProcesses::stop(int64_t mid) {
    // _end erases from _procs, so the pids are gathered before any process is ended.
    std::vector<int> pids;
    for (const auto& [pid, proc] : _procs) {
        if (proc.mid == mid) pids.push_back(pid);
    }
    for (int pid : pids) _end(pid);
}

void MatchProcesses::_end(int pid) {
    // A process already in _ending keeps its first deadline; ending it again sends no second
    // signal. One that is already dead is just forgotten.
    if (Process::is_alive(pid) && !_ending.count(pid)) {
        Process::kill_process(pid);
        _ending[pid] = {LobbyClock::unix_now() + _server.config().match_kill_grace, false};
    }
    _forget(pid);
}

void MatchProcesses::_forget(int pid) {
    _procs.erase(pid);
    if (_spare && _spare->pid == pid) _spare.reset();
}

// One that ignored SIGTERM past its grace is killed; one that is gone is
// reaped (by is_alive) and no longer counts.
void MatchProcesses::_watch_ending(double now) {
    for (auto it = _ending.begin(); it != _ending.end();) {
        if (!Process::is_alive(it->first)) {
            it = _ending.erase(it);
            continue;
        }
        if (!it->second.killed && now >= it->second.kill_at) {
            Log::warn("match process ", it->first, " did not end when told; killing it");
            // The flag takes the result of the call, so a kill that failed is tried again on the
            // next pass. The entry stays until the process is seen dead.
            it->second.killed = Process::kill_now(it->first);
        }
        ++it;
    }
}

void MatchProcesses::end_all() {
    // Every child is told to end before any is waited for, so they all use the same grace period.
    // A second call, such as the destructor's after an explicit one, finds nothing left and
    // returns.
    for (const auto& [pid, proc] : _procs) {
        (void)proc;
        if (Process::is_alive(pid) && !_ending.count(pid)) {
            Process::kill_process(pid);
            _ending[pid] = {};
        }
    }
    _procs.clear();
    _spare.reset();
    if (_ending.empty()) return;
    auto grace = std::chrono::duration<double>(std::max(0.0, _server.config().match_kill_grace));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::milliseconds>(grace);
    for (auto it = _ending.begin(); it != _ending.end();) {
        int pid = it->first;
        // What remains of the shared deadline: with a grace of 5 seconds, if the first child takes
        // 3, the next gets 2. Past the deadline the wait is 0 and a child still alive is killed at
        // once.
        int left = static_cast<int>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                   .count()));
        if (Process::wait_exit(pid, std::chrono::milliseconds(left)) < 0 && Process::is_alive(pid)) {
            Log::warn("match process ", pid, " did not end when told; killing it");
            Process::kill_now(pid);
            Process::wait_exit(pid, std::chrono::milliseconds(5000));
        }
        it = _ending.erase(it);
    }
}

void MatchProcesses::watch() {
    const LobbyConfig& config = _server.config();
    double now = LobbyClock::unix_now();
    _watch_ending(now);
    // _forget and _end erase entries during the pass, so it walks a list of pids and looks each
    // one up again.
    std::vector<int> pids;
    for (const auto& [pid, proc] : _procs) pids.push_back(pid);
    for (int pid : pids) {
        auto it = _procs.find(pid);
        if (it == _procs.end()) continue;
        // A copy, because the match number is still needed after _forget has erased the entry.
        Proc proc = it->second;
        if (!Process::is_alive(pid)) {
            _forget(pid);
            // A dead spare had no match to lose; _keep_spare replaces it at the end of the pass.
            if (!proc.spare) _server.server_matches().process_lost(proc.mid);
            continue;
        }
        if (proc.spare) continue;
        bool too_long = now - proc.started > config.match_max_seconds;
        bool lingered = proc.settled_at > 0.0 && now - proc.settled_at > config.match_linger_seconds;
        // Custom games are dealt with in full here and never reach the ranked checks below.
        if (_server.customs().has(proc.mid)) {
            if (too_long || lingered) {
                _end(pid);
                _server.customs().failed(proc.mid);
            }
            continue;
        }
        LobbyRanked::Match* m = _server.ranked().match(proc.mid);
        if (m && !m->live && now - m->created > config.match_start_seconds) {
            Log::info("ranked match ", proc.mid, " never began");
            _server.ranked().void_match(proc.mid, "The ranked match could not begin. No rating change.");
            continue;
        }
        // The process is ended even when its ranked match is no longer known.
        if (too_long || lingered) {
            if (m) _server.ranked().void_match(proc.mid, "The ranked match ran too long. No rating change.", false);
            _end(pid);
        }
    }
    // Last, so that slots freed in this pass already count.
    _keep_spare();
}

void MatchProcesses::prune(const fs::path& dir, size_t keep) {
    std::error_code ec;
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec)) continue;
        auto time = it->last_write_time(entry_ec);
        // Entries whose time cannot be read are left out, so they are neither counted nor deleted.
        if (!entry_ec) files.push_back({time, it->path()});
    }
    if (files.size() <= keep) return;
    std::sort(files.begin(), files.end());
    // Sorted oldest first: with 403 files and keep 400, indexes 0 to 2 are deleted.
    for (size_t i = 0; i + keep < files.size(); ++i) Files::remove(files[i].second);
}

}  // namespace qel
