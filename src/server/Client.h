#pragma once
// One accepted connection of the lobby server and what the server knows of
// it. Fields are grouped by the service that owns them; every service reads
// and writes its own group on the loop thread only.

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

    // ---- transport (the server loop) ----
    uint64_t id = 0;                // connection number from 1, never reused while the process runs
    std::string ip;                 // remote address, "::ffff:" removed
    bool ws_open = false;           // the WebSocket handshake finished and no close began
    bool closed = false;            // the transport ended; dropped at the next pass
    std::deque<Out> out;            // waiting for room in the socket, oldest first
    size_t out_bytes = 0;           // bytes in out
    std::deque<Inbound> inbox;      // messages read but not handled yet, in arrival order
    size_t inbox_bytes = 0;         // bytes in inbox
    // A password hash for this connection is on the worker; its later
    // messages wait so they are handled in the order they came.
    bool busy = false;
    bool reading_paused = false;    // the transport stopped reading: the inbox is full

    // ---- "hello" ----
    std::string build;              // build id of the client, at most 40 characters
    std::string version;            // version text, at most 20
    std::string base;               // base build id, at most 40
    std::string platform;           // operating system name, at most 20

    // ---- accounts ----
    std::string user;               // display name of the account logged in here; "" while none
    std::vector<double> failures;   // Unix times of failed logins and password checks, counted here

    // ---- social ----
    std::vector<double> chats;      // Unix times of accepted chat and whisper lines
    bool has_list = false;          // has had the full presence list, now gets deltas
    uint64_t list_seq = 0;          // presence change count when that list was sent

    // ---- ranked queue ----
    double queued_at = 0.0;         // Unix time of joining the queue
    int64_t queue_time = 60;        // turn time asked for: 60 or 8
    std::string queue_mode;         // "" ranked, "arena" arena

    // ---- games directory and relay rooms ----
    int64_t room = 0;               // relay room the connection is in, 0 for none
    int64_t pid = 0;                // its peer id in that room, 1 for the room's host, 0 for none
    bool watching = false;          // in that room as a watcher of a private game, not as a player
    std::set<std::string> granted;  // listing numbers of private games it may play in
    std::set<std::string> watch_granted;  // listing numbers of private games it may only watch
    std::vector<double> pw_tries;   // Unix times of wrong private-game passwords from here

    // ---- achievements, match processes, log reports ----
    int64_t streak = 0;             // wins in a row counted for achievements here
    int64_t match_id = 0;           // non-zero for a match process logged in with its key
    double log_sent_at = 0.0;       // Unix time of the last log report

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
