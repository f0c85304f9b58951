/*
 * Counts unchanged ticks by comparing whole value lists held in two reused buffers.
 */
#include "match/RestWatch.h"

#include "match/StateHasher.h"

namespace qel {

void RestWatch::note(const Game& g) {
    StateHasher::rest_values(g, _now);
    if (_has_last && _now == _last) ++_ticks;
    else _ticks = 0;
    // Swapping avoids a copy; the next call refills _now.
    _last.swap(_now);
    _has_last = true;
}

bool RestWatch::rested(const Game& g, int ticks) {
    if (_ticks < ticks || !_has_last) return false;
    StateHasher::rest_values(g, _now);
    return _now == _last;
}

}  // namespace qel
