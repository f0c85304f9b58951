#pragma once
// One accepted connection of the lobby server and what the server knows of it.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/TokenBucket.h"

namespace qel {

struct Client {
    struct Out {
        std::shared_ptr<const std::string> data;  // shared by every connection it goes to
        bool binary = false;
    };
    struct Inbound {
        std::string data;
        bool binary = false;
    };

    uint64_t id = 0;
    std::string ip;                 // remote address, "::ffff:" removed
    bool ws_open = false;           // the WebSocket handshake finished and no close began
    bool closed = false;            // the transport ended; dropped at the next pass
    std::string user;               // display name of the account logged in here; "" while none
    std::vector<double> failures;   // Unix times of failed logins and password checks
    std::vector<double> chats;      // Unix times of accepted chat and whisper lines
    double queued_at = 0.0;
    int64_t queue_time = 60;
    std::string queue_mode;
    int64_t room = 0;
    int64_t pid = 0;
    std::deque<Out> out;            // waiting for room in the socket, oldest first
    size_t out_bytes = 0;           // bytes in out
    std::set<std::string> granted;
    std::vector<double> pw_tries;
    bool has_list = false;          // has had the full presence list, now gets deltas
    int64_t streak = 0;
    double reported_at = 0.0;
    int64_t match_id = 0;
    std::string build;
    std::string version;
    double log_sent_at = 0.0;
    std::string base;
    std::string platform;

    // Messages read but not handled yet, in arrival order.
    std::deque<Inbound> inbox;
    size_t inbox_bytes = 0;  // bytes in inbox
    // A password hash for this connection is on the worker; its later
    // messages wait so they are handled in the order they came.
    bool busy = false;
    bool reading_paused = false;

    // Transport limits (kept by the server loop).
    std::string address_key;              // what per-address rules count this connection under
    size_t out_text_bytes = 0;            // bytes of lobby messages in out
    std::chrono::steady_clock::time_point anonymous_since;  // accepted, or last seen logged in
    TokenBucket actions;                  // state-changing requests
    TokenBucket relay_bytes;              // relay frames sent
    bool throttled = false;               // the last state-changing request was refused

    bool logged_in() const { return !user.empty(); }
};

}  // namespace qel
