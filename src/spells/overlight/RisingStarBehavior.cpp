/*
 * Runs a star that works in bursts: _begin() loads a beam count, tick() spends it one beam at a
 * time, and an empty count leads to release() or, once _finished is set, to silent removal.
 * begin_burst() advances the burst and reloads the count.
 */
#include "spells/overlight/RisingStarBehavior.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "spells/GlowSpot.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {

void RisingStarBehavior::setup(Projectile& p) {
    hang(p, p.spell ? p.spell->secondary_spell : nullptr);
    _finale_record = p.spell ? p.spell->tertiary_spell : nullptr;
    _burst = 1;
    _begin();
    // The star's glow, drawn where the shot is drawn.
    auto glow = std::make_unique<GlowSpot>();
    // The reference is taken before the move, which leaves the local pointer empty.
    _glow = ObjectRef<GlowSpot>(glow.get());
    p.add(std::move(glow));
    _update_glow(p);
}

void RisingStarBehavior::_update_glow(const Projectile& p) {
    GlowSpot* glow = _glow.get();
    if (!glow) return;
    glow->set_radius(static_cast<float>(glow_radius(p.tick_count)));
    glow->set_intensity(static_cast<float>(glow_intensity(p.tick_count)));
}

// Burst 3 loads three beams, burst 5 loads one and sets _finale, and burst 6 loads none and sets
// _finished, so the next tick removes the shot.
void RisingStarBehavior::_begin() {
    _finale = _burst == FINALE_BURST;
    if (_burst < FINALE_BURST) _to_spawn = _burst;
    else if (_finale) _to_spawn = 1;
    else {
        _to_spawn = 0;
        _finished = true;
    }
    _counter = 0;
    _released = false;
}

void RisingStarBehavior::begin_burst(int burst) {
    (void)burst;
    // The star keeps its own burst number and ignores the one passed in.
    ++_burst;
    _begin();
}

void RisingStarBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    _update_glow(p);
    if (_to_spawn <= 0) {
        if (_finished) p.remove_silently();
        else release(p);
        return;
    }
    // The count comes before the test, so a burst's first beam falls on its tenth tick, not at
    // once.
    if (++_counter == BEAM_EVERY) {
        _counter = 0;
        _beam(p);
        --_to_spawn;
    }
}

void RisingStarBehavior::_beam(Projectile& p) {
    // Without a finale record the last beam uses the ordinary child.
    const SpellPtr record = _finale ? (_finale_record ? _finale_record : _child) : _child;
    if (!record || !p.game_ref) return;
    Point2 v{};
    // The sine of a random angle gives a drift from -2 to 2 that favours the ends. The finale
    // takes no shared random number.
    if (!_finale) v.x = DetMath::sin(p.game_ref->match().shared_randf() * SpellAngles::TWO_PI) * 2.0;
    throw_child(p, record, {p.position.x, BEAM_Y}, v);
}

}  // namespace qel
