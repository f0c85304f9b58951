#pragma once
// Log reports: game clients upload their log (gzip in base64) and the server
// keeps it in the folder "reports" of its data folder for the operators.
//
// Bounded every way an upload can grow: one report per connection and per
// remote address every REPORT_GAP seconds; over all senders a rate of
// reports and of unpacked bytes, and a few reports at work at once; at most
// UNPACKED_MAX bytes after unpacking; the newest 300 files and at most
// 256 MiB in all (LobbyConfig), pruned from the largest sender's share first
// (see ReportFolder), so a burst cannot push out the reports kept before it.
//
// Unpacking, writing and pruning run on a worker thread of their own, never
// on the loop; the answer to the sender comes back on the loop.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/TokenBucket.h"

namespace qel {

class LobbyServer;
struct Client;

class LogReports {
public:
    static constexpr double REPORT_GAP = 30.0;
    static constexpr size_t UNPACKED_MAX = size_t(8) << 20;
    // Reports taken in and not answered yet, over all senders.
    static constexpr size_t AT_WORK_MAX = 4;
    static constexpr const char* BUSY = "The server is taking many logs just now - try again in a few minutes.";

    explicit LogReports(LobbyServer& server);
    ~LogReports();
    LogReports(const LogReports&) = delete;
    LogReports& operator=(const LogReports&) = delete;

    void on_report(Client& c, const nlohmann::json& msg);

    std::filesystem::path folder() const;

private:
    struct Job {
        uint64_t conn = 0;
        std::string sender;  // as in the file name, before encoding
        std::string data;    // base64 of the gzip
        std::string header;  // the file's first lines, the log follows
        std::string name;    // of the file
    };
    struct Done {
        uint64_t conn = 0;
        std::string sender;
        std::string name;
        size_t unpacked = 0;
        size_t chars = 0;
        const char* refusal = nullptr;  // the notice when it failed
    };

    void _work();
    Done _run(const Job& job) const;
    void _finish(const Done& done);

    LobbyServer& _server;
    std::map<std::string, double> _address_sent_at;
    uint64_t _sequence = 0;
    TokenBucket _reports;  // over every sender
    TokenBucket _bytes;    // unpacked bytes over every sender
    size_t _at_work = 0;   // loop thread only

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace qel
