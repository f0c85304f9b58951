/*
 * Keeps each reported text in a process-wide set, so only its first refusal is logged.
 */
#include "presentation/FxInput.h"

#include <set>
#include <string>

namespace qel {

void FxInput::log_once(const char* what) {
    static std::set<std::string> logged;
    if (logged.insert(what).second) Log::warn("FX ", what, " refused: not finite or out of range");
}

}  // namespace qel
