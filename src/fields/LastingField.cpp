/*
 * Drives a lasting entity by two clocks: live frames drain one accumulator into fixed steps, hold
 * ticks drain another into a count for the picture, and both finish with a redraw. A step may call
 * end(), so the gone flag is tested again after each one.
 */
#include "fields/LastingField.h"

#include <cstring>

#include "combat/Combat.h"

namespace qel {

// Copies the raw bit pattern, so values hash alike only when they match to the last bit; 0.0 and
// -0.0 differ.
int64_t LastingField::bits(double v) {
    int64_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

void LastingField::place(Point2 at) {
    centre = at;
    set_position(Vector2{static_cast<float>(at.x), static_cast<float>(at.y)});
}

void LastingField::field_frame(double delta) {
    if (_gone) return;
    if (has_step()) {
        _accum += delta;
        while (_accum >= TICK) {
            _accum -= TICK;
            ++_steps;
            step();
            if (_gone) return;
        }
    }
    redraw();
}

void LastingField::on_turn_start(int seat) {
    if (_gone) return;
    turn_start(seat);
}

void LastingField::hold_tick(double delta) {
    if (_gone) return;
    _hold_acc += delta;
    while (_hold_acc >= TICK) {
        _hold_acc -= TICK;
        ++_hold_ticks;
    }
    hold_visual(delta);
    redraw();
}

void LastingField::end() {
    if (_gone) return;
    _gone = true;
    undo();
    // The container's frees at the end of the frame step take it out.
}

void LastingField::field_hash(std::vector<int64_t>& out) const {
    out.insert(out.end(), {kind_code(), bits(_accum), _steps, _gone ? 1 : 0, bits(centre.x), bits(centre.y)});
    hash_own(out);
}

// game is set before the entity is handed over, so begin() can already use it.
LastingField* LastingField::add_to(Combat& combat, std::unique_ptr<LastingField> entity) {
    if (!entity) return nullptr;
    entity->game = &combat;
    LastingField* e = combat.projectile_container().add(std::move(entity));
    if (e) e->begin();
    return e;
}

}  // namespace qel
