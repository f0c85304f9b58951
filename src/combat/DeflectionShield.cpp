/*
 * Turns a spell record into a shield or wall that bends approaching projectiles and may carry a
 * contact trap. setup copies the record's numbers and must come first, since step does nothing
 * without game_ref; deploy_on_terrain then places an entity that does not follow its owner.
 * frame_step cuts match time into fixed steps, and each step checks owner and lifetime before it
 * moves, deflects and tests contact. tick_turn counts down a lifetime given in turns and rearms
 * charges and trap.
 */
#include "combat/DeflectionShield.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

}  // namespace

void DeflectionShield::setup(const SpellPtr& s, const UnitRef& owner, int seat, Combat& game) {
    owner_entity = owner;
    owner_index = seat;
    game_ref = &game;
    spell = s;
    if (!s) return;
    follows_owner = s->deflection_follows_caster;
    deflection_radius_sq = s->deflection_radius * s->deflection_radius;
    // Ticks take precedence over turns, and a record with neither has no countdown at all. A count
    // of 100 ticks expires on the 100th step, two seconds at 50 Hz.
    if (s->deflection_duration_ticks > 0) {
        is_tick_based = true;
        duration_ticks = s->deflection_duration_ticks;
    } else if (s->deflection_duration_turns > 0) {
        duration_turns = s->deflection_duration_turns;
    } else {
        is_permanent = true;
    }
    omni_directional = s->deflection_omni;
    // With no charges in the record the maximum stays 0, which _deflect_projectiles reads as
    // unlimited bends.
    if (s->deflection_hit_charges > 0) max_hit_charges = hit_charges_remaining = s->deflection_hit_charges;
    if (s->damage_max > 0) {
        has_contact_trap = true;
        contact_damage = s->damage_max;
        contact_knockback = s->knockback_force;
        contact_radius = s->explosion_radius > 0.0 ? s->explosion_radius : 32.0;
        contact_active = true;
    }
    if (const Player* p = owner.player()) owner_height = p->CHARACTER_SIZE;
    else if (const Creature* c = owner.creature()) owner_height = c->creature_size();
    else owner_height = 64.0;
    // A follower counts as deployed at once; anything else stays idle in step until
    // deploy_on_terrain gives it a place.
    if (follows_owner) {
        if (owner.alive()) position = owner.position();
        deployed = true;
    }
    has_animation = static_cast<bool>(s->deflection_sprite_sheet);
}

void DeflectionShield::deploy_on_terrain(Point2 pos, int terrain_destroy_radius) {
    position = pos;
    deployed = true;
    if (terrain_destroy_radius > 0 && game_ref)
        if (PixelTerrain* t = game_ref->terrain()) t->destroy_circle(pos.narrow(), terrain_destroy_radius);
}

void DeflectionShield::tick_turn() {
    if (expired) return;
    if (!is_tick_based && !is_permanent) {
        // A count of 2 survives the first wake-up and expires at the second, before anything is
        // rearmed.
        if (--duration_turns <= 0) {
            _expire();
            return;
        }
    }
    contact_active = true;
    _wall_age = 0;
    deflection_active = true;
    hit_charges_remaining = max_hit_charges;
    opacity = 1.0;
}

void DeflectionShield::frame_step(double delta) {
    if (expired) return;
    _accumulator += delta;
    while (_accumulator >= TICK_DELTA) {
        _accumulator -= TICK_DELTA;
        step();
        if (expired) return;
    }
}

void DeflectionShield::_expire() {
    expired = true;
    deflection_active = false;
}

void DeflectionShield::step() {
    if (!game_ref) return;
    UnitMatch& m = game_ref->match();
    // 1.
    if (!owner_entity.alive() || (owner_index >= 0 && m.player_dead(owner_index))) {
        _expire();
        return;
    }
    // 2.
    if (is_tick_based && --duration_ticks <= 0) {
        _expire();
        return;
    }
    // 3.
    if (follows_owner) position = owner_entity.position();
    // 4.
    if (!deployed) return;
    // 5.
    if (_is_wall()) {
        // A wall ages only after its first bend sets the age to 1. From then on each step adds
        // one, and so does each further bend, so it goes idle after at most about five seconds.
        // The test is >= because bends can carry the age past the limit; tick_turn sets it back to
        // 0.
        if (_wall_age >= WALL_SPENT_AGE) return;
        if (_wall_age > 0) ++_wall_age;
    }
    // 6.
    if (deflection_active) _deflect_projectiles();
    // 7.
    if (has_contact_trap && contact_active) _check_contact_damage();
}

