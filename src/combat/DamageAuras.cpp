/*
 * Keeps a list of aura records and drives it on two clocks: a tick pass that finds targets and
 * strikes, and a turn-start pass that readies spent records or drops them. Makers append records
 * with a rising serial, and the tick pass finds each one again by that serial, because damage can
 * remove records and shift the list. Decay records strike through a contact check; the others run
 * a storm clock and zap with a spell derived once from their source. Changing the order of
 * records, targets or random draws changes the match's outcome.
 */
#include "combat/DamageAuras.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/TowerShape.h"
#include "core/UnitMask.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Requires the shape as well as the flag, because callers read the tower's size straight after a
// true answer.
bool in_tower(const UnitRef& u) {
    Player* p = u.player();
    return p && p->is_in_tower && p->tower_shape;
}

int64_t bits(double v) { return std::bit_cast<int64_t>(v); }

}  // namespace

// --- geometry ----------------------------------------------------------------------------

Point2 DamageAuras::_tower_centre(const UnitRef& u) {
    Point2 feet;
    if (Player* p = u.player()) feet = Point2::of(p->feet());
    else if (Creature* c = u.creature()) feet = Point2::of(c->feet());
    else return Point2::none();
    // y grows downward, so the middle lies half the tower's size above the feet: feet at (100,
    // 200) and size 64 give (100, 168). Outside a tower the half is 0 and the result is the feet.
    const double half = (in_tower(u) ? u.player()->tower_shape->size : 0) / 2.0;
    return Point2{feet.x, feet.y - half};
}

// A full width, not a radius; the decay check halves it. The 32 serves a wendrel outside its
// tower.
double DamageAuras::_unit_reach_size(const UnitRef& u) {
    if (in_tower(u)) return u.player()->tower_shape->size;
    if (Creature* c = u.creature()) return c->creature_size();
    return 32.0;
}

Point2 DamageAuras::_unit_mask_centre(const UnitRef& u) { return in_tower(u) ? _tower_centre(u) : u.position(); }

Point2 DamageAuras::aim_origin(const UnitRef& u) {
    if (Player* p = u.player()) return Point2::of(AimMeter::origin(p->aim_body()));
    if (Creature* c = u.creature()) return Point2::of(AimMeter::origin(c->aim_body()));
    return Point2::none();
}

// --- making ------------------------------------------------------------------------------

void DamageAuras::_spawn_damage_aura(int seat, const UnitRef& firing, const SpellPtr& spell, Point2 pointer) {
    if (!spell || !firing.alive()) return;
    // A recast of the same spell by the same seat only renews the turns of the record it finds.
    // Its centre, spent flag and zap counts stay, no second record appears and no sound plays.
    for (Aura& a : active_damage_auras) {
        if (a.owner_index == seat && a.spell && a.spell->resource_path == spell->resource_path &&
            a.spell->spell_id == spell->spell_id) {
            a.turns_left = spell->aura_duration_turns;
            return;
        }
    }
    Aura a;
    a.owner_index = seat;
    a.spell = spell;
    a.turns_left = spell->aura_duration_turns;
    // Only a spell aimed at a point fixes a centre here. Other auras leave it unset, and the
    // contact check reads the owner's position each time.
    if (spell->aura_at_target) {
        a.has_centre = true;
        a.centre = pointer;
    }
    a.serial = ++_serial;
    active_damage_auras.push_back(std::move(a));
    _combat._cast_sound(firing.position(), *spell);
}

// Unlike the cast, this looks for no earlier record: each call adds one, even for the same seat
// and spell.
void DamageAuras::_plant_damage_aura(int seat, Point2 pos, const SpellPtr& spell) {
    if (!spell) return;
    Aura a;
    a.owner_index = seat;
    a.spell = spell;
    a.turns_left = spell->aura_duration_turns;
    a.has_centre = true;
    a.centre = pos;
    a.planted = true;
    a.serial = ++_serial;
    active_damage_auras.push_back(std::move(a));
}

// Acts on the last record in the list, so call it right after the maker that appended the record.
// A recast that only renewed an older one appends nothing.
void DamageAuras::mark_newest_as_tower(int seat) {
    if (active_damage_auras.empty()) return;
    active_damage_auras.back().tower_aura = true;
    active_damage_auras.back().tower_owner = seat;
}

void DamageAuras::_attach_damage_aura_to(int seat, const UnitRef& carrier, const SpellPtr& spell) {
    if (!spell || !carrier.alive()) return;
    Aura a;
    a.owner_index = seat;
    a.spell = spell;
    a.turns_left = spell->aura_duration_turns;
    // No centre is stored: the contacts read the carrier's place when they run, so the aura moves
    // with it.
    a.carried = true;
    a.carrier = carrier;
    a.serial = ++_serial;
    active_damage_auras.push_back(std::move(a));
}

