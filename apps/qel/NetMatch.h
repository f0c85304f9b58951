#pragma once
// A match between machines run by the client: hosting on a port (direct
// ENet) or joining an address, the waiting for the seats and the host's
// settings, and the match itself without a window, its seat played by a
// script; every peer records a replay. Every peer stops at the same tick
// (a fixed tail after the verdict) and prints the same verdict line; the
// host leaves last. The last lines printed are
// "verdict=...", "turn_hashes=<hash of every turn hash>" and "desynced=0|1".
//
// Also the replay file player: a replay's input log re-simulated without a
// window to its verdict.

#include "ClientOptions.h"

namespace qel {

class MultiplayerManager;

class NetMatch {
public:
    static int run_headless(const ClientOptions& o);
    static int run_replay(const ClientOptions& o);
    // The re-simulation probe, when the arguments or the probe file ask for one; -1 when none is asked.
    static int run_probe(const std::vector<std::string>& args);

private:
    // After the last tick: the host stays until its peers have left, a joiner
    // lets its last batch go and leaves.
    static void _close_after_match(MultiplayerManager& mm, bool host);
};

}  // namespace qel
