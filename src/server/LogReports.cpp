#include "server/LogReports.h"

#include <algorithm>
#include <ctime>
#include <vector>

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

namespace qel {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool valid_utf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        size_t extra = ch < 0x80 ? 0 : (ch & 0xE0) == 0xC0 ? 1 : (ch & 0xF0) == 0xE0 ? 2 : (ch & 0xF8) == 0xF0 ? 3 : 4;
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

}  // namespace

LogReports::LogReports(LobbyServer& server) : _server(server) {}

fs::path LogReports::folder() const {
    return _server.store().data_dir() / "reports";
}

void LogReports::on_report(Client& c, const json& msg) {
    double now = LobbyClock::unix_now();
    auto by_address = _address_sent_at.find(LobbyAddress::key(c.ip));
    bool too_soon = (c.log_sent_at > 0 && now - c.log_sent_at < REPORT_GAP) ||
                    (by_address != _address_sent_at.end() && now - by_address->second < REPORT_GAP);
    if (too_soon) return _server.notice(c, "A log was just sent - wait a moment before sending another.");
    c.log_sent_at = now;
    _address_sent_at[LobbyAddress::key(c.ip)] = now;
    for (auto it = _address_sent_at.begin(); it != _address_sent_at.end();) {
        it = now - it->second >= REPORT_GAP ? _address_sent_at.erase(it) : std::next(it);
    }

    std::optional<std::string> packed = Base64::decode(LobbyJson::text_of(msg, "data"));
    std::optional<std::string> log;
    if (packed && !packed->empty()) log = Gzip::decompress(*packed, UNPACKED_MAX);
    if (!log || !valid_utf8(*log)) return _server.notice(c, "The log could not be read by the server.");

    std::string sender = c.logged_in() ? c.user : c.ip;
    if (!c.logged_in()) std::replace(sender.begin(), sender.end(), ':', '_');
    std::time_t t = static_cast<std::time_t>(now);
    // A sequence number keeps two reports of one sender in one second apart.
    std::string stem = compact_utc(t) + "_" + AccountStore::encode_name(sender);
    std::string name;
    std::error_code ec;
    do {
        name = stem + "_" + std::to_string(++_sequence) + ".txt";
    } while (fs::exists(folder() / name, ec));
    // Header fields lose their control characters: a line break there would
    // forge a header line of its own.
    auto field = [&](const char* key, size_t max) {
        return LobbyText::first(LobbyText::without_controls(LobbyJson::text_of(msg, key)), max);
    };
    std::string text = "from " + sender + " (" + c.ip + "), build " + field("build", 40) + ", " +
                       field("platform", 40) + ", at " + LobbyClock::utc_stamp() + "\nnote: " + field("note", 500) +
                       "\n\n" + *log;
    fs::create_directories(folder(), ec);
    if (!AtomicFile::write(folder() / name, text, AtomicFile::PRIVATE_MODE)) {
        Log::error("Could not write the log report ", name, ".");
        return _server.notice(c, "The server could not keep the log.");
    }
    Log::info("log report from ", sender, ": ", name, " (", LobbyText::length(*log), " chars)");
    _prune();
    _server.notice(c, "Log sent - thank you.");
}

void LogReports::_prune() {
    std::error_code ec;
    std::vector<std::pair<std::string, uint64_t>> files;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) {
        if (!entry.is_regular_file(ec)) continue;
        files.push_back({entry.path().filename().string(), static_cast<uint64_t>(entry.file_size(ec))});
    }
    // Names begin with the time, so name order is age order.
    std::sort(files.begin(), files.end());
    uint64_t total = 0;
    for (const auto& f : files) total += f.second;
    size_t first = 0;
    while (files.size() - first > REPORTS_KEPT || (total > KEPT_BYTES && files.size() - first > 1)) {
        fs::remove(folder() / files[first].first, ec);
        total -= files[first].second;
        ++first;
    }
}

}  // namespace qel