// The pointer holds only until the list next grows or loses a record; look the serial up again
// after anything that deals damage. Null means the record was dropped.
DamageAuras::Aura* DamageAuras::_find(uint64_t serial) {
    for (Aura& a : active_damage_auras)
        if (a.serial == serial) return &a;
    return nullptr;
}

// --- dropping ----------------------------------------------------------------------------

bool DamageAuras::_owner_gone(int seat) const {
    // The range tests come first, so a seat of -1 never reaches the lookup.
    UnitMatch& m = _combat.match();
    return seat < 0 || seat >= m.seat_count() || !m.player(seat) || m.player_dead(seat);
}

void DamageAuras::_clear_damage_auras_for_player(int seat) {
    // Takes every record the seat owns, including planted ones and those its minions carry;
    // _drop_own_auras is the narrower one.
    std::erase_if(active_damage_auras, [seat](const Aura& a) { return a.owner_index == seat; });
}

void DamageAuras::_drop_auras_carried_by(const UnitRef& unit) {
    std::erase_if(active_damage_auras, [&](const Aura& a) { return a.carried && a.carrier.same(unit); });
}

void DamageAuras::_drop_auras_of_fallen_towers() {
    std::erase_if(active_damage_auras, [&](const Aura& a) {
        if (!a.tower_aura) return false;
        // Has to come before the tower test, which reads the player without a null check.
        if (_owner_gone(a.tower_owner)) return true;
        return !_combat.match().player(a.tower_owner)->is_in_tower;
    });
}

void DamageAuras::_drop_own_auras(int seat) {
    std::erase_if(active_damage_auras,
                  [seat](const Aura& a) { return a.owner_index == seat && !a.has_centre && !a.carried; });
}

// --- per tick ----------------------------------------------------------------------------

void DamageAuras::_check_aura_contacts() {
    // Fallen towers go first, so no aura strikes in the tick after its tower is lost.
    _drop_auras_of_fallen_towers();
    // A pass may add or drop records (a death drops what the minion
    // carries); it walks the records that stood when it began, by index.
    std::vector<uint64_t> serials = std::move(_pass_serials);
    serials.clear();
    for (const Aura& a : active_damage_auras) serials.push_back(a.serial);
    for (const uint64_t serial : serials) {
        // An earlier record's strikes may have dropped this one or moved it in the list, so it is
        // looked up afresh instead of keeping an index.
        Aura* found = _find(serial);
        if (!found) continue;
        Aura& a = *found;
        if (!a.spell) continue;
        if (a.spell->aura_damage_per_turn <= 0) continue;
        // The centre follows the tower each tick, even for a spent aura, since the hash includes
        // it.
        if (a.tower_aura && !_owner_gone(a.tower_owner)) {
            const UnitRef owner(_combat.match().player(a.tower_owner));
            if (in_tower(owner)) a.centre = _tower_centre(owner);
        }
        if (a.spent) continue;
        if (a.spell->aura_is_decay) _check_decay_aura_contacts(a);
        else _storm_shield_frame(a);
    }
    serials.clear();
    _pass_serials = std::move(serials);
}

bool DamageAuras::_in_sanctuary(const UnitRef& u) const {
    Player* p = u.player();
    return p && p->is_in_tower && p->tower_spell && p->tower_spell->spell_id == SANCTUARY_ID;
}

