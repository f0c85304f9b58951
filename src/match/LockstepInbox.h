#pragma once
// The samples other peers sent and this machine has not played yet, by tick
// and peer, with each peer's last tick and arrival time, and the light
// hashes they sent for the ticks they hold for. Everything here came from
// outside: a batch is refused whole (one line, counted) when it is
// malformed, too long, too far ahead or the store is full.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

namespace qel {

class LockstepInbox {
public:
    // Longest batch accepted from a peer, in ticks (an owner sends at most six).
    static constexpr int64_t MAX_BATCH_TICKS = 600;
    // Received ticks kept at most (a watcher's wait; ten minutes of play).
    static constexpr size_t MAX_STORED_TICKS = 60 * 60 * 10;
    // A sample as peers may send it: the array form with at most a few entries.
    static bool plausible_sample(const nlohmann::json& s);

    // A batch of `peer` as runs of equal samples from tick `from`, with its
    // light hash after the batch. `tick`: this machine's tick (older samples
    // are not kept); `latest_from`: the last tick a batch may start at (none:
    // only the store is bounded); `now_ms`: the arrival time.
    bool accept(int64_t peer, int64_t from, const nlohmann::json& runs, int64_t hash, int64_t tick,
                std::optional<int64_t> latest_from, double now_ms);
    // The same for a range of idle ticks.
    bool accept_idle(int64_t peer, int64_t from, int64_t to, int64_t hash, int64_t tick,
                     std::optional<int64_t> latest_from, double now_ms);
    // A sample handed over whole (a watcher's snapshot); the first one of a tick and peer stays.
    void store(int64_t tick, int64_t peer, const nlohmann::json& sample) { _samples[tick].emplace(peer, sample); }

    bool has(int64_t tick, int64_t peer) const;
    // How many ticks from `tick` on the peer's samples are here without a gap.
    int64_t ready_run(int64_t tick, int64_t peer) const;
    // The peer's sample of the tick; every stored tick up to it is dropped.
    nlohmann::json take(int64_t tick, int64_t peer);
    const std::map<int64_t, std::map<int64_t, nlohmann::json>>& pending() const { return _samples; }
    size_t stored_ticks() const { return _samples.size(); }

    // The last tick the peer sent (-1: none), and when its last batch came (0: never).
    int64_t last_tick_from(int64_t peer) const;
    double last_arrival_ms(int64_t peer) const;

    // Light hashes by the tick they hold for, by peer.
    void add_check(int64_t tick, int64_t peer, int64_t hash) { _checks[tick][peer] = hash; }
    const std::map<int64_t, int64_t>* checks_at(int64_t tick) const;
    void drop_checks_through(int64_t tick) { _checks.erase(_checks.begin(), _checks.upper_bound(tick)); }

    int64_t dropped() const { return _dropped; }

private:
    std::map<int64_t, std::map<int64_t, nlohmann::json>> _samples;
    std::map<int64_t, int64_t> _last_tick;
    std::map<int64_t, double> _arrival_ms;
    std::map<int64_t, std::map<int64_t, int64_t>> _checks;
    int64_t _dropped = 0;
};

}  // namespace qel
