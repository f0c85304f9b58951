/*
 * Turns uneven frame times into whole 1/50 s steps, carrying the remainder over, and stops
 * mid-batch when a step expires the sheet.
 */
#include "forms/FlameSheetEntity.h"

namespace qel {

void FlameSheetEntity::frame_step(double delta) {
    if (expired) return;
    _accum += delta;
    while (_accum >= STEP) {
        _accum -= STEP;
        step();
        if (expired) return;
    }
}

void FlameSheetEntity::hold_tick(double dt) {
    if (expired) return;
    _hold_accum += dt;
    while (_hold_accum >= STEP) {
        _hold_accum -= STEP;
        ++_hold_ticks;
    }
}

}  // namespace qel
