/*
 * Runs overhead emitters and their repeats over later turns. A cast spawns the first burst and, if
 * the spell lasts, leaves a record in active_storms. At the owner's later turns _reactivate_storms
 * either wakes the kept emitter or spawns a new one, until the turns run out. An emitter may be
 * referred to by both active_storms and Combat's active_projectiles, and leaving one list does not
 * take it out of the other.
 */
#include "combat/Storms.h"

#include <algorithm>
#include <bit>

#include "combat/Combat.h"
#include "combat/PersistentEmitter.h"
#include "combat/Projectile.h"
#include "platform/log/Log.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

int Storms::lifetime_of(const Spell& spell) {
    if (spell.persistent_lifetime_turns > MAX_LIFETIME_TURNS) {
        // Asked at every cast and turn: the record's fault is told once.
        static bool told = false;
        if (!told) {
            told = true;
            Log::warn("COMBAT ", spell.spell_name, ": persistent_lifetime_turns ", spell.persistent_lifetime_turns,
                      " capped at ", MAX_LIFETIME_TURNS, " (told once)");
        }
        return MAX_LIFETIME_TURNS;
    }
    // Zero and negative values pass through unchanged; a cast then makes no record, as it asks for
    // more than 1.
    return spell.persistent_lifetime_turns;
}

Projectile* Storms::_spawn_overhead_emitter(int seat, const UnitRef& firing, const SpellPtr& spell, double pointer_x) {
    if (!spell) return nullptr;
    if (firing.alive()) _combat._cast_sound(firing.position(), *spell);
    Projectile* p = _spawn_emitter_instance(spell, seat, pointer_x, firing, 1);
    const int lifetime = lifetime_of(*spell);
    // The burst just made uses up one turn: a lifetime of 3 leaves a record with 2.
    if (lifetime > 1) active_storms.push_back(Storm{seat, spell, ObjectRef<Projectile>(p), pointer_x, lifetime - 1});
    return p;
}

Projectile* Storms::_spawn_emitter_instance(const SpellPtr& spell, int seat, double target_x, const UnitRef& firing,
                                            int burst_index) {
    if (!spell) return nullptr;
    Projectile* p = _combat._make_projectile(Point2{target_x, spell->emitter_spawn_y});
    if (!p) return nullptr;
    // The burst number is already on the node when setup_with_spell runs.
    p->set_tag("burst_index", burst_index);
    // The projectile gets its own copy of the spell, so changes made to it do not reach the shared
    // record. The direction (0, 1) points straight down.
    p->setup_with_spell(std::make_shared<Spell>(*spell), Point2{0.0, 1.0}, spell->base_speed, _combat.terrain(),
                        firing);
    p->game_ref = &_combat;
    const auto& kills = _combat.player_kill_count;
    p->caster_kill_count = seat >= 0 && seat < static_cast<int>(kills.size()) ? kills[seat] : 0;
    // The handlers hold a plain pointer to the Combat, which must outlive the projectile's
    // signals.
    p->exploded.connect([c = &_combat](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        c->_on_projectile_exploded(at, r, s, hit, v);
    });
    p->child_projectile_spawned.connect([c = &_combat](Projectile* b) { c->_on_carpet_bomb_dropped(b); });
    _combat.active_projectiles.emplace_back(p);
    return p;
}

void Storms::_reactivate_storms(int seat) {
    UnitMatch& m = _combat.match();
    std::vector<Storm> kept;
    // A burst may make shots and change the list; the pass works on a copy.
    const std::vector<Storm> records = active_storms;
    for (Storm s : records) {
        if (s.owner_index != seat) {
            kept.push_back(s);
            continue;
        }
        Player* w = (seat >= 0 && seat < m.seat_count()) ? m.player(seat) : nullptr;
        // Leaving the loop without a push to `kept` ends the storm, as happens here when the owner
        // is gone or dead.
        if (!w || m.player_dead(seat) || !s.spell) continue;
        // With a lifetime of 3 the cast was burst 1; 2 turns left give n = 2, and 1 left gives n =
        // 3.
        const int n = lifetime_of(*s.spell) - s.turns_left + 1;
        Projectile* e = s.emitter.get();
        // A persisting emitter that is gone or has exploded ends its storm and is not replaced.
        if (s.spell->emitter_persists && (!e || e->has_exploded)) continue;
        auto* protocol = e ? dynamic_cast<PersistentEmitter*>(e->behavior_node.get()) : nullptr;
        if (s.spell->emitter_persists && protocol) {
            protocol->begin_burst(n);
            // The emitter may have been taken off the active list between turns, so it is put
            // back, but not entered twice.
            const bool listed = std::any_of(_combat.active_projectiles.begin(), _combat.active_projectiles.end(),
                                            [e](const ObjectRef<Projectile>& r) { return r.get() == e; });
            if (!listed) _combat.active_projectiles.emplace_back(e);
        } else {
            // Persisting spells whose behaviour node is no PersistentEmitter also come here and
            // get a new emitter.
            s.emitter = ObjectRef<Projectile>(_spawn_emitter_instance(s.spell, seat, s.target_x, UnitRef(w), n));
        }
        --s.turns_left;
        if (s.turns_left > 0) {
            kept.push_back(s);
            continue;
        }
        // That was the last burst: the emitter is told to finish and the record is dropped.
        if (Projectile* last = s.emitter.get())
            if (auto* fin = dynamic_cast<PersistentEmitter*>(last->behavior_node.get())) fin->finish();
    }
    active_storms = std::move(kept);
}

bool Storms::owes_emitter_a_turn(const Projectile* node) const {
    // Needed because a record whose emitter is gone yields null and would otherwise match a null
    // node.
    if (!node) return false;
    return std::any_of(active_storms.begin(), active_storms.end(),
                       [node](const Storm& s) { return s.emitter.get() == node; });
}

void Storms::release_persistent_emitter(const Projectile* node) {
    // Only the entry in the active list goes; the storm record keeps its reference, so the next
    // turn can list the emitter again.
    std::erase_if(_combat.active_projectiles, [node](const ObjectRef<Projectile>& r) { return r.get() == node; });
}

void Storms::_clear_storms_for_player(int seat) {
    std::erase_if(active_storms, [seat](const Storm& s) { return s.owner_index == seat; });
}

std::vector<int64_t> Storms::hash_entries() const {
    // The record count comes first, then five values for each record, so two storms give 11
    // entries. The x position goes in by its exact bits, without rounding.
    std::vector<int64_t> out{static_cast<int64_t>(active_storms.size())};
    for (const Storm& s : active_storms)
        out.insert(out.end(), {s.owner_index, s.spell ? s.spell->spell_id : -1, s.emitter.get() ? 1 : 0,
                               std::bit_cast<int64_t>(s.target_x), s.turns_left});
    return out;
}

}  // namespace qel
