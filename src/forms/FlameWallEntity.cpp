/*
 * Drops a wall onto the field and runs it in 50 Hz steps: each step falls first, then stops if
 * spent, then bursts on a touching unit or else bends shots. `_age` links the parts: bends start
 * it, `burst` jumps it to the spent age, and `tick_turn` resets it, so a wall can burst again on a
 * later turn. The wall ends at the floor line or when its turns run out.
 */
#include "forms/FlameWallEntity.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/Water.h"
#include "forms/FlameBend.h"
#include "forms/HarpyFlame.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }
}  // namespace

void FlameWallEntity::setup(const SpellPtr& spell, const UnitRef& owner, int seat, Combat& game) {
    _spell = spell;
    owner_entity = owner;
    owner_index = seat;
    game_ref = &game;
    follows_owner = false;
}

void FlameWallEntity::deploy_on_terrain(Point2 pos, int) {
    if (!pos.is_finite()) return;
    // Whole coordinates keep the one-pixel fall on whole pixels. A non-finite point leaves the
    // position as it was.
    position = Point2{std::floor(pos.x), std::floor(pos.y)};
}

void FlameWallEntity::tick_turn() {
    if (expired) return;
    // The first four ticks wake the wall; the fifth expires it.
    if (++_turns >= LIFE_TURNS) {
        _expire();
        deflection_active = false;
        return;
    }
    _age = 0;
    deflection_active = true;
}

double FlameWallEntity::_floor_line() const {
    if (const Water* w = game_ref->match().water()) return w->floor_y_position;
    if (const PixelTerrain* t = game_ref->terrain()) return t->height;
    return 0.0;
}

// The order matters: `touching_unit` returns the first match, and `burst` deals its damage in this
// order.
std::vector<UnitRef> FlameWallEntity::units() const {
    std::vector<UnitRef> out;
    UnitMatch& m = game_ref->match();
    for (int s = 0; s < m.seat_count(); ++s)
        if (Player* p = m.player(s); p && !m.player_dead(s)) out.emplace_back(p);
    for (Creature* c : game_ref->creatures())
        if (c && !c->is_being_freed() && c->creature_hp > 0) out.emplace_back(c);
    return out;
}

UnitRef FlameWallEntity::touching_unit() const {
    // A unit of size 32 touches when its centre is nearer than 7 + 16 = 23.
    for (const UnitRef& u : units())
        if (u.alive() && DetMath::dist(u.position(), position) < DISC_RADIUS + u.size() / 2.0) return u;
    return {};
}

bool FlameWallEntity::_touching() const {
    if (const PixelTerrain* t = game_ref->terrain()) {
        const double x = position.x, y = position.y;
        // The range test comes before the casts, since converting a double that doesn't fit an int
        // is undefined; it also turns away NaN.
        if (std::fabs(x) < 1.0e6 && std::fabs(y) < 1.0e6 &&
            t->is_solid_circle(static_cast<int>(x), static_cast<int>(y), DISC_RADIUS))
            return true;
    }
    return static_cast<bool>(touching_unit());
}

bool FlameWallEntity::_fall() {
    const double floor_line = _floor_line();
    int moved = 0;
    // The whole drop happens within one step, up to MAX_FALL pixels; a longer one goes on in the
    // next step. It runs on each step, so a wall whose ground is dug away falls again, even when
    // spent.
    while (position.y < floor_line && moved < MAX_FALL && !_touching()) {
        position.y += 1.0;
        ++moved;
    }
    if (position.y >= floor_line) {
        _expire();
        deflection_active = false;
        return true;
    }
    return false;
}

void FlameWallEntity::step() {
    if (expired || !game_ref) return;
    _counter = (_counter + 1) % 16;
    if (_fall()) return;
    if (spent()) {
        deflection_active = false;
        return;
    }
    if (_age > 0) ++_age;
    if (touching_unit()) {
        burst();
        return;
    }
    _age += FlameBend::bend_all(*game_ref, position, 0.0);
}

// Relies on `step` having ruled out a spent wall; setting the spent age below is what keeps the
// next step from bursting again.
void FlameWallEntity::burst() {
    const Point2 at = position;
    if (_spell) {
        // With a picture the impact is heard twice: the picture's own, then the wall's.
        if (_spell->explosion_sprite_sheet) game_ref->_spawn_explosion_at(at, *_spell, true);
        game_ref->_impact_sound(at, *_spell);
    }
    const int n = HarpyFlame::steps(game_ref, owner_entity);
    const int radius = HarpyFlame::radius(BLAST_RADIUS, n);
    const int damage = HarpyFlame::damage(BLAST_DAMAGE, n);
    static const std::vector<int> none;
    const std::vector<int>& immune = _spell ? _spell->damage_immune_creature_types : none;
    for (const UnitRef& u : units()) {
        // The list was gathered before any damage, so each unit is tested again here and once more
        // before the knockback, which only survivors get.
        if (!u.alive()) continue;
        // Reach is measured to the unit's edge: with a radius of 32, a unit of size 32 is hit up
        // to 48 away. Units under water are spared.
        if (DetMath::dist(u.position(), at) > radius + u.size() / 2.0 || u.under_water()) continue;
        if (const Creature* c = u.creature();
            c && std::find(immune.begin(), immune.end(), c->creature_type_id) != immune.end())
            continue;
        if (Player* p = u.player()) p->take_damage(damage);
        else if (Creature* c = u.creature()) c->take_damage(damage);
        if (u.alive()) game_ref->apply_blast_knockback(u, at, radius, BLAST_KNOCKBACK);
    }
    // Two thirds of the radius in whole numbers, at least 16: a radius of 32 digs 21.
    game_ref->_dig_circle(at, std::max(16, (radius * 2) / 3));
    _age = SPENT_AGE;
    deflection_active = false;
    ++bursts;
    // Comes after the loop, so the check sees the results of the whole burst.
    game_ref->_check_win_condition();
}

void FlameWallEntity::hash_into(std::vector<int64_t>& out) const {
    out.insert(out.end(), {int64_t{7102}, owner_index, expired ? 1 : 0, deflection_active ? 1 : 0, _age, _turns,
                           _counter, bits(_accum), bits(position.x), bits(position.y)});
}

}  // namespace qel
