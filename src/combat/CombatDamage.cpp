// The blast damage pipeline: what one blast does to one unit, in whole hit
// points with products formed before divisions, and the blast's knockback
// and pull. Damage rises with distance beyond the inner zone (half at the
// inner edge, whole at the rim): the bots' blast scoring relies on it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "units/Creature.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Creature types that give a drain nothing. A spell with heals_living also leaves them untouched,
// neither healed nor hurt.
constexpr int DRAIN_EXCLUDED_TYPES[] = {2, 6, 11, 25, 32, 39};
// Matched against the creature type of the attacker, and used only to flag the hit for the damage
// award.
constexpr int DRAGON_STATES[] = {13, 14, 15, 26, 39};

template <size_t N>
bool listed(const int (&table)[N], int v) {
    return std::find(std::begin(table), std::end(table), v) != std::end(table);
}

bool listed(const std::vector<int>& table, int v) { return std::find(table.begin(), table.end(), v) != table.end(); }

// Returns the hit points up to which snow heals a creature type. The caller also reads the result
// as membership: -1 means the type gets no frost treatment at all.
int frost_cap(int type) {
    switch (type) {
        case 4: return 50;
        case 5: return 100;
        case 15: return 150;
        default: return -1;
    }
}

// A developer build's hit log; release builds have no such switch.
bool hit_log_on() { return !Env::dev_get("QEL_HIT_LOG").empty(); }

}  // namespace

std::string Combat::_who(const UnitRef& u) {
    if (Player* p = u.player()) {
        std::string who = "seat " + std::to_string(p->player_index());
        if (p->is_in_tower && p->tower_spell) who += " (in " + p->tower_spell->spell_name + ")";
        return who;
    }
    if (Creature* c = u.creature())
        return (c->summon_spell ? c->summon_spell->spell_name : c->name()) + " of seat " +
               std::to_string(c->owner_player_index);
    return "-";
}

// A minion counts for its owner's seat. The result is -1 once the caster has left the match, so
// callers must check the range before using it as an index.
int Combat::_caster_seat(const UnitRef& caster) const {
    if (!in_match(caster)) return -1;
    if (Player* p = caster.player()) return p->player_index();
    if (Creature* c = caster.creature()) return c->owner_player_index;
    return -1;
}

bool Combat::_in_arcane_tower(const UnitRef& u) const {
    Player* p = u.player();
    return p && p->is_in_tower && p->tower_spell && p->tower_spell->tower_absorbs_arcane;
}

// A lich counts as undead here, for drains and for spells that heal the undead. A unit that has
// left the match does not.
bool Combat::_is_undead(const UnitRef& u) const {
    if (!in_match(u)) return false;
    if (Player* p = u.player()) return p->is_undead || p->is_lich;
    if (Creature* c = u.creature()) return c->is_undead;
    return false;
}

// A creature's maximum grows with the heal: at 240 of 240 with a cap of 250, an amount of 30
// leaves it at 250 of 250. A player goes through heal() instead and keeps its own limits.
void Combat::_heal_undead(const UnitRef& u, int amount) {
    if (amount <= 0 || !in_match(u)) return;
    if (Creature* c = u.creature()) {
        c->creature_hp = std::min(c->creature_hp + amount, ARCANE_HEAL_CAP);
        c->creature_max_hp = std::max(c->creature_max_hp, c->creature_hp);
        c->hp_changed.emit(c->creature_hp, c->creature_max_hp);
        return;
    }
    if (Player* p = u.player()) p->heal(amount);
}

// Succeeds only for a hit that would kill: with 10 hit points, 10 damage raises the creature and 9
// does not. True tells the damage step that the raise replaces the hit. The caster needs a valid
// seat, since the zombie is raised for that seat.
bool Combat::_try_raise_zombie(const UnitRef& u, int damage, const UnitRef& caster) {
    Creature* c = u.creature();
    if (!in_match(u) || !c || !c->can_raise_as_zombie()) return false;
    if (c->creature_hp - damage > 0) return false;
    const int seat = _caster_seat(caster);
    if (seat < 0 || seat >= match().seat_count()) return false;
    // Called before the raise, while the creature still has its old owner and state.
    _ach_raised(seat, *c);
    Player* owner = match().player(seat);
    c->raise_as_zombie(seat, owner ? owner->player_color : Color{1.0f, 0.0f, 0.0f});
    return true;
}

