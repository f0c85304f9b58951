/*
 * Brings the effects around a figure into line with the unit's state each time follow() is called.
 * Birds and ring are created on first need and from then on only shown or hidden, while the two
 * glows are created and freed as the shields change. The object references double as the record of
 * what exists.
 */
#include "presentation/WendrelAdornments.h"

#include "core/TowerShape.h"
#include "platform/gfx/Node2D.h"
#include "presentation/SanctuaryRing.h"
#include "presentation/ShieldGlow.h"
#include "presentation/StunBirds.h"
#include "units/Player.h"

namespace qel {

float WendrelAdornments::glow_size(const Player& p) {
    if (p.is_in_tower && p.tower_shape && p.tower_shape->size > 0) return static_cast<float>(p.tower_shape->size);
    return static_cast<float>(p.CHARACTER_SIZE);
}

float WendrelAdornments::glow_centre_y(const Player& p) {
    // Keeps the glow's lower edge at the feet: body 64 and tower 160 give 32 - 80 = -48, spanning
    // -128 to 32. Without a tower the result is 0.
    return static_cast<float>(p.CHARACTER_SIZE) / 2.0f - glow_size(p) / 2.0f;
}

void WendrelAdornments::show_birds(bool shown, float unit_size) {
    if (shown && !_birds) _birds = _figure.make_child<StunBirds>();
    if (StunBirds* b = _birds.get()) {
        b->unit_size = unit_size;
        b->set_visible(shown);
    }
}

void WendrelAdornments::follow(const Player& p) {
    show_birds(p.birds_shown, p.mover ? 2.0f * static_cast<float>(p.mover->radius) : 32.0f);
    const bool ring = p.is_in_tower && p.sanctuary_ring_shown;
    if (ring && !_ring) _ring = _figure.make_child<SanctuaryRing>();
    if (SanctuaryRing* r = _ring.get()) r->set_visible(ring);
    _follow_glows(p);
}

void WendrelAdornments::_follow_glows(const Player& p) {
    const bool invulnerable = p.shield_absorbs_all;
    // Full absorption takes precedence, so the two glows are not wanted together even while shield
    // points remain.
    const bool shielded = p.shield_hp > 0 && !invulnerable;
    if (shielded && !_shield) {
        ShieldGlow* glow = _figure.make_child<ShieldGlow>();
        ObjectRef<const Player> unit(&p);
        // The glow keeps a checked reference instead of the address of p, and gets null once the
        // unit is gone.
        glow->shields = [unit]() -> const ShieldStack* {
            const Player* w = unit.get();
            return w ? &w->shield_stack : nullptr;
        };
        _shield = glow;
    }
    if (!shielded && _shield) {
        _shield->queue_free();
        // Cleared at once, so the placement below skips the outgoing glow and a returning shield
        // gets a new one.
        _shield = nullptr;
    }
    if (invulnerable && !_invulnerable) _invulnerable = _figure.make_child<InvulnerabilityGlow>();
    if (!invulnerable && _invulnerable) {
        _invulnerable->queue_free();
        _invulnerable = nullptr;
    }
    const float radius = glow_size(p) / 2.0f;
    const Vector2 at{0.0f, glow_centre_y(p)};
    if (ShieldGlow* g = _shield.get()) {
        g->radius = radius;
        g->set_position(at);
    }
    if (InvulnerabilityGlow* g = _invulnerable.get()) {
        g->radius = radius;
        g->set_position(at);
    }
}

}  // namespace qel
