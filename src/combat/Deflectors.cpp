/*
 * Owns the live deflection entities from cast to removal. A cast builds one through _make_entity,
 * sets it up, appends it to the list and starts the resolve phase; step then drives the list, and
 * prune drops what has expired. _take_out parks an entity in _leaving instead of freeing it, so
 * pointers still in use up the call stack stay valid until prune. Loops that call into entities go
 * by index, because a list that grows during the call would invalidate iterators.
 */
#include "combat/Deflectors.h"

#include <algorithm>

#include "combat/Combat.h"
#include "combat/DeflectionShield.h"
#include "combat/HeldDeflector.h"
#include "core/BehaviorRegistry.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"

namespace qel {

std::unique_ptr<DeflectionEntity> Deflectors::_make_entity(const Spell& spell) const {
    if (spell.deflection_entity_script) {
        std::unique_ptr<SpellBehavior> made =
            BehaviorRegistry::create(BehaviorKind::DEFLECTION, spell.deflection_entity_script.name);
        // Ownership is released only once the cast has succeeded. An object of another type stays
        // in made and is freed with it, and the standard shield is built after the warning.
        if (auto* entity = dynamic_cast<DeflectionEntity*>(made.get())) {
            made.release();
            return std::unique_ptr<DeflectionEntity>(entity);
        }
        Log::warn("Deflection entity '", spell.deflection_entity_script.name, "' of ", spell.spell_name,
                  " is not registered; the standard shield stands in");
    }
    return std::make_unique<DeflectionShield>();
}

DeflectionEntity* Deflectors::_spawn_deflection_shield(int player_index, const UnitRef& firing_entity,
                                                       const SpellPtr& spell) {
    if (!spell) return nullptr;
    _combat._update_hud();
    std::unique_ptr<DeflectionEntity> made = _make_entity(*spell);
    // The cast also accepts classes derived from DeflectionShield, so a scripted entity built on
    // it is treated as standard.
    const bool standard = dynamic_cast<DeflectionShield*>(made.get()) != nullptr;
    if (standard && firing_entity.alive()) made->position = firing_entity.position();
    DeflectionEntity* e = made.get();
    e->setup(spell, firing_entity, player_index, _combat);
    active_deflectors.push_back(std::move(made));
    const Point2 at = firing_entity.alive() ? firing_entity.position() : e->position;
    _combat._cast_sound(at, *spell);
    if (spell->explosion_sprite_sheet && standard) _combat._spawn_explosion_at(at, *spell, true);
    if (spell->is_non_terminal) _combat._start_resolve_non_terminal();
    else _combat._start_resolve();
    return e;
}

Point2 Deflectors::wall_deploy_point(Point2 target_pos) const {
    const PixelTerrain* t = _combat.terrain();
    // A target that is not finite leaves here, since converting it to int below would be
    // undefined.
    if (!t || !t->terrain_image || !target_pos.is_finite()) return target_pos;
    const int x = static_cast<int>(target_pos.x);
    const int y0 = static_cast<int>(target_pos.y);
    // The search starts at the target's own row and stops one row above the first solid pixel: a
    // target at y 100.7 with ground from row 130 gives 129. With nothing solid in the searched
    // rows the target is returned unchanged.
    for (int y = y0; y < y0 + WALL_DROP_ROWS; ++y)
        if (t->is_solid(x, y)) return Point2{target_pos.x, static_cast<double>(y - 1)};
    return target_pos;
}

DeflectionEntity* Deflectors::_execute_wall_placement(int player_index, const UnitRef& entity, Point2 target_pos,
                                                      const SpellPtr& spell) {
    if (!spell) return nullptr;
    // 1.
    _combat._ach_cast(player_index, *spell);
    if (spell->cooldown_turns > 0) _combat._set_cooldown(player_index, *spell);
    // 2., 3. (the caller clears the placement ring and enters FIRE)
    _combat._update_hud();
    std::unique_ptr<DeflectionEntity> made = _make_entity(*spell);
    DeflectionEntity* e = made.get();
    // A scripted entity stands exactly at the target, with no drop to the ground and no explosion
    // here.
    if (spell->deflection_entity_script && !dynamic_cast<DeflectionShield*>(e)) {
        // 4. scripted wall
        e->setup(spell, entity, player_index, _combat);
        e->deploy_on_terrain(target_pos, 0);
        active_deflectors.push_back(std::move(made));
        _combat._cast_sound(target_pos, *spell);
        _combat._start_resolve();
        return e;
    }
    // 5.-8. standard wall; it always ends the turn.
    const Point2 at = wall_deploy_point(target_pos);
    // The order matters: the resting point is found before the terrain is cut, and setup must
    // precede deploy_on_terrain, which reaches the terrain through the game reference setup
    // stores.
    e->setup(spell, entity, player_index, _combat);
    e->deploy_on_terrain(at, spell->deflection_terrain_destroy_radius);
    active_deflectors.push_back(std::move(made));
    _combat._cast_sound(at, *spell);
    if (spell->explosion_sprite_sheet) _combat._spawn_explosion_at(at, *spell, true);
    _combat._start_resolve();
    return e;
}

void Deflectors::_reactivate_deflectors(int player_idx) {
    for (size_t i = 0; i < active_deflectors.size(); ++i) {
        DeflectionEntity* e = active_deflectors[i].get();
        if (e && !e->expired && e->owner_index == player_idx) e->tick_turn();
    }
}

// An entity that is not in the list, or was already taken out, is ignored, so a second call does
// nothing.
void Deflectors::_take_out(DeflectionEntity* entity) {
    auto it = std::find_if(active_deflectors.begin(), active_deflectors.end(),
                           [entity](const std::unique_ptr<DeflectionEntity>& e) { return e.get() == entity; });
    if (it == active_deflectors.end()) return;
    (*it)->_expire();
    (*it)->expired = true;
    _leaving.push_back(std::move(*it));
    active_deflectors.erase(it);
}

void Deflectors::_remove_deflectors_for_owner(int owner_idx) {
    // The pointers are collected first because _take_out erases from the list, which would break a
    // direct walk over it.
    std::vector<DeflectionEntity*> theirs;
    for (const auto& e : active_deflectors)
        if (e && e->owner_index == owner_idx) theirs.push_back(e.get());
    for (DeflectionEntity* e : theirs) _take_out(e);
}

void Deflectors::step(double delta) {
    // The size is read again each round, so an entity appended by another's step is itself stepped
    // in the same pass.
    for (size_t i = 0; i < active_deflectors.size(); ++i) {
        DeflectionEntity* e = active_deflectors[i].get();
        if (e && !e->expired) e->frame_step(delta);
    }
}

void Deflectors::hold_tick(double delta) {
    for (size_t i = 0; i < active_deflectors.size(); ++i) {
        DeflectionEntity* e = active_deflectors[i].get();
        // HeldDeflector is no base of DeflectionEntity, so this cast looks across the object's
        // full type and gives null for entities without it. A null e also gives null, which keeps
        // the expired test from being reached.
        if (auto* held = dynamic_cast<HeldDeflector*>(e); held && !e->expired) held->hold_tick(delta);
    }
}

void Deflectors::prune() {
    // Expired entities move to _leaving and their empty slots are erased before anything is freed,
    // so destructors run when the list is already whole. The clear also frees what _take_out
    // parked earlier.
    for (auto& e : active_deflectors)
        if (e && e->expired) _leaving.push_back(std::move(e));
    std::erase_if(active_deflectors, [](const std::unique_ptr<DeflectionEntity>& e) { return !e; });
    _leaving.clear();
}

void Deflectors::hash_into(std::vector<int64_t>& out) const {
    out.push_back(static_cast<int64_t>(active_deflectors.size()));
    for (const auto& e : active_deflectors) e->hash_into(out);
}

}  // namespace qel
