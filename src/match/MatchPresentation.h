#pragma once
// What the match asks of its presentation: the sound references units keep
// and a shot's flight sound. A match that draws nothing (headless hosts,
// re-simulation) is given the root's silent presentation and plays exactly
// as one with a screen; an implementation never draws from the shared
// random sequence.
// What the match shows and sounds once a rule has decided (music, interface
// sounds, blasts, bursts, crackles) are events (MatchEvent) its views drain.

#include <memory>

#include "combat/ProjectileFlightSound.h"
#include "core/Spell.h"
#include "core/Vec2.h"
#include "units/SoundRef.h"

namespace qel {

class Game;

class MatchPresentation {
public:
    virtual ~MatchPresentation() = default;

    // A shot's flight sound, stepped by the shot and stopped when it ends;
    // null for none. `spell` is null for a shot made without a record.
    virtual std::unique_ptr<ProjectileFlightSound> flight_sound(Game& g, const SpellPtr& spell, double volume_db) = 0;

    // --- the bank's sounds that units keep ------------------------------------
    // Sound references a unit carries and plays later: a minion's select,
    // death and hit sounds by its classic state (0, 1, 2), the unit bank's
    // jumps, steps and splash by id, a familiar's charge. Only sound reads
    // them; none, and the record's own sounds stand.
    virtual OptSound bank_unit_sound(int state, int which) const = 0;
    virtual OptSound bank_sound(int id) const = 0;
    virtual OptSound bank_familiar_charge(int familiar) const = 0;
    // The loop a pick of the spell charges with: its classic charge-up,
    // else its element's; none headless.
    virtual OptSound charge_sound_for(const Spell& spell) const = 0;
    // The water troll's fist by the troll's minion type.
    virtual OptSound bank_fist(int state) const = 0;
};

}  // namespace qel