// Flips a flag on each call and dodges when it turns false, so starting from false the first hit
// lands and the second is dodged. The outcome chain calls this last before real damage, so a hit
// that heals or has been reduced to 0 does not use up a turn of the flag.
bool Combat::_void_form_dodges(Player& unit) {
    unit.void_form_dodge = !unit.void_form_dodge;
    if (!unit.void_form_dodge) {
        _spawn_arcane_effect(Point2::of(unit.position));
        return true;
    }
    return false;
}

// Returns the share left for the unit after its tether partner has taken the other. Without a
// living partner the whole damage comes back. Only players start a split, but the partner may be a
// creature.
int Combat::_tether_split(const UnitRef& unit, int damage, const Spell&, const UnitRef&) {
    Player* p = unit.player();
    if (!p || p->tethered_to == 0 || p->tether_turns <= 0) return damage;
    UnitRef other;
    for (Player* q : players())
        if (q && q->unit_id() == p->tethered_to) other = UnitRef(q);
    for (Creature* c : creatures())
        if (c && c->unit_id() == p->tethered_to) other = UnitRef(c);
    if (!other.alive() || other.hp() <= 0) return damage;
    // The odd point stays with the unit hit: 15 splits into 7 for the partner and 8 for the unit.
    // The partner's share goes straight to take_damage, past the reductions of the blast pipeline.
    const int passed = damage / 2;
    if (passed > 0) {
        if (Player* q = other.player())
            q->take_damage(passed);
        else if (Creature* c = other.creature())
            c->take_damage(passed);
    }
    return damage - passed;
}

// Limits what one unit takes in total while its pile lasts. With a cap of 30, hits of 20, 20 and
// 20 let through 20, 10 and 0. Even a hit that lets nothing through resets the still count and so
// keeps the pile alive.
int Combat::_pile_capped(const UnitRef& unit, int damage, int cap) {
    const uint64_t id = unit.id();
    auto it = std::find_if(_damage_piles.begin(), _damage_piles.end(), [id](const auto& e) { return e.first == id; });
    if (it == _damage_piles.end()) {
        _damage_piles.emplace_back(id, Pile{0, unit.position(), unit, 0});
        // emplace_back may move the vector's storage, so the iterator is taken afresh.
        it = std::prev(_damage_piles.end());
    }
    Pile& pile = it->second;
    const int allowed = std::max(0, std::min(damage, cap - pile.piled));
    pile.piled += allowed;
    pile.still = 0;
    return allowed;
}

// Drops the pile of a unit that has left the match or has stayed put for three ticks in a row; its
// next capped hit then starts from zero.
void Combat::_tick_damage_piles() {
    if (_damage_piles.empty()) return;
    std::vector<std::pair<uint64_t, Pile>> kept;
    for (auto& [id, pile] : _damage_piles) {
        if (!in_match(pile.unit)) continue;
        const Point2 now = pile.unit.position();
        // The noted point moves only after a step of 0.2 or more, so slow creeping adds up until
        // it counts as movement.
        if (DetMath::dist(now, pile.noted) < 0.2) {
            if (++pile.still >= 3) continue;
        } else {
            pile.still = 0;
            pile.noted = now;
        }
        kept.emplace_back(id, pile);
    }
    _damage_piles = std::move(kept);
}