void DamageAuras::_check_decay_aura_contacts(Aura& a) {
    if (a.carried && !_combat.in_match(a.carrier)) return;
    UnitMatch& m = _combat.match();
    Player* owner = (a.owner_index >= 0 && a.owner_index < m.seat_count()) ? m.player(a.owner_index) : nullptr;
    Point2 centre;
    // The carrier wins over a stored centre, and a stored centre over the owner's position.
    if (a.carried) centre = _unit_mask_centre(a.carrier);
    else if (a.has_centre) centre = a.centre;
    else if (owner) centre = Point2::of(owner->position);
    else return;
    // The bearer is the one unit the aura spares. With neither a carrier nor a tower it stays
    // empty, and the owner can be struck like anyone else.
    UnitRef bearer;
    if (a.carried) bearer = a.carrier;
    else if (a.tower_aura && owner) bearer = UnitRef(owner);
    std::vector<UnitRef> candidates = std::move(_decay_candidates);
    candidates.clear();
    // Living wendrels in seat order, then minions in list order. This is the order of the strikes,
    // so it must be the same on every machine.
    for (int s = 0; s < m.seat_count(); ++s)
        if (Player* p = m.player(s); p && !m.player_dead(s)) candidates.emplace_back(p);
    for (Creature* c : _combat.creatures())
        if (c && c->creature_hp > 0) candidates.emplace_back(c);
    const Spell& spell = *a.spell;
    const int dmg = spell.aura_damage_per_turn;
    bool struck = false;
    for (const UnitRef& u : candidates) {
        // Being in the match is tested again for each unit, because an earlier strike in this loop
        // may have taken it out.
        if (!_combat.in_match(u) || (!bearer.empty() && u.same(bearer)) || u.under_water() || _in_sanctuary(u))
            continue;
        // Both sides are compared squared, which needs no root. A radius of 40 and a wendrel
        // outside its tower give 40 + 16 = 56; at a distance of exactly 56 it is not struck.
        const double reach = spell.aura_radius + _unit_reach_size(u) / 2.0;
        const Point2 mc = _unit_mask_centre(u);
        if (DetMath::dist2(mc, centre) >= reach * reach) continue;
        // Set on contact, whatever follows: healing an undead unit or raising a zombie uses up the
        // aura just as damage does.
        struck = true;
        // Undead are healed by the amount that hurts others. A successful raise replaces the
        // damage, and is tried only on minions and only when the aura has an owner.
        if (_combat._is_undead(u)) {
            _combat._heal_undead(u, dmg);
        } else if (!(spell.raise_dead && owner && u.creature() && _combat._try_raise_zombie(u, dmg, UnitRef(owner)))) {
            if (Player* p = u.player()) p->take_damage(dmg);
            else if (Creature* c = u.creature()) c->take_damage(dmg);
        }
        if (spell.explosion_sprite_sheet) _combat._spawn_explosion_at(mc, spell, false);
    }
    // Until something is in reach the aura stays ready, so it can wait many ticks. All units in
    // reach on the tick it fires are struck together.
    if (struck) a.spent = true;
    candidates.clear();
    _decay_candidates = std::move(candidates);
}

void DamageAuras::_storm_shield_frame(Aura& a) {
    // Adds 50 and fires at 60, keeping the remainder, so five ticks in six fire. From 0 the sums
    // are 50, 100, 90, 80, 70 and 60: the first is too low, the rest fire, and the clock is back
    // at 0.
    a.zap_ticks += STORM_CLOCK_STEP;
    if (a.zap_ticks >= STORM_CLOCK_AT) {
        // The remainder is stored before the zaps run, because their damage may move or drop this
        // record.
        a.zap_ticks -= STORM_CLOCK_AT;
        _storm_shield_tick(a);
    }
}

// Foes are told apart by seat: living wendrels of other seats, then living minions that other
// seats own. A fresh list is built per call, so callers may cause deaths while walking it.
std::vector<UnitRef> DamageAuras::_storm_targets(int owner) const {
    UnitMatch& m = _combat.match();
    std::vector<UnitRef> out;
    for (int s = 0; s < m.seat_count(); ++s)
        if (Player* p = m.player(s); p && s != owner && !m.player_dead(s)) out.emplace_back(p);
    for (Creature* c : _combat.creatures())
        if (c && c->owner_player_index != owner && c->creature_hp > 0) out.emplace_back(c);
    return out;
}