void DeflectionShield::_deflect_projectiles() {
    // Bending writes velocities only, so the list cannot change under the walk.
    for (const ObjectRef<Projectile>& ref : game_ref->active_projectiles) {
        Projectile* p = ref.get();
        if (!p || p->due_free() || p->has_exploded) continue;
        if (p->spell && p->spell->deflection_immune) continue;
        const double ox = p->position.x - position.x;
        const double oy = p->position.y - position.y;
        // A follower covers a band of owner_height above and below its point. A wall covers only
        // the quarter facing up, with y growing downward: an offset of (10, -30) is bent, (30,
        // -10) is not.
        if (!omni_directional) {
            if (follows_owner) {
                if (std::fabs(oy) > owner_height) continue;
            } else if (oy >= 0.0 || std::fabs(ox) >= std::fabs(oy)) {
                continue;
            }
        }
        // A dot product of zero or more means the shot moves away or sideways, so one that has
        // been turned round is not pushed again.
        if (p->vel_x * ox + p->vel_y * oy >= 0.0) continue;
        const double d2 = ox * ox + oy * oy;
        if (d2 >= deflection_radius_sq || d2 <= 0.0) continue;
        // Multiplying an offset by its own absolute value squares it but keeps its sign. An offset
        // of (30, -40) has d2 = 2500, so the push is 0.72 in x and -1.28 in y, and the bias below
        // raises x to 1.0325.
        p->vel_x += 2.0 * ox * std::fabs(ox) / d2;
        p->vel_y += 2.0 * std::fabs(oy) * oy / d2;
        if (ox > 0.0) p->vel_x += LATERAL_BIAS;
        else p->vel_x -= LATERAL_BIAS;
        ++bends;
        if (_is_wall()) ++_wall_age;
        // A charge is spent per bend, not per shot, so one shot that keeps approaching over
        // several steps uses several. The last charge ends the walk, and shots later in the list
        // pass unbent.
        if (max_hit_charges > 0 && --hit_charges_remaining <= 0) {
            hit_charges_remaining = 0;
            deflection_active = false;
            opacity = DIMMED;
            return;
        }
    }
}

void DeflectionShield::_check_contact_damage() {
    UnitMatch& m = game_ref->match();
    const Vec2 at = position.narrow();
    // Seats are searched in order before creatures, and the first unit in reach ends the search,
    // so one call triggers the trap on one unit at most.
    for (int s = 0; s < m.seat_count(); ++s) {
        if (s == owner_index || m.player_dead(s)) continue;
        Player* w = m.player(s);
        if (!w) continue;
        if (DetMath::dist(w->position, at) <= contact_radius) {
            _trigger_contact(UnitRef(w));
            return;
        }
    }
    const std::vector<int> none;
    const std::vector<int>& immune = spell ? spell->damage_immune_creature_types : none;
    for (Creature* c : game_ref->creatures()) {
        if (!c || c->owner_player_index == owner_index) continue;
        if (std::find(immune.begin(), immune.end(), c->creature_type_id) != immune.end()) continue;
        // A creature's reach grows by a quarter of its size: radius 32 and size 64 trigger at 48.
        if (DetMath::dist(c->position, at) <= contact_radius + c->creature_size() / 4.0) {
            _trigger_contact(UnitRef(c));
            return;
        }
    }
}

void DeflectionShield::_trigger_contact(const UnitRef& unit) {
    // A sinking unit ends the search unhurt and the trap stays armed.
    if (Player* w = unit.player(); w && (w->sinking || w->sunk)) return;
    if (Creature* c = unit.creature(); c && c->sinking) return;
    if (Player* w = unit.player()) w->take_damage(contact_damage);
    else if (Creature* c = unit.creature()) c->take_damage(contact_damage);
    // Being alive is asked after the damage, which may have ended the unit.
    if (contact_knockback > 0.0 && unit.alive()) {
        const Vec2 dir = trap_direction(unit.position(), position).narrow();
        if (Player* w = unit.player()) w->apply_knockback(dir, contact_knockback / 50.0);
        else if (Creature* c = unit.creature()) c->apply_knockback(dir, contact_knockback / 50.0);
    }
    if (spell) {
        if (spell->explosion_sprite_sheet) game_ref->_spawn_explosion_at(position, *spell, true);
        game_ref->_impact_sound(position, *spell);
    }
    contact_active = false;
    // A triggered wall is spent as a whole: step returns early, so it stops bending shots too
    // until tick_turn.
    if (_is_wall()) _wall_age = WALL_SPENT_AGE;
    opacity = DIMMED;
    game_ref->_check_win_condition();
}

Point2 DeflectionShield::trap_direction(Point2 unit_pos, Point2 entity_pos) {
    double dx = unit_pos.x - entity_pos.x;
    double dy = unit_pos.y - entity_pos.y;
    double len = DetMath::sqrt(dx * dx + dy * dy);
    // Below 0.1 the direction is meaningless and dividing by the length could fail, so straight up
    // is used. Otherwise an offset of (30, -40) becomes (0.6, -0.8), then (0.6, -1.1) after the
    // tilt, and about (0.48, -0.88) once normalised. The tilted length cannot fall below 0.7, so
    // the second division needs no guard.
    if (len < 0.1) {
        dx = 0.0;
        dy = -1.0;
    } else {
        dx /= len;
        dy /= len;
    }
    dy -= 0.3;
    len = DetMath::sqrt(dx * dx + dy * dy);
    return Point2{dx / len, dy / len};
}

void DeflectionShield::hash_into(std::vector<int64_t>& out) const {
    out.insert(out.end(),
               {owner_index, expired, follows_owner, deflection_active, bits(position.x), bits(position.y), deployed,
                duration_ticks, duration_turns, hit_charges_remaining, contact_active, _wall_age, bits(_accumulator)});
}

}  // namespace qel
