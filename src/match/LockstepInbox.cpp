/*
 * Holds other peers' samples until their tick is played. accept checks a whole batch before it
 * stores any of it, accept_idle builds a one-run batch and goes the same way, and take hands out a
 * sample and clears everything up to its tick. Since the stores are maps ordered by tick, gaps
 * show up in a simple walk and old entries go as one range.
 */
#include "match/LockstepInbox.h"

#include <algorithm>
#include <vector>

#include "match/InputLog.h"
#include "platform/log/Log.h"

namespace qel {

bool LockstepInbox::plausible_sample(const nlohmann::json& s) { return s.is_array() && !s.empty() && s.size() <= 8; }

bool LockstepInbox::accept(int64_t peer, int64_t from, const nlohmann::json& runs, int64_t hash, int64_t tick,
                           std::optional<int64_t> latest_from, double now_ms) {
    int64_t total = 0;
    if (runs.is_array())
        for (const auto& r : runs)
            if (r.is_array() && r.size() == 2 && r[0].is_number_integer())
                total += std::clamp<int64_t>(r[0].get<int64_t>(), 0, MAX_BATCH_TICKS + 1);
    if (from < 0 || total <= 0 || total > MAX_BATCH_TICKS) {
        ++_dropped;
        Log::error("Lockstep: a batch from peer ", peer, " (tick ", from, ", ", total, " ticks) dropped");
        return false;
    }
    // Without latest_from only the store's size limits how far ahead a batch may be.
    if ((latest_from && from > *latest_from) || _samples.size() >= MAX_STORED_TICKS) {
        ++_dropped;
        Log::error("Lockstep: a batch from peer ", peer, " for tick ", from, " is too far ahead (now ", tick,
                   "); dropped");
        return false;
    }
    const std::vector<nlohmann::json> samples = InputLog::_unrle(runs);
    // _unrle skips runs it cannot read, so a shorter result reveals them: [[3,A],[2,"x"]]
    // announces 5 ticks but expands to 3.
    if (static_cast<int64_t>(samples.size()) != total) {
        ++_dropped;
        Log::error("Lockstep: a batch from peer ", peer, " holds a malformed run; dropped");
        return false;
    }
    // A separate pass before storing, so a bad sample late in the batch leaves nothing of it
    // behind.
    for (const nlohmann::json& s : samples)
        if (!plausible_sample(s)) {
            ++_dropped;
            Log::error("Lockstep: a batch from peer ", peer, " holds a malformed sample; dropped");
            return false;
        }
    int64_t t = from;
    for (const nlohmann::json& s : samples) {
        // With tick 100, a batch of five from 98 stores 100 to 102 and drops the two older ones.
        // emplace keeps a sample already present, so a repeated batch cannot replace it.
        if (t >= tick) _samples[t].emplace(peer, s);
        ++t;
    }
    const int64_t last = from + static_cast<int64_t>(samples.size()) - 1;
    // The max keeps a late, older batch from moving the peer's last tick back.
    _last_tick[peer] = std::max(last_tick_from(peer), last);
    _arrival_ms[peer] = now_ms;
    // The hash describes the state after the batch, so one ending at 102 is filed under 103.
    if (last + 1 >= tick) _checks[last + 1][peer] = hash;
    return true;
}

bool LockstepInbox::accept_idle(int64_t peer, int64_t from, int64_t to, int64_t hash, int64_t tick,
                                std::optional<int64_t> latest_from, double now_ms) {
    if (from < 0 || to < from || to - from + 1 > MAX_BATCH_TICKS) {
        ++_dropped;
        Log::error("Lockstep: an idle range ", from, "..", to, " from peer ", peer, " dropped");
        return false;
    }
    // Zero masks, a zero pointer and no commands, in the six-entry form that plain samples use.
    const nlohmann::json idle = nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
    const nlohmann::json runs = nlohmann::json::array({nlohmann::json::array({to - from + 1, idle})});
    return accept(peer, from, runs, hash, tick, latest_from, now_ms);
}

bool LockstepInbox::has(int64_t tick, int64_t peer) const {
    const auto it = _samples.find(tick);
    return it != _samples.end() && it->second.count(peer);
}

int64_t LockstepInbox::ready_run(int64_t tick, int64_t peer) const {
    int64_t ready = 0;
    // Stops at the first missing tick or the first tick without this peer: with 100, 101 and 103
    // stored, asking from 100 gives 2.
    for (auto j = _samples.find(tick); j != _samples.end() && j->first == tick + ready && j->second.count(peer); ++j)
        ++ready;
    return ready;
}

nlohmann::json LockstepInbox::take(int64_t tick, int64_t peer) {
    const auto it = _samples.find(tick);
    if (it == _samples.end()) return nlohmann::json();
    nlohmann::json sample;
    // Moved out before the erase destroys the entry. It stays null if the peer has no sample for
    // this tick.
    if (auto s = it->second.find(peer); s != it->second.end()) sample = std::move(s->second);
    // The erased range includes this tick for all peers, so another peer's sample of it must be
    // read beforehand. When the tick is not stored at all, the return above leaves older ones in
    // place.
    _samples.erase(_samples.begin(), std::next(it));
    return sample;
}

int64_t LockstepInbox::last_tick_from(int64_t peer) const {
    const auto it = _last_tick.find(peer);
    return it == _last_tick.end() ? -1 : it->second;
}

double LockstepInbox::last_arrival_ms(int64_t peer) const {
    const auto it = _arrival_ms.find(peer);
    return it == _arrival_ms.end() ? 0.0 : it->second;
}

// The pointer refers into the store and is valid only until drop_checks_through removes that tick.
const std::map<int64_t, int64_t>* LockstepInbox::checks_at(int64_t tick) const {
    const auto it = _checks.find(tick);
    return it == _checks.end() ? nullptr : &it->second;
}

}  // namespace qel
