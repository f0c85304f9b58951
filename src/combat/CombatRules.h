#pragma once
// What the combat side asks of the match controller's rules: sides, the
// turn count, whether the map events run and the turn is opening, a seat's buffs and water floor,
// a cast that ends the turn, and a ridden mount's share of a blast. The
// match controller answers them; a headless driver gives its own answers.

#include <string>

#include "combat/Point2.h"

namespace qel {

class UnitRef;
struct Spell;

class CombatRules {
public:
    virtual ~CombatRules() = default;
    // A ridden mount takes the blast's damage first; what is left for the rider.
    virtual int _mount_soak(const UnitRef& unit, int damage, Point2 at, double radius, const Spell& spell) = 0;
    // The side a seat plays on (teams share one).
    virtual int _side_of(int seat) const = 0;
    virtual bool _map_events_started() const = 0;
    // The turn opening's upkeep runs: what strikes now is nobody's cast.
    virtual bool _turn_opening() const = 0;
    virtual int _turn_number() const = 0;
    // Buffs of a type the seat holds (the buff table is the match's).
    virtual int _buff_count(int seat, const std::string& type) const = 0;
    // The seat's wendrel lies below the water floor.
    virtual bool _seat_below_floor(int seat) const = 0;
    // The cast ends the turn even where the spell would leave it going.
    virtual void _cast_spends_turn() = 0;
};

}  // namespace qel
