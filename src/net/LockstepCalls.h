#pragma once
// The argument lists of the lockstep calls and of the game connection's own
// calls: one schema each, checked on receipt by the remote-call layer.
//
//   net_ready            ()                              to the host
//   net_go               ()                              host -> all (runs on the host too)
//   net_runs             (from, runs, light hash)        the acting owner -> host
//   net_runs_from        (peer, from, runs, light hash)  host relays a peer's batch
//   net_check            (tick, light hash)              a move check of a tick
//   net_idle             (from, to, light hash)          idle ticks of FIRE/RESOLVE
//   net_idle_from        (peer, from, to, light hash)    host relays them
//   net_hash             (tick, turn, full hash)         turn-start hash
//   net_turn_mark        (tick, turn, seat)              host: a turn opened
//   net_takeover         (seat, from tick)               host plays the seat
//   net_skip_takeover    (seat, from tick)               host plays the current turn
//   net_resync           (tick)                          host: you are out of step
//   net_desync           (tick, peer)                    peer found out of step
//   net_reclaim_request  (seat)                          a rejoiner asks for its seat
//   net_reclaim          (seat, from tick, peer)         host hands the seat back
//   net_reclaim_refused  (seat, reason)                  host refuses
//   net_resign_request   (seat)
//   net_game_chat        (text)

#include <string>
#include <utility>
#include <vector>

#include "platform/net/RemoteCalls.h"

namespace qel {

class LockstepCalls {
public:
    using Arg = RemoteCalls::Arg;
    using Who = RemoteCalls::Who;
    struct Def {
        std::string name;
        RemoteCalls::Spec spec;
    };
    // Batches and hashes go on channel 1, everything else on channel 0.
    static std::vector<Def> lockstep() {
        auto any = [](std::vector<Arg> a, int ch = 1) {
            return RemoteCalls::Spec{std::move(a), Who::ANY_PEER, false, ch, true, size_t{64} << 10};
        };
        auto host = [](std::vector<Arg> a, int ch = 0) {
            return RemoteCalls::Spec{std::move(a), Who::HOST_ONLY, false, ch, true, size_t{64} << 10};
        };
        return {
            {"net_ready", any({}, 0)},
            {"net_go", host({})},
            {"net_runs", any({Arg::INT, Arg::LIST, Arg::INT})},
            {"net_runs_from", host({Arg::INT, Arg::INT, Arg::LIST, Arg::INT}, 1)},
            {"net_check", any({Arg::INT, Arg::INT})},
            {"net_idle", any({Arg::INT, Arg::INT, Arg::INT})},
            {"net_idle_from", host({Arg::INT, Arg::INT, Arg::INT, Arg::INT}, 1)},
            {"net_hash", any({Arg::INT, Arg::INT, Arg::INT})},
            {"net_turn_mark", host({Arg::INT, Arg::INT, Arg::INT}, 1)},
            {"net_takeover", host({Arg::INT, Arg::INT}, 1)},
            {"net_skip_takeover", host({Arg::INT, Arg::INT}, 1)},
            {"net_resync", host({Arg::INT})},
            {"net_desync", any({Arg::INT, Arg::INT}, 0)},
            {"net_reclaim_request", any({Arg::INT}, 0)},
            {"net_reclaim", host({Arg::INT, Arg::INT, Arg::INT}, 1)},
            {"net_reclaim_refused", host({Arg::INT, Arg::TEXT})},
            {"net_resign_request", any({Arg::INT}, 0)},
            {"net_game_chat", any({Arg::TEXT}, 0)},
        };
    }
};

}  // namespace qel