void DamageAuras::_storm_shield_tick(Aura& a) {
    if (a.carried && !_combat.in_match(a.carrier)) return;
    UnitMatch& m = _combat.match();
    // A storm shield always surrounds a unit, its carrier or else its owner; a stored centre plays
    // no part here.
    UnitRef bearer =
        a.carried
            ? a.carrier
            : ((a.owner_index >= 0 && a.owner_index < m.seat_count()) ? UnitRef(m.player(a.owner_index)) : UnitRef());
    if (!_combat.in_match(bearer)) return;
    // Tested once per step, not per foe: with 4 zaps made and three foes in the box, the count
    // ends at 7.
    if (a.zaps >= STORM_SHIELD_ZAPS) return;
    // The record may move while the zaps' damage runs (a carrier's death);
    // the spell and the counts are kept here and written back by identity.
    const SpellPtr spell = a.spell;
    const int owner = a.owner_index;
    const uint64_t serial = a.serial;
    const Point2 centre = aim_origin(bearer);
    int zaps = a.zaps;
    bool zapped = false;
    for (const UnitRef& t : _storm_targets(owner)) {
        if (!_combat.in_match(t)) continue;
        const Point2 o = aim_origin(t);
        // Both points are floored before subtracting, so the box works in whole pixels and gaps of
        // -63 to 63 are inside. A bearer at x 100.9 and a foe at 163.2 give 100 - 163 = -63, still
        // in.
        const int64_t gx = static_cast<int64_t>(DetMath::floor(centre.x)) - static_cast<int64_t>(DetMath::floor(o.x));
        const int64_t gy = static_cast<int64_t>(DetMath::floor(centre.y)) - static_cast<int64_t>(DetMath::floor(o.y));
        if (gx >= STORM_SHIELD_BOX || gx <= -STORM_SHIELD_BOX || gy >= STORM_SHIELD_BOX || gy <= -STORM_SHIELD_BOX)
            continue;
        const Point2 tp = t.position();
        const double mask_r = t.surface() ? UnitMask::radius_of(*t.surface()) : 16.0;
        // The zap lands 8 pixels to the side of the foe away from the bearer and 8 below its mask.
        // A foe at (200, 100) with radius 16 and the bearer to its right gives (192, 124).
        const Point2 p{DetMath::floor(tp.x) + (gx >= 0 ? -8.0 : 8.0), DetMath::floor(tp.y + mask_r) + 8.0};
        if (spell->explosion_sprite_sheet) _combat._spawn_explosion_at(p, *spell, true);
        _combat._impact_sound(p, *spell);
        for (int k = 0; k < 5; ++k) {
            // Each zap takes twenty draws from the match, in this order. They run even where
            // nothing is drawn; skipping or reordering them would change later draws. Naming each
            // draw fixes the order, which call arguments would not.
            const double r1 = m.randf_range(0.0, 1.0), r2 = m.randf_range(0.0, 1.0);
            const double r3 = m.randf_range(0.0, 1.0), r4 = m.randf_range(0.0, 1.0);
            // The casts drop the fraction toward zero. A third draw of 0.75 gives 32 * 0.75 - 16 =
            // 8, passed on as 128 sixteenths, or 8 pixels per step.
            const int ca = static_cast<int>(-2.0 + 4.0 * r1), cb = static_cast<int>(-2.0 + 4.0 * r2);
            const int cc = static_cast<int>(32.0 * r3 - 16.0), cd = static_cast<int>(-16.0 + 32.0 * r4);
            _combat._lightning_crackle(Point2{p.x + ca, p.y + cb}, Point2{16.0 * cc, 16.0 * cd});
        }
        const Spell& zap = storm_zap_spell(spell);
        // The blast is offered to all current foes, not just the one that set it off, so a
        // neighbour can be hurt too. The list is gathered again because an earlier zap may have
        // killed some.
        for (const UnitRef& e : _storm_targets(owner))
            if (_combat.in_match(e)) _combat._apply_damage_to_entity(e, p, STORM_SHIELD_RADIUS, zap, {}, bearer);
        ++zaps;
        ++zaps_total;
        zapped = true;
    }
    if (!zapped) return;
    // The record may be gone by now, in which case its counts go with it.
    if (Aura* r = _find(serial)) {
        r->zaps = zaps;
        if (zaps >= STORM_SHIELD_ZAPS) r->spent = true;
    }
    // The dead are copied out first, since removing them changes the list being walked. This waits
    // until all zaps are done, and the win check follows the removal.
    std::vector<Creature*> dead;
    for (Creature* c : _combat.creatures())
        if (c && c->creature_hp <= 0) dead.push_back(c);
    if (!dead.empty()) _combat._remove_dead_creatures(dead);
    _combat._check_win_condition();
}

// Kept by the identity of the source, which the entry also holds, so its address cannot pass to
// another spell. The reference stays good when the list grows, as the zap lives in its own
// allocation. Later changes to a source do not reach its zap.
const Spell& DamageAuras::storm_zap_spell(const SpellPtr& source) {
    for (const auto& [from, zap] : _storm_zap_spells)
        if (from == source) return *zap;
    // Works on a copy so the source keeps its own values. Equal minimum and maximum leave no
    // spread in the damage.
    auto zap = std::make_shared<Spell>(*source);
    zap->damage_min = STORM_SHIELD_DAMAGE;
    zap->damage_max = STORM_SHIELD_DAMAGE;
    zap->knockback_force = STORM_SHIELD_KNOCKBACK;
    zap->explosion_radius = STORM_SHIELD_RADIUS;
    zap->splash_damage = true;
    zap->terrain_damage = false;
    _storm_zap_spells.emplace_back(source, zap);
    return *zap;
}

// --- per turn ----------------------------------------------------------------------------

