/*
 * Judges whether a tower may rise at its caster's feet and heals a player standing in one. The
 * placement test by spell fetches a silhouette entry and passes it to the test by entry, which
 * does the geometry. Entries come from a map that fills on first use or ahead of time through
 * `remember`, both under the same key.
 */
#include "combat/Towers.h"

#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

std::string Towers::key_of(const Spell& spell) {
    // The path alone is the key, so records that share a path share one silhouette.
    if (!spell.resource_path.empty()) return spell.resource_path;
    // Records made in code have no path: they are told apart by id and name.
    return "#" + std::to_string(spell.spell_id) + ":" + spell.spell_name + ":" + spell.tower_sprite.path;
}

bool Towers::_row_has_pixels(const TowerShape& shape, int y) {
    if (y < 0 || y >= shape.size) return false;
    for (int x = 0; x < shape.size; ++x)
        if (shape.bitmap.get_bit(x, y)) return true;
    return false;
}

const Towers::ShapeEntry& Towers::shape_of(const Spell& spell) {
    const std::string key = key_of(spell);
    auto it = _tower_check_shapes.find(key);
    if (it != _tower_check_shapes.end()) return it->second;
    // A null shape is stored too, so the match is asked once per key. Later insertions leave the
    // returned reference valid, as std::map does not move its entries.
    return _tower_check_shapes.emplace(key, entry_for(_combat.match().tower_shape_for(spell))).first->second;
}

Towers::ShapeEntry Towers::entry_for(TowerShapePtr shape) {
    ShapeEntry e;
    e.shape = std::move(shape);
    if (!e.shape) return e;
    // A silhouette without pixels keeps this value, which makes its drawn height, size - top_row,
    // zero.
    e.top_row = e.shape->size;
    for (int y = 0; y < e.shape->size; ++y)
        if (_row_has_pixels(*e.shape, y)) {
            e.top_row = y;
            break;
        }
    return e;
}

void Towers::remember(const Spell& spell, TowerShapePtr shape) {
    _tower_check_shapes[key_of(spell)] = entry_for(std::move(shape));
}

bool Towers::_is_tower_placement_valid(const UnitRef& caster, const Spell* spell) {
    // 1.
    if (!spell) spell = _combat.match().current_spell();
    if (!spell) return true;
    // 2.
    return _is_tower_placement_valid(caster, shape_of(*spell));
}

bool Towers::_is_tower_placement_valid(const UnitRef& caster, const ShapeEntry& entry) {
    // With no silhouette or no caster surface there is nothing to test, and the placement counts
    // as valid.
    if (!entry.shape) return true;
    const TowerShape& shape = *entry.shape;
    const UnitSurface* cs = caster.surface();
    if (!cs) return true;
    // 3.
    const Point2 cp = caster.position();
    // The unit's centre plus its radius, floored: centre (100.7, 50.2) with radius 16 gives feet
    // (100, 66). The drawn height plus 2 px must then fit above them: size 64 with top row 10
    // needs feet.y of at least 56.
    const Vec2 feet = DetMath::make(DetMath::floor(cp.x), DetMath::floor(cp.y + UnitMask::radius_of(*cs)));
    // 4.
    if (feet.y < shape.size - entry.top_row + 2) return false;
    // 5.
    std::vector<UnitRef> blockers;
    UnitMatch& m = _combat.match();
    for (int s = 0; s < m.seat_count(); ++s) {
        Player* w = m.player(s);
        // The caster stands inside the silhouette, so its own body must be left out or it would
        // block the tower.
        if (!w || m.player_dead(s) || UnitRef(w).same(caster)) continue;
        blockers.emplace_back(w);
    }
    for (Creature* c : _combat.creatures()) {
        if (!c || c->creature_hp <= 0 || UnitRef(c).same(caster)) continue;
        blockers.emplace_back(c);
    }
    // 6.
    const Vec2 origin = shape.origin(feet);
    const UnitMask& mask = m.world().unit_mask();
    for (const UnitRef& u : blockers) {
        const UnitSurface* us = u.surface();
        if (!us) continue;
        const Point2 up = u.position();
        const double cx = DetMath::floor(up.x);
        const double cy = DetMath::floor(up.y);
        // Measured from half a size above the feet. Size 64 and radius 16 give 84: a unit farther
        // off on either axis is passed over without the point test.
        const double reach = shape.size + UnitMask::radius_of(*us) + 4.0;
        if (std::fabs(cx - feet.x) > reach || std::fabs(cy - (feet.y - shape.size / 2)) > reach) continue;
        // A disc body can only hold points of its disc: the cheap disc test
        // comes first and `holds` (which also reads the holes) only inside it.
        const MoverSurface* mv = us->mover();
        const bool disc = mv == nullptr || !mv->has_tower_shape();
        const Vec2 c = UnitMask::centre(*us);
        const double r = UnitMask::radius_of(*us);
        for (const int drop : {0, 2})
            for (const Vec2i& q : shape.points) {
                const double x = origin.x + q.x;
                // The second pass shifts the points 2 px down, so a unit just beneath the
                // silhouette blocks as well.
                const double y = origin.y + q.y + drop;
                if (disc && !UnitMask::in_disc(x - c.x, y - c.y, r)) continue;
                if (mask.holds(*us, x, y)) return false;
            }
    }
    // 7.
    return true;
}

void Towers::_tick_tower_effects(int player_index) {
    Player* p = _combat.match().player(player_index);
    if (!p || !p->is_in_tower || !p->tower_spell) return;
    const Spell& s = *p->tower_spell;
    // Capped at the maximum: 95 of 100 healed by 10 ends at 100. Zero or a negative value heals
    // nothing.
    if (s.tower_heal_player_per_turn > 0) p->hp = std::min(p->hp + s.tower_heal_player_per_turn, p->MAX_HP);
    if (s.tower_heal_self_per_turn > 0)
        p->tower_hp = std::min(p->tower_hp + s.tower_heal_self_per_turn, p->tower_max_hp);
    // Sent even when nothing was healed, as one sum: 80 of 100 with a tower at 30 of 50 is
    // reported as 110 of 150.
    p->hp_changed.emit(p->hp + p->tower_hp, p->MAX_HP + p->tower_max_hp);
}

}  // namespace qel
