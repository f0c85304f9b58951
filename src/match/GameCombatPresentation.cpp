// The combat side's looks and sounds handed to the match's presentation. Each
// is reported after its rule has decided and returns nothing, so a match
// without presentation plays exactly as one with it.

#include "combat/Projectile.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchPresentation.h"
#include "units/Creature.h"

namespace qel {

void GameCombat::_spawn_explosion_at(Point2 at, const Spell& spell, bool with_sound) {
    if (_game.presentation) _game.presentation->explosion_at(_game, at.narrow(), spell, with_sound);
}

void GameCombat::_spawn_unit_puff(Point2 at, const Spell& spell) {
    if (_game.presentation) _game.presentation->unit_puff(_game, at.narrow(), spell);
}

void GameCombat::_spawn_arcane_effect(Point2 at) {
    if (_game.presentation) _game.presentation->burst_at(_game, at.narrow());
}

void GameCombat::_spawn_light_burst(Point2 at) {
    if (_game.presentation) _game.presentation->light_burst(_game, at.narrow());
}

void GameCombat::_frost_puff(Point2 at) {
    if (_game.presentation) _game.presentation->frost_puff(_game, at.narrow());
}

void GameCombat::_lightning_crackle(Point2 at, Point2 velocity16) {
    if (_game.presentation) _game.presentation->lightning_crackle(_game, at.narrow(), velocity16.narrow());
}

void GameCombat::_cast_sound(Point2 at, const Spell& spell) {
    if (_game.presentation) _game.presentation->cast_sound(_game, at.narrow(), spell);
}

void GameCombat::_impact_sound(Point2 pos, const Spell& spell) {
    if (_game.presentation) _game.presentation->impact_sound(_game, pos.narrow(), spell);
}

void GameCombat::_summon_sound(Point2 at, const Spell& spell) {
    if (_game.presentation) _game.presentation->summon_sound(_game, at.narrow(), spell);
}

void GameCombat::_death_sound(Creature& c) {
    if (_game.presentation && c.death_sound)
        _game.presentation->unit_sound(_game, c.position, *c.death_sound, c.sound_pitch);
}

void GameCombat::_bounce_sound(Point2 at, const Spell* spell) {
    if (_game.presentation) _game.presentation->bounce_sound(_game, at.narrow(), spell);
}

std::unique_ptr<ProjectileFlightSound> GameCombat::_start_flight_sound(const Projectile& p) {
    return _game.presentation ? _game.presentation->flight_sound(_game, p.spell) : nullptr;
}

}  // namespace qel
