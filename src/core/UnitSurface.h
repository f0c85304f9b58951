#pragma once
// What the simulation core reads of units, their movers and the match
// controller. The real objects (wendrels, minions, the pixel mover, the match
// controller) implement these; the core keeps no pointer to them across
// ticks: units are found again by their id through the match.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Vec2.h"

namespace qel {

class MoverSurface {
public:
    virtual ~MoverSurface() = default;
    virtual double radius() const = 0;
    // A mover that carries a tower shape answers point tests itself.
    virtual bool has_tower_shape() const = 0;
    virtual bool tower_holds(double x, double y) const = 0;
    // Set when the mover ran its airborne path since the flag was cleared.
    virtual bool ran_airborne() const = 0;
    virtual void clear_ran_airborne() = 0;
};

class UnitSurface {
public:
    virtual ~UnitSurface() = default;
    // Unique for the life of the process; never reused for another unit.
    virtual uint64_t unit_id() const = 0;
    // Centre of the body in world pixels.
    virtual Vec2 position() const = 0;
    // Body size of a minion; wendrels have none.
    virtual std::optional<int> creature_size() const = 0;
    // The unit's mover; null while it has none.
    virtual MoverSurface* mover() const = 0;
    virtual bool sinking() const = 0;
    virtual bool sunk() const = 0;
    virtual bool void_faded() const = 0;
    // How the hit log names it.
    virtual std::string unit_name() const = 0;
};

class MatchSurface {
public:
    MatchSurface() = default;
    // A copy is another match: it gets its own presence.
    MatchSurface(const MatchSurface&) {}
    MatchSurface& operator=(const MatchSurface&) { return *this; }
    virtual ~MatchSurface() = default;
    virtual int seat_count() const = 0;
    // The wendrel of a seat, or null when it no longer exists.
    virtual UnitSurface* player(int seat) const = 0;
    virtual bool player_dead(int seat) const = 0;
    // The living minions in spawn order; null entries are skipped.
    virtual size_t creature_count() const = 0;
    virtual UnitSurface* creature(size_t index) const = 0;
    virtual int64_t sim_frame() const = 0;

    // Lives exactly as long as this match; holders that may outlive it (the
    // unit mask) keep it weakly to tell whether the match still exists.
    std::weak_ptr<const void> presence() const { return _presence; }

private:
    std::shared_ptr<const int> _presence = std::make_shared<const int>(0);
};

}  // namespace qel
