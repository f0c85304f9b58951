/*
 * Latches the first difference; later marks return false until it is cleared.
 */
#include "match/PlayLog.h"

namespace qel {

bool PlayLog::mark_desynced() {
    if (_desynced) return false;
    _desynced = true;
    return true;
}

}  // namespace qel
