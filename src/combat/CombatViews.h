#pragma once
// What the combat side shows and sounds, and the blasts it records: each is
// told after its rule has decided and answers nothing the rules read, so a
// match whose views draw nothing plays exactly as one on screen. The match
// answers each with an event of its log. The one answer read back is a
// shot's flight sound, which only the shot holds (none where nothing sounds).

#include <memory>

#include "combat/Point2.h"
#include "combat/ProjectileFlightSound.h"

namespace qel {

class Creature;
class Projectile;
struct Spell;

class CombatViews {
public:
    virtual ~CombatViews() = default;
    // --- looks at a point -------------------------------------------------------------
    // A spell's explosion animation, with its impact sound when asked.
    virtual void _spawn_explosion_at(Point2 at, const Spell& spell, bool with_sound) = 0;
    // The spell's unit effect at a summoned or removed minion.
    virtual void _spawn_unit_puff(Point2 at, const Spell& spell) = 0;
    virtual void _spawn_arcane_effect(Point2 at) = 0;
    virtual void _spawn_light_burst(Point2 at) = 0;
    // A frost puff; velocity in sixteenths of a pixel per step (zero: it stays).
    virtual void _frost_puff(Point2 at, Point2 velocity16) = 0;
    // One crackle of the lightning field; velocity in sixteenths of a pixel per step.
    virtual void _lightning_crackle(Point2 at, Point2 velocity16) = 0;
    // --- sounds at a point ----------------------------------------------------------------
    virtual void _cast_sound(Point2 at, const Spell& spell) = 0;
    virtual void _impact_sound(Point2 pos, const Spell& spell) = 0;
    virtual void _summon_sound(Point2 at, const Spell& spell) = 0;
    virtual void _death_sound(Creature& c) = 0;
    virtual void _bounce_sound(Point2 at, const Spell* spell) = 0;
    // A sound of the classic spell bank by its id, heard by every seat.
    virtual void _bank_sound(int id) = 0;
    // A shot's flight sound; null where nothing sounds.
    virtual std::unique_ptr<ProjectileFlightSound> _start_flight_sound(const Projectile& p) = 0;
    // --- the recording ----------------------------------------------------------------------
    // A blast's line in the match's recording.
    virtual void _record_boom(Point2 pos, const Spell* spell) = 0;
};

}  // namespace qel
