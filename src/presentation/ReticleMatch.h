#pragma once
// What the placement and target reticles read of the match: whether a
// marker is due, the pointer shown for the acting seat, and the match's own
// spot checks on it. Every check is a pure read: it writes no cache and
// takes no draw from the shared sequence, so drawing a marker never changes
// the match. The default answers "nothing to show".

#include "platform/gfx/Vector2.h"

namespace qel {

class ReticleMatch {
public:
    virtual ~ReticleMatch() = default;
    virtual bool exists() const { return false; }
    virtual bool turn_is_private() const { return false; }
    virtual Vector2 view_pointer() const { return {}; }
    virtual bool has_unit() const { return false; }
    virtual Vector2 unit_position() const { return {}; }
    // The unit's collision radius (its feet lie this far below its centre).
    virtual float unit_radius() const { return 0.0f; }
    // Its minion size, else its character size, else 32.
    virtual float unit_size() const { return 32.0f; }
    // The chosen spell's id; -1 for none.
    virtual int spell_id() const { return -1; }
    virtual bool summon_placing() const { return false; }
    virtual bool wall_placing() const { return false; }
    virtual bool teleport_active() const { return false; }
    virtual int teleport_spell() const { return -1; }
    virtual bool plain_aim() const { return false; }

    virtual bool summon_spot_ok(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual bool gate_spot_valid(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual bool blink_spot_valid(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual bool smoke_step_spot_valid(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual bool pounce_lands(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual bool portal_valid(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual bool spot_valid(Vector2 at) const {
        (void)at;
        return false;
    }
    virtual Vector2 portal_entrance() const { return {}; }
    virtual bool dive_spot_ok(float x) const {
        (void)x;
        return false;
    }
    virtual float dive_floor() const { return 0.0f; }
};

}  // namespace qel