// Runs one unit through the blast in a fixed order: exclusions, reach, base damage, reductions,
// then a single outcome out of heal, raise, dodge or damage. Knockback is computed before the
// outcome and applied after it. Drain is only summed here, and _after_explosion_drain pays it out.
// An early return also skips the knockback and the status effect.
void Combat::_apply_damage_to_entity(const UnitRef& entity, Point2 at, double radius, const Spell& spell,
                                     const UnitRef& direct_hit_entity, const UnitRef& caster_entity) {
    if (!entity.alive()) return;
    Player* wp = entity.player();
    Creature* mc = entity.creature();
    const bool direct = !direct_hit_entity.empty() && entity.same(direct_hit_entity);
    const bool caster_in = in_match(caster_entity);
    const bool is_caster = caster_in && entity.same(caster_entity);
    // 1.
    if (entity.under_water()) return;
    // 2.
    if (spell.exclude_self_from_damage && is_caster) {
        // An arcane charge still reaches its own caster in an absorbing tower or in arcane form,
        // because steps 17 to 19 turn that damage into tower points or healing.
        const bool charges = spell.arcane_charge && (_in_arcane_tower(entity) || (wp && wp->arcane_form));
        if (!charges) return;
    }
    // 3.
    if (spell.spares_own_side && caster_in && entity.seat() >= 0 && caster_entity.seat() >= 0 &&
        _side_of(entity.seat()) == _side_of(caster_entity.seat()))
        return;
    // 4, 5.
    if (mc && listed(spell.damage_immune_creature_types, mc->creature_type_id)) return;
    if (mc && listed(spell.instakill_creature_types, mc->creature_type_id)) {
        if (direct || DetMath::dist(entity.position(), at) <= radius + mc->creature_size() / 2.0) {
            // Only the hit points are set here, with no award or knockback; the caller finds the
            // creature by its zero hit points and removes it.
            mc->creature_hp = 0;
            return;
        }
    }
    // 6. frost
    if (spell.frost_immune_targets || spell.snow_heals_frost) {
        // An ice castle or a frost creature leaves through the return below even when the blast is
        // out of reach, so it takes neither damage nor knockback from such a spell. Where snow
        // heals, a blast in reach gives one point, up to the pool or the type's cap.
        const bool ice_castle = wp && wp->is_in_tower && wp->tower_spell && wp->tower_spell->spell_id == ICE_CASTLE_ID;
        const int cap = mc ? frost_cap(mc->creature_type_id) : -1;
        if (ice_castle || cap >= 0) {
            const double half = mc ? mc->creature_size() / 2.0 : 32.0 / 2.0;
            if (spell.snow_heals_frost && (direct || DetMath::dist(entity.position(), at) <= radius + half)) {
                if (ice_castle) {
                    wp->tower_hp = std::min(wp->tower_hp + 1, ICE_CASTLE_POOL);
                    wp->hp_changed.emit(wp->hp + wp->tower_hp, wp->MAX_HP + wp->tower_max_hp);
                } else if (mc->creature_hp < cap) {
                    mc->creature_hp = std::min(mc->creature_hp + 1, cap);
                    mc->hp_changed.emit(mc->creature_hp, mc->creature_max_hp);
                }
            }
            return;
        }
    }
    // 7. reach
    double size = entity.size();
    // Reach runs to the unit's edge, not its centre: a radius of 60 and a size of 20 reach a
    // centre less than 70 away.
    double reach = radius + size / 2.0;
    double distance;
    TowerShapePtr shape = mc ? mc->tower_shape : (wp && wp->is_in_tower ? wp->tower_shape : nullptr);
    if (shape) {
        // A tower shape replaces the unit's own size, also for the falloff below. Its centre lies
        // half its size above the feet.
        size = shape->size;
        reach = radius + size / 2.0;
        Point2 feet = mc ? Point2::of(mc->feet()) : Point2{entity.position().x, entity.position().y + wp->CHARACTER_SIZE / 2.0};
        distance = DetMath::dist(at, Point2{feet.x, feet.y - size / 2.0});
    } else if (wp && wp->is_in_tower && wp->tower_spell) {
        const Spell& ts = *wp->tower_spell;
        const double bw = ts.tower_width > 0 ? ts.tower_width : ts.terrain_width;
        const double bh = ts.tower_height > 0 ? ts.tower_height : ts.terrain_height;
        if (bw > 0 && bh > 0) {
            const Point2 p = entity.position();
            const double cx = p.x, cy = p.y + wp->CHARACTER_SIZE / 2.0 - bh / 2.0;
            // Clamping gives the point of the tower's rectangle nearest to the blast, and a blast
            // inside it has distance 0. The distance already runs to the edge, so reach is the
            // bare radius. For a tower 40 wide centred on x 100, a blast level with it at x 130 is
            // 10 away.
            const double nx = std::clamp(at.x, cx - bw / 2.0, cx + bw / 2.0);
            const double ny = std::clamp(at.y, cy - bh / 2.0, cy + bh / 2.0);
            distance = DetMath::dist(at, Point2{nx, ny});
            reach = radius;
        } else {
            distance = DetMath::dist(at, entity.position());
        }
    } else {
        distance = DetMath::dist(at, entity.position());
    }
    // 8.
    const bool in_reach = distance < reach;
    // A direct hit counts even when the distance says otherwise, but the knockback below still
    // needs in_reach.
    if (!in_reach && !direct) return;
    // 9. base damage
    int damage;
    if (direct) {
        damage = spell.damage_max;
    } else {
        if (!spell.splash_damage) return;
        // With radius 60, size 20 and damage_max 40 the inner edge is 40. Nearer than that deals
        // 40, at 40 it is 40 * 30 / 60 = 20, and at 69 it is 39 after truncation. damage_min only
        // decides whether there is falloff at all, and the radius test also keeps the division
        // from zero.
        const double inner = radius / 2.0 + size / 2.0;
        if (radius <= 0.0 || distance < inner || spell.damage_min >= spell.damage_max || spell.damage_max <= 5)
            damage = spell.damage_max;
        else
            damage = static_cast<int>(std::trunc(spell.damage_max * (distance - size / 2.0) / radius));
    }
    // 10.
    const int caster_seat = _caster_seat(caster_entity);
    // Set before the award calls that follow. _award_blast_caught gets the base damage, before
    // scaling and reductions.
    awards_auto_fired = _turn_opening() && _map_events_started();
    _award_blast_caught(caster_seat, damage);
    // 11.
    if (!combat_on && wp && !wp->is_in_tower && wp->transform_book < 0 && !wp->flight_active) damage = 0;
    // 12.
    if (damage > 0 && spell.drain_enabled && is_caster && !_is_undead(entity)) damage = 0;
    // 13.
    if (spell.spell_power_scaling && caster_in && caster_entity.player()) {
        const int kills = caster_seat >= 0 && caster_seat < static_cast<int>(player_kill_count.size())
                              ? player_kill_count[caster_seat]
                              : 0;
        // Every 20 kills add a tenth of the damage. With 45 kills power is 2, and 35 damage gains
        // 2 * 35 / 10 = 7. Dividing first would give 6.
        const int power = kills / 20;
        if (power > 0) damage += power * damage / 10;
    }
    // 14.
    if (damage > 0 && spell.doubles_vs_absorb && wp && wp->is_in_tower && wp->tower_hp > 0) damage *= 2;
    // 15.
    if (_flame_immune(entity, spell, damage)) damage = 0;
    // 16. reductions
    if (damage > 1) {
        // Reductions skip a hit of 1 and otherwise leave at least 1: 8 damage against arcane and
        // flame form together would be -2 and becomes 1. Only a seahorse that counts against this
        // spell lowers the floor to 0.
        int floor_hp = 1;
        damage -= mc ? mc->flat_resistance : 0;
        if (wp && wp->arcane_form && !spell.arcane_charge) damage -= 5;
        if (wp && wp->flame_form) damage -= 5;
        if (_familiars_on()) {
            damage -= _familiar_level(entity.seat(), Familiars::PET_ROCK) / 20;
            if (spell.seahorse_water_divisor > 0) {
                const int sea = _familiar_level(entity.seat(), Familiars::SEAHORSE);
                if (sea > 0) {
                    floor_hp = 0;
                    damage -= sea / spell.seahorse_water_divisor;
                }
            }
        }
        damage = std::max(damage, floor_hp);
    }
    // 17 to 19. arcane charge
    if (spell.arcane_charge && damage > 0) {
        if (_in_arcane_tower(entity)) {
            // The tower stores the damage up to its maximum, and the return follows even when it
            // is full, so the unit inside gets no knockback or status.
            if (wp->tower_hp < wp->tower_max_hp) {
                wp->tower_hp = std::min(wp->tower_hp + damage, wp->tower_max_hp);
                wp->hp_changed.emit(wp->hp + wp->tower_hp, wp->MAX_HP + wp->tower_max_hp);
            }
            if (spell.spell_id == ARCANE_FLASH_ID && caster_in && caster_entity.player() &&
                caster_entity.player()->arcane_form)
                _arcane_tower_fountain(entity);
            return;
        }
        if (wp && wp->arcane_form) {
            wp->heal(damage);
            // Zeroing the damage skips the outcome chain, but unlike the tower case the method
            // runs on, so knockback and status can still apply.
            damage = 0;
        } else if (mc && mc->creature_type_id == IMP_CREATURE_TYPE) {
            mc->creature_hp = std::min(mc->creature_hp + damage, ARCANE_HEAL_CAP);
            mc->creature_max_hp = std::max(mc->creature_max_hp, mc->creature_hp);
            mc->hp_changed.emit(mc->creature_hp, mc->creature_max_hp);
            damage = 0;
        }
    }
    // 20. knockback, worked out now
    const bool was_in_tower = wp && wp->is_in_tower;
    // Worked out from the unit's place and tower state before the outcome can change them. Later
    // steps can still cancel it.
    Point2 knock{};
    if (spell.knockback_force > 0.0 && in_reach && combat_on) {
        knock = spell.blast_pulls ? blast_pull(entity, at, radius, spell.knockback_force * void_pull_boost(caster_entity))
                                  : blast_knockback(entity, at, radius, spell.knockback_force);
    }
    // 21. light
    bool heal_instead = false;
    if (damage > 0 && (spell.light_damage || spell.heals_living)) {
        // Light doubles against the undead, so 20 becomes 40. The living are healed by the 20 if
        // the spell heals them, and otherwise take it as plain damage.
        const bool undead = (wp && (wp->is_undead || wp->is_lich)) || (mc && mc->is_undead);
        if (spell.heals_living && mc && listed(DRAIN_EXCLUDED_TYPES, mc->creature_type_id)) {
            damage = 0;
        } else if (undead) {
            damage *= 2;
            // Against a lich a healing light also digs out the ground around the blast, with a
            // fixed radius of 64.
            if (spell.heals_living && wp && wp->is_lich) _dig_circle(at, 64.0);
        } else if (spell.heals_living) {
            heal_instead = true;
        }
    }
    // 22. soul jar
    if (damage > 0 && _familiars_on() && wp && (spell.light_damage || spell.spell_type == SpellType::OVERLIGHT) &&
        !heal_instead && wp->hp - damage <= 0)
        _break_jar(*wp);
    // 23 to 27. outcome
    if (heal_instead) {
        if (wp)
            wp->heal(damage);
        else if (mc)
            mc->heal(damage);
        _award_healed(caster_seat, damage);
    } else if (damage > 0 && spell.death_heals_undead && _is_undead(entity)) {
        _heal_undead(entity, damage);
        _award_healed(caster_seat, damage);
    } else if (damage > 0 && spell.raise_dead && _try_raise_zombie(entity, damage, caster_entity)) {
        // raised: no damage
    } else if (damage > 0 && wp && wp->void_form && _void_form_dodges(*wp)) {
        // A dodge cancels the push along with the damage.
        knock = Point2{};
    } else if (damage > 0) {
        // 27.1 raven
        if (_familiars_on() && _smoke_hidden(entity))
            damage -= damage * _familiar_level(entity.seat(), Familiars::RAVEN) / 200;
        // 27.2, 27.3
        _smoke_end_vanish(entity);
        if (caster_in && !is_caster) {
            // Whether the attacker is hidden from the target's side, asked
            // before it is struck out of hiding: only the tally's hit record keeps it.
            (void)_smoke_hidden_from(entity, caster_entity);
            _smoke_struck(caster_entity);
            // A mark adds a quarter, rounded down: 30 becomes 37.
            if (_smoke_marked_by(entity, caster_entity)) damage += damage / 4;
        }
        // 27.4
        if (entity.faded()) damage /= 2;
        // 27.5, 27.6
        damage = _tether_split(entity, damage, spell, caster_entity);
        // Comes after the tether split, so the pile counts only the unit's own share.
        if (spell.pending_damage_cap > 0) damage = _pile_capped(entity, damage, spell.pending_damage_cap);
        // 27.7 statistics
        const bool by_minion = caster_in && caster_entity.creature();
        const bool dragon = by_minion && listed(DRAGON_STATES, caster_entity.creature()->creature_type_id);
        // Recorded before the damage is dealt, as the survival flag is worked out from the hit
        // points the unit still has. The amount is the one before the mount soaks up its part.
        _award_damage(caster_seat, damage, wp ? wp->player_index() : -1, entity.hp() - damage > 0,
                      mc && mc->creature_type_id == PLANTED_TREE_TYPE, spell.original_particle_type == 77, dragon,
                      by_minion);
        if (wp)
            _ach_hit(wp->player_index(), caster_seat, spell, caster_in ? caster_entity.position().x : at.x, by_minion,
                     damage);
        else if (mc && mc->owner_player_index >= 0)
            _ach_hurt_minion(mc->owner_player_index, damage);
        // 27.8
        const int left = _mount_soak(entity, damage, at, radius, spell);
        // 27.9
        if (hit_log_on()) {
            const Point2 up = entity.position();
            std::printf(
                "HIT tick %d turn %d: %s -> %s for %d (thrown by %s; blast at (%ld, %ld), target at (%ld, %ld))\n",
                static_cast<int>(match().sim_frame()), _turn_number(), spell.spell_name.c_str(), _who(entity).c_str(),
                damage, _who(caster_entity).c_str(), std::lround(at.x), std::lround(at.y), std::lround(up.x),
                std::lround(up.y));
        }
        // 27.10
        if (left > 0) {
            // Only what the mount let through reaches the unit, while lifesteal and drain below
            // work with the full damage.
            if (wp)
                wp->take_damage(left);
            else if (mc)
                mc->take_damage(left);
        }
        // 27.11, 27.12
        const bool drains = spell.drain_enabled && caster_in;
        // A lich that casts a drain is paid through _pending_drain, so its lifesteal is left out
        // to avoid paying twice for one hit.
        if (!(drains && caster_entity.player() && caster_entity.player()->is_lich))
            _lich_lifesteal(entity, damage, caster_entity);
        if (drains && !_is_undead(entity) && !(mc && listed(DRAIN_EXCLUDED_TYPES, mc->creature_type_id))) {
            const int own = caster_entity.hp();
            // Each hit counts for at most the caster's current hit points: a caster with 30 gets
            // 30 from a hit of 50, and 60 from two such hits. The inner max keeps the upper bound
            // from falling below zero.
            _pending_drain[caster_entity.id()] += std::clamp(damage, 0, std::max(own, 0));
        }
    }
    // 28.
    if (was_in_tower && !(wp && wp->is_in_tower)) knock = Point2{};
    if (entity.faded()) knock = Point2{};
    const double len = DetMath::vlen(knock);
    // The damage may have ended the unit, so it is asked again before the push. The push is passed
    // on as a direction and a length.
    if (len > 0.0 && entity.alive()) {
        const Vec2 dir = DetMath::norm(knock);
        if (wp)
            wp->apply_knockback(dir, len);
        else if (mc)
            mc->apply_knockback(dir, len);
    }
    // 29.
    if (spell.applies_status && spell.status_type > 0 && wp) _apply_status_effect(wp->player_index(), spell);
}

