// The combat side's looks and sounds, appended to the match's events. Each
// is reported after its rule has decided and returns nothing, so a match
// without views plays exactly as one with them. A spell is copied into its
// event only while a view listens.

#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchPresentation.h"
#include "units/Creature.h"

namespace qel {

MatchEventLog& GameCombat::events() const { return _game.events(); }

// The has_views test comes before the event is built, because ShownSpell::of runs while the
// arguments are made, before add is entered. The other reports that carry a spell keep the same
// order.
void GameCombat::_spawn_explosion_at(Point2 at, const Spell& spell, bool with_sound) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(ExplosionShown{at.narrow(), ShownSpell::of(&spell), with_sound});
}

void GameCombat::_spawn_unit_puff(Point2 at, const Spell& spell) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(UnitPuffShown{at.narrow(), ShownSpell::of(&spell)});
}

// Shares its event type with _spawn_smoke_burst, which names a sheet where this leaves the field
// at its default. No spell goes in, so it is added without asking for views.
void GameCombat::_spawn_arcane_effect(Point2 at) { _game.events().add(BurstShown{at.narrow(), {}, 1.0}); }

void GameCombat::_spawn_light_burst(Point2 at) { _game.events().add(LightBurstShown{at.narrow()}); }

void GameCombat::_frost_puff(Point2 at, Point2 velocity16) {
    _game.events().add(FrostPuffShown{at.narrow(), velocity16.narrow(), false});
}

void GameCombat::_bank_sound(int id) { _game.events().add(SpellSoundPlayed{id}); }

// Combat's heal orb port leads here only when the constructor was given no HealOrbs. The target's
// position is read now, so the event holds two fixed points and no reference to the unit.
void GameCombat::send_heal_orb(Point2 from, const UnitRef& to) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(HealOrbSent{from.narrow(), to.position().narrow()});
}

void GameCombat::_lightning_crackle(Point2 at, Point2 velocity16) {
    _game.events().add(CrackleShown{at.narrow(), velocity16.narrow()});
}

void GameCombat::_cast_sound(Point2 at, const Spell& spell) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(CastSounded{at.narrow(), ShownSpell::of(&spell)});
}

void GameCombat::_impact_sound(Point2 pos, const Spell& spell) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(ImpactSounded{pos.narrow(), ShownSpell::of(&spell)});
}

void GameCombat::_summon_sound(Point2 at, const Spell& spell) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(SummonSounded{at.narrow(), ShownSpell::of(&spell)});
}

// A creature with no death sound adds no event.
void GameCombat::_death_sound(Creature& c) {
    if (c.death_sound) _game.events().add(UnitSounded{c.position, *c.death_sound, c.sound_pitch});
}

void GameCombat::_bounce_sound(Point2 at, const Spell* spell) {
    MatchEventLog& log = _game.events();
    if (log.has_views()) log.add(BounceSounded{at.narrow(), ShownSpell::of(spell)});
}

// Unlike the other sounds this is an object handed to the caller, who owns it through the
// unique_ptr. It is null when the match has no presentation, so callers must allow for that.
std::unique_ptr<ProjectileFlightSound> GameCombat::_start_flight_sound(const Projectile& p) {
    if (!_game.ports().presentation) return nullptr;
    // The tag is free-form JSON: a missing one reads as 0.0, and one that isn't a number is
    // replaced by 0.0 below, since get<double> would throw on a string.
    const nlohmann::json db = p.get_tag(ProjectileFlightSound::VOLUME_TAG, 0.0);
    return _game.ports().presentation->flight_sound(_game, p.spell, db.is_number() ? db.get<double>() : 0.0);
}

}  // namespace qel
