#pragma once
// What the riding rules read and write of a unit (a wendrel or a minion) and
// of the match. The units implement it; the links (mount, rider) are kept by
// the units as weak handles and answered here as plain pointers for the
// length of one call.

#include <optional>

#include "core/Vec2.h"

namespace qel {

class PixelMover;

class RidingUnit {
public:
    virtual ~RidingUnit() = default;

    // False once the unit is freed or queued for freeing.
    virtual bool is_valid() const = 0;
    virtual bool is_minion() const = 0;
    virtual Vec2 position() const = 0;
    virtual void set_position(Vec2 p) = 0;
    // Minion body size; none for a wendrel.
    virtual std::optional<int> creature_size() const = 0;
    // The wendrel's CHARACTER_SIZE; none for a minion.
    virtual std::optional<int> character_size() const = 0;
    // A minion's kind; none for a wendrel.
    virtual std::optional<int> creature_type_id() const = 0;
    // creature_hp for a minion, hp for a wendrel.
    virtual int health() const = 0;
    virtual bool sunk() const = 0;
    virtual bool sinking() const = 0;
    virtual bool is_in_tower() const = 0;
    virtual int owner_player_index() const = 0;
    virtual bool facing_right() const = 0;
    virtual void set_facing_right(bool right) = 0;
    // Redraws the outfit after a turn.
    virtual void update_outfit_facing() = 0;

    virtual bool is_mounted() const = 0;
    virtual void set_mounted(bool on) = 0;
    virtual RidingUnit* mount() const = 0;
    virtual void set_mount(RidingUnit* mount) = 0;
    virtual RidingUnit* rider() const = 0;
    virtual void set_rider(RidingUnit* rider) = 0;
    virtual void set_jumping(bool on) = 0;
    virtual PixelMover* mover() const = 0;
};

class RidingMatch {
public:
    virtual ~RidingMatch() = default;
    virtual int seat_count() const = 0;
    // The wendrel of a seat, or null.
    virtual RidingUnit* player(int seat) const = 0;
    // The minions in the controller's list order; null entries are skipped.
    virtual size_t creature_count() const = 0;
    virtual RidingUnit* creature(size_t index) const = 0;
};

}  // namespace qel