void DamageAuras::_tick_damage_auras(int seat) {
    // Survivors are moved to a new list in their old order, which keeps creation order for the
    // passes. Anything not pushed is dropped.
    std::vector<Aura> kept;
    for (Aura& a : active_damage_auras) {
        // Missing owners and carriers end an aura at any seat's turn start; the counts further
        // down change only at the owner's.
        if (_owner_gone(a.owner_index)) continue;
        if (a.carried && !_combat.in_match(a.carrier)) continue;
        // A record without a spell is treated as a storm shield.
        const bool storm = !a.spell || !a.spell->aura_is_decay;
        if (storm && !a.tower_aura) {
            if (a.owner_index == seat) {
                a.zaps = 0;
                ++a.shield_turns;
                // Counts the owner's turn starts since the cast: the first four renew the zaps,
                // the fifth ends the shield.
                if (a.shield_turns >= STORM_SHIELD_TURNS) continue;
                a.spent = false;
            }
            kept.push_back(std::move(a));
            continue;
        }
        if (a.owner_index != seat) {
            kept.push_back(std::move(a));
            continue;
        }
        a.spent = false;
        // A tower aura ignores its turn count and lasts as long as its owner stays in the tower.
        if (a.tower_aura) {
            if (_combat.match().player(a.owner_index)->is_in_tower) kept.push_back(std::move(a));
            continue;
        }
        // Carried auras last as long as their carrier, and a duration of 0 or less means no limit.
        if (a.carried || !a.spell || a.spell->aura_duration_turns <= 0) {
            kept.push_back(std::move(a));
            continue;
        }
        // With a duration of 3, the aura survives the owner's next two turn starts and is dropped
        // at the third.
        if (--a.turns_left > 0) kept.push_back(std::move(a));
    }
    active_damage_auras = std::move(kept);
    _combat._check_win_condition();
}

// --- lich lifesteal ----------------------------------------------------------------------

void DamageAuras::_apply_lich_lifesteal(const UnitRef& entity, int damage, const UnitRef& caster) {
    // Both units must still be alive here, so a blow reported after the victim's death heals
    // nothing.
    if (!caster.alive() || !entity.alive()) return;
    if (Player* p = entity.player(); p && p->is_undead) return;
    if (Creature* c = entity.creature()) {
        if (c->is_undead) return;
        if (std::find(std::begin(LICH_LIFESTEAL_EXCLUDED), std::end(LICH_LIFESTEAL_EXCLUDED), c->creature_type_id) !=
            std::end(LICH_LIFESTEAL_EXCLUDED))
            return;
    }
    // The healed lich is the caster itself or, when a minion strikes, the wendrel that owns it.
    Player* lich = nullptr;
    if (Player* p = caster.player(); p && p->is_lich) {
        lich = p;
    } else if (Creature* c = caster.creature()) {
        UnitMatch& m = _combat.match();
        const int s = c->owner_player_index;
        if (s >= 0 && s < m.seat_count())
            if (Player* w = m.player(s); w && w->is_lich) lich = w;
    }
    if (!lich) return;
    // Whole division: 7 damage heals 3 and 1 heals 0, and an amount of 0 is still reported to the
    // tally.
    const int amount = damage / 2;
    lich->heal(amount);
    _combat._award_healed(lich->player_index(), amount);
    _combat._ach_drained(lich->player_index(), amount);
}

// --- drawing and encoding ----------------------------------------------------------------

double DamageAuras::alpha_of(const Aura& a) {
    // Auras with bright ticks draw at full strength when ready and a quarter when spent; the
    // others at about 0.25 and 0.125.
    if (a.spell && a.spell->aura_bright_ticks > 0) return a.spent ? 64.0 / 256.0 : 1.0;
    return a.spent ? 32.0 / 255.0 : 64.0 / 255.0;
}

// A count, then fourteen values per record in a fixed order, so two auras give 29 entries. Missing
// spells and towers are written as -1 to keep the length the same. State added to a record that
// affects play belongs here too.
std::vector<int64_t> DamageAuras::hash_entries() const {
    std::vector<int64_t> out{static_cast<int64_t>(active_damage_auras.size())};
    for (const Aura& a : active_damage_auras) {
        out.insert(out.end(), {static_cast<int64_t>(a.serial), a.owner_index, a.spell ? a.spell->spell_id : -1,
                               a.turns_left, a.has_centre ? 1 : 0, bits(a.centre.x), bits(a.centre.y),
                               a.carried ? _combat.hash_key(a.carrier) : 0, a.tower_aura ? a.tower_owner : -1,
                               a.planted ? 1 : 0, a.zap_ticks, a.zaps, a.shield_turns, a.spent ? 1 : 0});
    }
    return out;
}

}  // namespace qel