// --- knockback and pull ----------------------------------------------------------------

double Combat::_knock_strength(const UnitRef& u, double d, double radius, double k) const {
    const double size = u.size();
    // Strength follows the same curve as the damage: k inside the inner edge, half of k at it,
    // rising again toward the rim, and 0 from there on. With radius 60 and size 20, a distance of
    // 55 gives k / 2 + k * 15 / 60 = 0.75k.
    const double inner = radius / 2.0 + size / 2.0;
    double kk;
    if (d < inner) {
        kk = k;
    } else {
        if (d >= radius + size / 2.0 || radius <= 0.0) return 0.0;
        kk = k / 2.0 + k * (d - inner) / radius;
    }
    // The two quarterings concern different kinds of unit, so they do not stack; the void orb
    // guard multiplies whatever is left.
    if (Creature* c = u.creature(); c && c->creature_type_id == DARK_KNIGHT_TYPE) kk /= 4.0;
    if (Player* p = u.player(); p && p->arcane_form) kk /= 4.0;
    return kk * void_orb_guard(u);
}

// Returns a velocity with a constant lift added to a halved vertical push. Beside the blast a unit
// gets kk / 16 sideways and kk / 32 upward, straight above it kk / 16 upward, and straight below
// it nothing.
Point2 Combat::blast_knockback(const UnitRef& u, Point2 at, double radius, double k) const {
    if (!u.alive() || u.under_water()) return {};
    const Point2 p = u.position();
    Point2 dv{p.x - at.x, p.y - at.y};
    double d = DetMath::vlen(dv);
    // A unit on the blast point has no direction of its own, so it is thrown straight up and the
    // division by d stays valid.
    if (d < 1.0) {
        dv = Point2{0.0, -1.0};
        d = 1.0;
    }
    const double kk = _knock_strength(u, d, radius, k);
    if (kk == 0.0) return {};
    return Point2{kk * dv.x / d / 16.0, ((kk / 2.0) * dv.y / d - kk / 2.0) / 16.0};
}

