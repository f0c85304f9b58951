/*
 * Takes log reports from clients, checks them against time gaps and rates, and hands them to one
 * worker thread that unpacks and writes them. on_report queues a Job under _mutex, _run does the
 * slow part, and _finish goes back through the server's later to settle the counts and tell the
 * sender. Just the queue and the stop flag are shared under the lock.
 */
#include "server/LogReports.h"

#include <algorithm>
#include <ctime>

#include "platform/io/AtomicFile.h"
#include "platform/io/Base64.h"
#include "platform/io/Gzip.h"
#include "platform/log/Log.h"
#include "server/AccountStore.h"
#include "server/Client.h"
#include "server/LobbyAddress.h"
#include "server/LobbyClock.h"
#include "server/LobbyJson.h"
#include "server/LobbyServer.h"
#include "server/LobbyText.h"
#include "server/ReportFolder.h"

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

bool valid_utf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow; 4 marks one that cannot start a character.
        size_t extra = ch < 0x80 ? 0 : (ch & 0xE0) == 0xC0 ? 1 : (ch & 0xF0) == 0xE0 ? 2 : (ch & 0xF8) == 0xF0 ? 3 : 4;
        // Refuses a character cut off by the end: a three-byte lead at index 9 of 10 bytes gives 9
        // + 2 >= 10. The added 1 lets a single-byte character at the end pass.
        if (extra == 4 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string compact_utc(std::time_t t) {
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &parts);
    return buf;
}

constexpr const char* UNREADABLE = "The log could not be read by the server.";
// _finish recognises this refusal by comparing pointers, so it has to be assigned from this
// constant, not from equal text.
constexpr const char* NOT_KEPT = "The server could not keep the log.";

}  // namespace

LogReports::LogReports(LobbyServer& server)
    : _server(server),
      _reports(server.config().reports_per_minute / 60.0, server.config().report_burst),
      _bytes(server.config().report_bytes_per_minute / 60.0, server.config().report_burst_bytes),
      _worker([this] { _work(); }) {}

LogReports::~LogReports() {
    {
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. Jobs still queued are dropped; join waits for a running one.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();
}

fs::path LogReports::folder() const {
    return _server.store().data_dir() / "reports";
}

void LogReports::on_report(Client& c, const json& msg) {
    double now = LobbyClock::unix_now();
    auto by_address = _address_sent_at.find(LobbyAddress::key(c.ip));
    // The gap is kept per connection and per address, so reconnecting does not get round it.
    bool too_soon = (c.log_sent_at > 0 && now - c.log_sent_at < REPORT_GAP) ||
                    (by_address != _address_sent_at.end() && now - by_address->second < REPORT_GAP);
    if (too_soon) return _server.notice(c, "A log was just sent - wait a moment before sending another.");
    // Over every sender: a few at work at once, and a rate of reports and of
    // the bytes they unpacked to.
    auto steady = Clock::now();
    // try_take stands last because it uses up allowance; a report refused by the tests before it
    // costs none.
    if (_at_work >= AT_WORK_MAX || !_bytes.ready(steady) || !_reports.try_take(1.0, steady)) {
        return _server.notice(c, BUSY);
    }
    c.log_sent_at = now;
    _address_sent_at[LobbyAddress::key(c.ip)] = now;
    // Forgets addresses whose gap has passed, so the map does not grow with every sender ever
    // seen.
    for (auto it = _address_sent_at.begin(); it != _address_sent_at.end();) {
        it = now - it->second >= REPORT_GAP ? _address_sent_at.erase(it) : std::next(it);
    }

    Job job;
    job.conn = c.id;
    job.sender = c.logged_in() ? c.user : c.ip;
    // An IPv6 address contains colons, and the sender becomes part of a file name.
    if (!c.logged_in()) std::replace(job.sender.begin(), job.sender.end(), ':', '_');
    // A sequence number keeps two reports of one sender in one second apart.
    job.name = compact_utc(static_cast<std::time_t>(now)) + "_" + AccountStore::encode_name(job.sender) + "_" +
               std::to_string(++_sequence) + ".txt";
    // Header fields lose their control characters: a line break there would
    // forge a header line of its own.
    auto field = [&](const char* key, size_t max) {
        return LobbyText::first(LobbyText::without_controls(LobbyJson::text_of(msg, key)), max);
    };
    job.header = "from " + job.sender + " (" + c.ip + "), build " + field("build", 40) + ", " + field("platform", 40) +
                 ", at " + LobbyClock::utc_stamp() + "\nnote: " + field("note", 500) + "\n\n";
    job.data = LobbyJson::text_of(msg, "data");
    ++_at_work;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void LogReports::_work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
            // Tested before the queue, so stopping wins over waiting jobs.
            if (_stopping) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        if (_server.config().report_work_hook) _server.config().report_work_hook();
        Done done = _run(job);
        _server.later([this, done] { _finish(done); });
    }
}

// On the worker: nothing here touches the server's state.
LogReports::Done LogReports::_run(const Job& job) const {
    Done done;
    done.conn = job.conn;
    done.sender = job.sender;
    done.name = job.name;
    std::optional<std::string> packed = Base64::decode(job.data);
    std::optional<std::string> log;
    // UNPACKED_MAX bounds the unpacked size, which a small packed text could otherwise make very
    // large.
    if (packed && !packed->empty()) log = Gzip::decompress(*packed, UNPACKED_MAX);
    if (!log || !valid_utf8(*log)) {
        done.refusal = UNREADABLE;
        return done;
    }
    done.unpacked = log->size();
    done.chars = LobbyText::length(*log);
    std::error_code ec;
    fs::create_directories(folder(), ec);
    if (!AtomicFile::write(folder() / job.name, job.header + *log, AtomicFile::PRIVATE_MODE)) {
        done.refusal = NOT_KEPT;
        return done;
    }
    const LobbyConfig& config = _server.config();
    // Runs after the write so that the new report counts towards the limits, which means it can be
    // removed itself.
    ReportFolder::prune(folder(), config.reports_kept, config.report_kept_bytes);
    // Its sender's share was the largest: it went at once.
    if (!fs::exists(folder() / job.name, ec)) done.refusal = NOT_KEPT;
    return done;
}

void LogReports::_finish(const Done& done) {
    --_at_work;
    // Charged afterwards because the unpacked size is not known earlier; on_report just asks
    // whether the allowance is ready.
    _bytes.spend(static_cast<double>(done.unpacked), Clock::now());
    if (done.refusal == NOT_KEPT) Log::error("Could not keep the log report ", done.name, ".");
    else if (!done.refusal) Log::info("log report from ", done.sender, ": ", done.name, " (", done.chars, " chars)");
    // Looked up again by id, as the sender may have disconnected while the worker ran.
    Client* c = _server.find_client(done.conn);
    if (!c) return;
    _server.notice(*c, done.refusal ? done.refusal : "Log sent - thank you.");
}

}  // namespace qel
