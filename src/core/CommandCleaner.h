#pragma once
// Cleans the command list of a sample received from a peer before it joins
// the input log. Only commands a peer may give pass, with their arguments
// made whole numbers:
//   "cycle", "skip", "timeout"  no arguments
//   "page"  no arguments: a lesson's waiting page goes on
//   "spell" [slot]
//   "cast"  [x, y, increments] or [x, y, increments, tx, ty]; increments 0..600
//   "resign" [seat]   only for the sending seat or a seat that asked to resign
//   "forfeit" [seat]  only from the host (peer 1), which decides when a player
//                     who went away has run out of time
// Anything else is dropped with one warning per command.

#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

namespace qel {

class CommandCleaner {
public:
    static constexpr int64_t MAX_CHARGE_INCREMENTS = 600;
    static constexpr int HOST_PEER = 1;

    // seat: the seat the batch speaks for; sender_peer: the transport peer id
    // it arrived from; asked_resign(seat): whether that seat asked to resign.
    static nlohmann::json sanitize_commands(const nlohmann::json& cmds, int seat, int sender_peer,
                                            const std::function<bool(int)>& asked_resign = {});
};

}  // namespace qel
