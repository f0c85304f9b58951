/*
 * Goes through the seats, and for each living player in a tower with an active cleansing spell
 * works out a centre and clears one kind of magic after another around it. Each kind reports into
 * a single flag, and that flag decides whether a light burst is shown at the centre. Nothing is
 * remembered between calls: the whole state lives in the combat object and its units.
 */
#include "combat/Sanctuary.h"

#include <algorithm>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

double d2(Point2 a, Point2 b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

}  // namespace

bool Sanctuary::dispels_particle(int particle_type) {
    return std::find(std::begin(SANCTUARY_DISPELS_PARTICLES), std::end(SANCTUARY_DISPELS_PARTICLES), particle_type) !=
           std::end(SANCTUARY_DISPELS_PARTICLES);
}

// Strict, like the other tests here: a cloud of radius 20 is reached at a distance of 147.9 but
// not at 148.
bool Sanctuary::cloud_reached(Point2 centre, Point2 cloud, double cloud_radius) {
    const double reach = SANCTUARY_REACH + cloud_radius;
    return d2(centre, cloud) < reach * reach;
}

void Sanctuary::_apply_sanctuary_cleanses() {
    UnitMatch& m = _combat.match();
    for (int s = 0; s < m.seat_count(); ++s) {
        Player* owner = m.player(s);
        if (!owner || m.player_dead(s) || !owner->is_in_tower || !owner->tower_spell) continue;
        // The spell must be a cleansing one and have turns left; either failing skips the seat.
        if (!owner->tower_spell->tower_cleanses_buffs || owner->sanctuary_turns_left <= 0) continue;
        // Half of CHARACTER_SIZE leads from the position down to the feet, and the ring offset
        // goes up from there.
        const Point2 centre{owner->position.x, owner->position.y + owner->CHARACTER_SIZE / 2.0 - SANCTUARY_RING_ABOVE};
        if (cleanse_at(centre)) _combat._spawn_light_burst(centre);
    }
}

// Does not look at whose magic it is, so the tower owner's own flight and shields are cleared as
// well.
bool Sanctuary::cleanse_at(Point2 centre) {
    UnitMatch& m = _combat.match();
    const double r2 = SANCTUARY_REACH * SANCTUARY_REACH;
    bool dispelled = false;
    // 2. wendrels
    for (int s = 0; s < m.seat_count(); ++s) {
        Player* w = m.player(s);
        if (!w || m.player_dead(s)) continue;
        const Point2 feet{w->position.x, w->position.y + w->CHARACTER_SIZE / 2.0};
        if (d2(feet, centre) >= r2) continue;
        // A flight whose transform_book is zero or more belongs to a transformation and is left
        // running.
        if (w->flight_active && w->transform_book < 0) {
            w->end_flight();
            dispelled = true;
        }
        const auto& recs = w->shield_stack.records();
        // Familiar shields survive the cleanse, so they must not count as a find; otherwise their
        // bearer would set off a light burst on each call.
        const bool foreign = std::any_of(recs.begin(), recs.end(), [](const ShieldRecord& r) { return !r.familiar; });
        if (foreign || w->shield_absorbs_all) {
            w->shield_stack.keep_familiar_only();
            w->_recompute_shield_hp();
            w->shield_absorbs_all = false;
            // The remaining turns are cleared only when no familiar shield is left that still
            // needs them.
            if (w->shield_stack.empty()) w->shield_turns_left = 0;
            dispelled = true;
        }
    }
    // 3. damage auras
    auto& auras = _combat.damage_auras.active_damage_auras;
    // Survivors are moved into a new list that then replaces the old one. An aura with no carrier,
    // centre or owner has no place to measure from and is kept.
    std::vector<DamageAuras::Aura> kept;
    for (DamageAuras::Aura& a : auras) {
        Point2 anchor;
        bool anchored = false;
        if (a.carried) {
            // Dropped at any distance, and not counted as dispelled.
            if (!a.carrier.alive()) continue;  // its carrier is gone: dropped
            anchor = a.carrier.position();
            anchored = true;
        } else if (a.has_centre) {
            anchor = a.centre;
            anchored = true;
        } else if (Player* ow = m.player(a.owner_index)) {
            anchor = Point2{ow->position.x, ow->position.y + 16.0};
            anchored = true;
        }
        if (anchored && d2(anchor, centre) < r2) {
            dispelled = true;
            continue;
        }
        kept.push_back(std::move(a));
    }
    auras = std::move(kept);
    // 4. deflection entities
    std::vector<DeflectionEntity*> reached;
    for (const auto& e : _combat.deflectors.active_deflectors)
        if (e && !e->expired && !e->spared_by_sanctuary() && d2(e->position, centre) < r2) reached.push_back(e.get());
    // Taking entries out in a second pass keeps the search above independent of changes to the
    // list.
    for (DeflectionEntity* e : reached) {
        _combat.deflectors._take_out(e);
        dispelled = true;
    }
    // 5. turn-start fields that can be released
    if (_combat._sanctuary_release_fields(centre, r2) > 0) dispelled = true;
    // 6. flying shots of the listed kinds
    for (Projectile* p : _combat.shots()) {
        if (p->due_free() || p->has_exploded || !p->spell) continue;
        if (!dispels_particle(p->spell->original_particle_type)) continue;
        if (d2(p->position, centre) >= r2) continue;
        // Marked as exploded before removal, so a later pass over the shots skips it.
        p->has_exploded = true;
        p->remove_silently();
        dispelled = true;
    }
    // 7. choke clouds
    if (_combat._sanctuary_dispel_clouds(centre, SANCTUARY_REACH) > 0) dispelled = true;
    // 8.
    _cleanse_persistent_effects_in_range(centre, r2);
    // Persistent effects do not feed the flag, so clearing them alone brings no light burst.
    return dispelled;
}

void Sanctuary::_cleanse_persistent_effects_in_range(Point2 center, double radius_sq) {
    std::erase_if(_combat.persistent.persistent_effects,
                  [&](const PersistentEffect& e) { return d2(e.position, center) <= radius_sq; });
}

}  // namespace qel