// Turns the push around but keeps the same upward lift. A unit less than 1 away gets no pull, as
// there is no usable direction.
Point2 Combat::blast_pull(const UnitRef& u, Point2 at, double radius, double k) const {
    if (!u.alive() || u.under_water()) return {};
    const Point2 p = u.position();
    const Point2 dv{p.x - at.x, p.y - at.y};
    const double d = DetMath::vlen(dv);
    if (d < 1.0) return {};
    const double kk = _knock_strength(u, d, radius, k);
    if (kk == 0.0) return {};
    Point2 v{-kk * dv.x / d / 16.0, (-(kk / 2.0) * dv.y / d - kk / 2.0) / 16.0};
    if (v.y < 0.0) {
        // Keeps the pull from carrying the unit past the blast. air is the time until a throw is
        // back at its starting height, 2v/g with 0.25 in the place of g: v.y of -2 gives 16, and a
        // unit 80 away sideways may then move at most 5 per step.
        const double air = -2.0 * v.y / 0.25;
        const double most = std::fabs(dv.x) / air;
        if (std::fabs(v.x) > most) v.x = v.x < 0.0 ? -most : most;
    }
    return v;
}

// Pushes a unit without the damage pipeline. It does not look at combat_on or faded(), so a caller
// that cares must check them first.
void Combat::apply_blast_knockback(const UnitRef& u, Point2 at, double radius, double k) {
    if (!in_match(u)) return;
    const Point2 v = blast_knockback(u, at, radius, k);
    const double len = DetMath::vlen(v);
    if (len <= 0.0) return;
    const Vec2 dir = DetMath::norm(v);
    if (Player* p = u.player())
        p->apply_knockback(dir, len);
    else if (Creature* c = u.creature())
        c->apply_knockback(dir, len);
}

// A factor for the knock strength that falls with the void orb level of the unit's seat: 1.0 at
// level 0, 0.8 at 40, 0.5 at 100. It stays neutral at 1.0 when familiars are off.
double Combat::void_orb_guard(const UnitRef& u) const {
    if (!_familiars_on() || !in_match(u)) return 1.0;
    return 1.0 - 0.5 * _familiar_level(u.seat(), Familiars::VOID_ORB) / 100.0;
}

// The caster's counterpart of void_orb_guard: level 40 pulls with 1.2 times the force. The damage
// step applies it to pulls and not to pushes.
double Combat::void_pull_boost(const UnitRef& caster) const {
    if (!_familiars_on() || !in_match(caster)) return 1.0;
    return 1.0 + 0.5 * _familiar_level(caster.seat(), Familiars::VOID_ORB) / 100.0;
}

}  // namespace qel
