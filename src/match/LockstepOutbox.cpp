/*
 * Turns the gathered batch into one network call, a bare tick range when every sample is idle or
 * else a list of runs, and then resets it.
 */
#include "match/LockstepOutbox.h"

#include <algorithm>

#include "match/InputLog.h"
#include "match/MatchSeams.h"

namespace qel {

namespace {

bool is_idle(const nlohmann::json& s) {
    static const nlohmann::json idle = nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()});
    return s == idle;
}

}  // namespace

void LockstepOutbox::send(GameConnection& connection, int64_t dest, int64_t hash) {
    if (_samples.empty()) return;
    const int64_t from = _from;
    // Six idle ticks starting at 120 go out as 120, 125 and the hash: the end tick is inclusive.
    if (std::all_of(_samples.begin(), _samples.end(), is_idle))
        connection.send_call(dest, "net_idle",
                             nlohmann::json::array({from, from + static_cast<int64_t>(_samples.size()) - 1, hash}));
    else connection.send_call(dest, "net_runs", nlohmann::json::array({from, InputLog::_rle(_samples), hash}));
    ++_sent;
    _samples.clear();
    _from = -1;
}

}  // namespace qel
