#pragma once
// Contract checks. A broken contract is a fault of the calling code (a tile
// key outside the grid, a call in the wrong phase, a list closed that was
// never opened), not bad input: what comes from files, peers and the network
// is validated where it enters and refused with one logged line, and never
// reaches a QEL_ASSERT.
//
//   if (!QEL_ASSERT(t != nullptr, "tile (", key.x, ", ", key.y, ") outside the grid")) return;
//
// QEL_ASSERT(condition, message pieces...) has the condition's value. When it
// is false, "CONTRACT <file>:<line>: <condition>: <message>" is logged; a
// checked build (the dev preset and every sanitizer build) then stops at once,
// so the fault shows where it happens, with its stack. Other builds go on and
// the caller refuses the call, its state kept: a player's program never stops
// on a contract. The message is only built on a failure.

#include <string>
#include <string_view>

#include "platform/log/Log.h"

namespace qel {

class Contract {
public:
#ifdef QEL_CONTRACT_CHECKS
    static constexpr bool CHECKED = true;
#else
    static constexpr bool CHECKED = false;
#endif

    // Logs the broken contract and, in a checked build, stops the program
    // unless a ContractCapture lives. Always false.
    [[gnu::cold]] static bool broken(const char* condition, const char* file, int line, std::string_view message);
};

// While one lives, broken contracts are counted instead of stopping a checked
// build, so a test can see that a misuse is caught and that the refusal keeps
// the state. Used from one thread at a time.
class ContractCapture {
public:
    ContractCapture();
    ~ContractCapture();
    ContractCapture(const ContractCapture&) = delete;
    ContractCapture& operator=(const ContractCapture&) = delete;

    int count() const { return _count; }
    // The last broken contract's line, as logged.
    const std::string& last() const { return _last; }

private:
    friend class Contract;
    ContractCapture* _outer = nullptr;
    int _count = 0;
    std::string _last;
};

}  // namespace qel

#define QEL_ASSERT(condition, ...)   \
    (static_cast<bool>(condition) || \
     ::qel::Contract::broken(#condition, __FILE__, __LINE__, ::qel::Log::join(__VA_ARGS__)))
