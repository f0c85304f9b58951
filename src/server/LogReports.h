#pragma once
// Log reports: game clients upload their log (gzip in base64) and the server
// keeps it in the folder "reports" of its data folder for the operators.
//
// Bounded every way an upload can grow: one report per connection and per
// remote address every REPORT_GAP seconds, at most UNPACKED_MAX bytes after
// unpacking, the newest REPORTS_KEPT files, and at most KEPT_BYTES in all.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace qel {

class LobbyServer;
struct Client;

class LogReports {
public:
    static constexpr double REPORT_GAP = 30.0;
    static constexpr size_t REPORTS_KEPT = 300;
    static constexpr size_t UNPACKED_MAX = size_t(8) << 20;
    static constexpr uint64_t KEPT_BYTES = uint64_t(256) << 20;

    explicit LogReports(LobbyServer& server);

    void on_report(Client& c, const nlohmann::json& msg);

    std::filesystem::path folder() const;

private:
    void _prune();

    LobbyServer& _server;
    std::map<std::string, double> _address_sent_at;
    uint64_t _sequence = 0;
};

}  // namespace qel
