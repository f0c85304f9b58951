/*
 * Runs lasting circles that hurt or heal the units inside them, and a rain shower that drops
 * shots. A spell's record becomes an entry in a list; step() advances the clocks and applies
 * entries that are due, while _tick_persistent_effects() counts turns and drops spent entries, so
 * acting and ageing run separately. Rain keeps its own two timers beside the list and hands its
 * drops to the match as ordinary projectiles.
 */
#include "combat/PersistentEffects.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Keeps the exact bit pattern, so values that differ only in the last place, or 0.0 and -0.0, give
// different entries.
int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

}  // namespace

// --- one effect --------------------------------------------------------------------------

void PersistentEffect::apply(Combat& combat) {
    UnitMatch& m = combat.match();
    // Written once for wendrels and minions; ally means the unit belongs to the effect's owner.
    const auto rule = [&](auto& unit, bool ally, bool wendrel) {
        switch (effect_type) {
            case FIRE:
            case WEATHER:
                // Fire and weather ignore ally, so the owner's own units are hurt as well.
                if (damage_per_tick > 0) unit.take_damage(damage_per_tick);
                break;
            case DAMAGE_AURA:
                if (!ally && damage_per_tick > 0) unit.take_damage(damage_per_tick);
                break;
            case HEAL:
                if (!ally || heal_per_tick <= 0) break;
                // Chosen at compile time: a type with player_index() uses hp and announces the
                // change, any other uses the creature fields. Both cap at the maximum, so 95 of
                // 100 healed by 10 gives 100.
                if constexpr (requires { unit.player_index(); }) {
                    unit.hp = std::min(unit.hp + heal_per_tick, unit.MAX_HP);
                    unit.hp_changed.emit(unit.hp, unit.MAX_HP);
                } else {
                    unit.creature_hp = std::min(unit.creature_hp + heal_per_tick, unit.creature_max_hp);
                }
                break;
            case NONE: break;
        }
        (void)wendrel;
    };
    for (int s = 0; s < m.seat_count(); ++s) {
        Player* p = m.player(s);
        if (!p || m.player_dead(s) || p->sinking || p->sunk) continue;
        // Measured to the unit's position, not its outline; a unit exactly at the radius is still
        // inside.
        if (DetMath::dist(Point2::of(p->position), position) > radius) continue;
        rule(*p, s == owner_player_index, true);
    }
    // Handles are gathered before any minion is hurt, because damage may change the creature list.
    // One that has gone by its turn reads as null and is skipped.
    std::vector<ObjectRef<Creature>> minions;
    for (Creature* c : combat.creatures())
        if (c) minions.emplace_back(c);
    for (const auto& ref : minions) {
        Creature* c = ref.get();
        if (!c || DetMath::dist(Point2::of(c->position), position) > radius) continue;
        rule(*c, c->owner_player_index == owner_player_index, false);
    }
    // Digs on each application, whether or not a unit was inside, and after the units have been
    // handled.
    if (burns_terrain) combat._dig_circle(position, terrain_burn_radius);
}

double PersistentEffect::strength() const {
    if (lifetime_turns <= 0) return 0.0;
    // The product with 0.8 comes first and is a double, so no integer division occurs: 2 of 3
    // turns left gives about 0.53.
    return 0.8 * turns_remaining / lifetime_turns;
}

// --- the list ----------------------------------------------------------------------------

void PersistentEffects::_spawn_persistent_effect(Point2 pos, const Spell& spell, int owner_index) {
    PersistentEffect e;
    const int type = spell.persistent_effect_type;
    // A type outside the enum becomes NONE: the entry still runs its clock and ages, but touches
    // no unit.
    e.effect_type = (type >= PersistentEffect::NONE && type <= PersistentEffect::WEATHER)
                        ? static_cast<PersistentEffect::EffectType>(type)
                        : PersistentEffect::NONE;
    int lifetime = spell.persistent_lifetime_turns;
    if (lifetime > MAX_LIFETIME_TURNS) {
        Log::warn("COMBAT ", spell.spell_name, ": persistent_lifetime_turns ", lifetime, " capped at ",
                  MAX_LIFETIME_TURNS);
        lifetime = MAX_LIFETIME_TURNS;
    }
    // A lifetime of 0 or less is stored as it is; such an effect can still act until the next turn
    // end, which removes it.
    e.lifetime_turns = lifetime;
    e.turns_remaining = lifetime;
    e.radius = spell.persistent_radius;
    e.damage_per_tick = spell.persistent_damage_per_tick;
    e.heal_per_tick = spell.persistent_heal_per_tick;
    e.tick_rate = std::max(spell.persistent_tick_rate, MIN_TICK_RATE);
    e.effect_color = spell.persistent_color;
    e.owner_player_index = owner_index;
    if (e.effect_type == PersistentEffect::FIRE) {
        e.burns_terrain = true;
        e.terrain_burn_radius = 5.0;
    }
    e.position = pos;
    // Serials start at 1 and are not reused, which lets step() find an entry again after the list
    // has moved.
    e.serial = ++_serial;
    persistent_effects.push_back(e);
}

