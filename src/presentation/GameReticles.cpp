/*
 * Answers the reticles' questions by reading the game and the combat at each call. Nothing is
 * cached, so two calls can differ if the match changed between them. Questions about the unit
 * resolve it afresh through acting(), and most spot tests hand that unit and the converted point
 * to the combat's rules.
 */
#include "presentation/GameReticles.h"

#include "combat/Combat.h"
#include "combat/UnitRef.h"
#include "core/UnitMask.h"
#include "match/Game.h"

namespace qel {

namespace {

// A selected creature acts in place of the active wendrel, so the spot tests below judge from the
// creature while one is selected.
UnitRef acting(const Game& g) {
    if (Creature* c = g.unit_control().selected()) return UnitRef(c);
    return UnitRef(g.unit_control().active_wendrel());
}

// The rules work in doubles and the drawing in floats. Widening here is exact, while vec() below
// may round.
Point2 pt(Vector2 v) { return Point2{static_cast<double>(v.x), static_cast<double>(v.y)}; }

Vector2 vec(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

}  // namespace

bool GameReticles::turn_is_private() const { return _game.turn_is_private(); }
Vector2 GameReticles::view_pointer() const {
    return {static_cast<float>(_game.view_pointer().x), static_cast<float>(_game.view_pointer().y)};
}
bool GameReticles::has_unit() const { return acting(_game).alive(); }
Vector2 GameReticles::unit_position() const { return vec(acting(_game).position()); }
float GameReticles::unit_radius() const {
    const UnitRef u = acting(_game);
    // A unit without a surface has no mask to measure and gets radius 0.
    return u.surface() ? static_cast<float>(UnitMask::radius_of(*u.surface())) : 0.0f;
}
float GameReticles::unit_size() const {
    const UnitRef u = acting(_game);
    // 32 is the size reported when no unit is alive, so the reticle still has one to work with.
    return u.alive() ? static_cast<float>(SpotRules::_unit_size(u)) : 32.0f;
}
int GameReticles::spell_id() const {
    const Spell* s = _game.current_spell();
    // -1 means no spell is chosen; the teleport spell below uses the same mark.
    return s ? static_cast<int>(s->spell_id) : -1;
}
bool GameReticles::summon_placing() const { return _combat._summon_placing; }
bool GameReticles::wall_placing() const { return _game.click_mode() == Game::WALL; }
bool GameReticles::teleport_active() const { return _combat.targeting._teleport_active; }
// Reads the spell whose targeting is open, which is kept apart from the current spell that
// spell_id() reports.
int GameReticles::teleport_spell() const {
    const SpellPtr& s = _combat.targeting._teleport_spell;
    return s ? static_cast<int>(s->spell_id) : -1;
}
bool GameReticles::plain_aim() const {
    return _game.turn_phase() == TurnPhase::AIM && _game.click_mode() == Game::NO_MODE && !summon_placing() &&
           !teleport_active();
}
bool GameReticles::summon_spot_ok(Vector2 at) const {
    return _combat._summon_spot_ok(acting(_game), _game.current_spell(), pt(at));
}
bool GameReticles::gate_spot_valid(Vector2 at) const { return _combat.spots.gate_spot_valid(acting(_game), pt(at)); }
bool GameReticles::blink_spot_valid(Vector2 at) const { return _combat.spots.blink_spot_valid(acting(_game), pt(at)); }
bool GameReticles::smoke_step_spot_valid(Vector2 at) const {
    return _combat.spots.smoke_step_spot_valid(acting(_game), pt(at));
}
// The rule returns a landing point or none; only whether there is one is passed on.
bool GameReticles::pounce_lands(Vector2 at) const {
    return !_combat.spots.pounce_landing(acting(_game), pt(at)).is_none();
}
bool GameReticles::portal_valid(Vector2 at) const { return _combat.spots.portal_valid(acting(_game), pt(at)); }
// Unlike its neighbours this test takes no unit, so it can be asked when has_unit() is false.
bool GameReticles::spot_valid(Vector2 at) const { return _combat.spots.spot_valid(pt(at)); }
Vector2 GameReticles::portal_entrance() const { return vec(_combat.spots.portal_entrance(acting(_game))); }
// Takes only a column, because the height of a dive comes from dive_floor().
bool GameReticles::dive_spot_ok(float x) const { return _combat.spots.dive_spot_ok(acting(_game), x); }
float GameReticles::dive_floor() const { return static_cast<float>(_combat.spots.dive_floor(acting(_game))); }

}  // namespace qel
