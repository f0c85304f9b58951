/*
 * Reads the steady clock; only the difference between two readings means anything.
 */
#include "core/SimProfile.h"

#include <chrono>

namespace qel {

int64_t SimProfile::now_usec() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace qel