void PersistentEffects::step(double delta) {
    // Walks serials instead of iterators, since applying an effect may grow or shrink the list.
    // Entries added meanwhile wait for the next call, and removed ones are skipped.
    std::vector<uint64_t> serials;
    for (const PersistentEffect& e : persistent_effects) serials.push_back(e.serial);
    for (const uint64_t serial : serials) {
        auto it = std::find_if(persistent_effects.begin(), persistent_effects.end(),
                               [serial](const PersistentEffect& e) { return e.serial == serial; });
        if (it == persistent_effects.end()) continue;
        it->shown_time += delta;
        it->clock += delta;
        if (it->clock < it->tick_rate) continue;
        // Reset before the application, on the stored entry and not on the copy; time beyond the
        // interval is dropped.
        it->clock = 0.0;
        // The application may change the list (a death's own rules); it works on a copy.
        PersistentEffect copy = *it;
        copy.apply(_combat);
    }
}

void PersistentEffects::_tick_persistent_effects() {
    std::vector<PersistentEffect> kept;
    for (PersistentEffect& e : persistent_effects) {
        --e.turns_remaining;
        // A lifetime of 3 survives two calls and is dropped on the third.
        if (e.turns_remaining <= 0) {
            ++expired_total;
            continue;
        }
        kept.push_back(e);
    }
    persistent_effects = std::move(kept);
}

// --- rain --------------------------------------------------------------------------------

void PersistentEffects::_start_rain_spell(const SpellPtr& spell, Point2 pointer) {
    // A null spell leaves a running shower untouched; any other call replaces it, since there is
    // room for one.
    if (!spell) return;
    _rain_active = true;
    _rain_spell = spell;
    _rain_timer = spell->rain_duration;
    if (_rain_timer > MAX_RAIN_DURATION) {
        Log::warn("COMBAT ", spell->spell_name, ": rain_duration ", _rain_timer, " capped at ", MAX_RAIN_DURATION);
        _rain_timer = MAX_RAIN_DURATION;
    }
    // Starting from 0 makes the first drop wait one full interval.
    _rain_spawn_timer = 0.0;
    _rain_center = pointer;
}

void PersistentEffects::_process_rain(double delta) {
    if (!_rain_active || !_rain_spell) {
        _rain_active = false;
        return;
    }
    _rain_timer -= delta;
    _rain_spawn_timer += delta;
    if (_rain_spawn_timer >= std::max(_rain_spell->rain_spawn_rate, MIN_RAIN_SPAWN_RATE)) {
        _rain_spawn_timer = 0.0;
        _spawn_rain_projectile();
    }
    // Tested after the spawn, so the closing tick can still release a drop.
    if (_rain_timer <= 0.0) _rain_active = false;
}

void PersistentEffects::_spawn_rain_projectile() {
    // Without a separate projectile record, the rain spell itself serves as the drop.
    const SpellPtr drop = _rain_spell->rain_projectile ? _rain_spell->rain_projectile : _rain_spell;
    const double w = _rain_spell->rain_area_width;
    UnitMatch& m = _combat.match();
    // The two draws stand in separate statements to fix their order in the shared random sequence.
    // A centre of 300 and a width of 200 give x from 200 to 400.
    const double x = _rain_center.x + m.randf_range(-w / 2.0, w / 2.0);
    const double dx = m.randf_range(-0.1, 0.1);
    // With y at 1 and x within 0.1, a drop leans less than 6 degrees from straight down.
    const Vec2 dir = DetMath::norm(Point2{dx, 1.0});
    ++rain_drops;
    Projectile* p = _combat._make_projectile(Point2{x, -50.0});
    if (!p) return;
    // Each drop gets its own copy of the record and an empty owner.
    p->setup_with_spell(std::make_shared<Spell>(*drop), Point2::of(dir), drop->base_speed, _combat.terrain(),
                        UnitRef());
    p->game_ref = &_combat;
    p->exploded.connect([c = &_combat](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        c->_on_projectile_exploded(at, r, s, hit, v);
    });
    _combat.active_projectiles.emplace_back(p);
}

std::vector<int64_t> PersistentEffects::hash_entries() const {
    // The count goes first, then the effects in list order. Colour, shown_time and
    // terrain_burn_radius are left out.
    std::vector<int64_t> out{static_cast<int64_t>(persistent_effects.size())};
    for (const PersistentEffect& e : persistent_effects)
        out.insert(out.end(),
                   {static_cast<int64_t>(e.serial), e.effect_type, e.lifetime_turns, e.turns_remaining, bits(e.radius),
                    e.damage_per_tick, e.heal_per_tick, bits(e.tick_rate), e.owner_player_index,
                    e.burns_terrain ? 1 : 0, bits(e.position.x), bits(e.position.y), bits(e.clock)});
    // A spell id of -1 marks that no rain spell has been set.
    out.insert(out.end(), {_rain_active ? 1 : 0, _rain_spell ? _rain_spell->spell_id : -1, bits(_rain_timer),
                           bits(_rain_spawn_timer), bits(_rain_center.x), bits(_rain_center.y)});
    return out;
}

}  // namespace qel
