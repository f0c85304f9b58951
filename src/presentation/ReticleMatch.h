#pragma once
// What the placement and target reticles read of the match: whether a
// marker is due, the pointer shown for the acting seat, and the match's own
// spot checks on it. Every check is a pure read: it writes no cache and
// takes no draw from the shared sequence, so drawing a marker never changes
// the match.

#include "platform/gfx/Vector2.h"

namespace qel {

class ReticleMatch {
public:
    virtual ~ReticleMatch() = default;
    virtual bool exists() const = 0;
    virtual bool turn_is_private() const = 0;
    virtual Vector2 view_pointer() const = 0;
    virtual bool has_unit() const = 0;
    virtual Vector2 unit_position() const = 0;
    // The unit's collision radius (its feet lie this far below its centre).
    virtual float unit_radius() const = 0;
    // Its minion size, else its character size, else 32.
    virtual float unit_size() const = 0;
    // The chosen spell's id; -1 for none.
    virtual int spell_id() const = 0;
    virtual bool summon_placing() const = 0;
    virtual bool wall_placing() const = 0;
    virtual bool teleport_active() const = 0;
    virtual int teleport_spell() const = 0;
    virtual bool plain_aim() const = 0;
    virtual bool summon_spot_ok(Vector2 at) const = 0;
    virtual bool gate_spot_valid(Vector2 at) const = 0;
    virtual bool blink_spot_valid(Vector2 at) const = 0;
    virtual bool smoke_step_spot_valid(Vector2 at) const = 0;
    virtual bool pounce_lands(Vector2 at) const = 0;
    virtual bool portal_valid(Vector2 at) const = 0;
    virtual bool spot_valid(Vector2 at) const = 0;
    virtual Vector2 portal_entrance() const = 0;
    virtual bool dive_spot_ok(float x) const = 0;
    virtual float dive_floor() const = 0;
};

}  // namespace qel
