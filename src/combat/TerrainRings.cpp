/*
 * Starts the terrain ring of a cast and tells whether a spot is taken for one of its pieces. The
 * spawn call copies the spell's ring values into a RingPlan, hands it to the combat object's ring
 * builder and then moves the match on to its resolve step, whether or not a builder started. The
 * blocked test reads terrain first, then living players, then creatures, and stops at the first
 * hit.
 */
#include "combat/TerrainRings.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "core/PixelTerrain.h"
#include "platform/image/Image.h"
#include "platform/log/Log.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// Squares centred at a and b, of sides sa and sb, share a positive area.
bool squares_overlap(double ax, double ay, double sa, double bx, double by, double sb) {
    // The comparison is strict: sides 32 and 8 give a reach of 20, so centres exactly 20 apart do
    // not overlap.
    const double reach = (sa + sb) / 2.0;
    return std::fabs(ax - bx) < reach && std::fabs(ay - by) < reach;
}

}  // namespace

bool TerrainRings::is_ring_orb_blocked(Point2 world_pos, double footprint) const {
    // 1.
    const double half = std::max(1.0, footprint / 2.0);
    // At least 2, so a footprint of 0 is still tested against units as a small square.
    const double side = 2.0 * half;
    // 2.
    if (const PixelTerrain* t = _combat.terrain(); t && t->terrain_image) {
        const int f = static_cast<int>(footprint);
        if (t->is_solid_rect_fill(static_cast<int>(world_pos.x), static_cast<int>(world_pos.y), f, f, TERRAIN_GRID))
            return true;
    }
    // 3.
    UnitMatch& m = _combat.match();
    for (int s = 0; s < m.seat_count(); ++s) {
        const Player* w = m.player(s);
        if (!w || m.player_dead(s)) continue;
        // A player without a positive size counts as a 32 px square.
        const double size = w->CHARACTER_SIZE > 0.0 ? w->CHARACTER_SIZE : 32.0;
        if (squares_overlap(w->position.x, w->position.y, size, world_pos.x, world_pos.y, side)) return true;
    }
    // 4.
    for (const Creature* c : _combat.creatures()) {
        if (!c || c->creature_hp <= 0) continue;
        if (squares_overlap(c->position.x, c->position.y, c->creature_size(), world_pos.x, world_pos.y, side))
            return true;
    }
    return false;
}

int TerrainRings::ring_count_of(const Spell& spell) {
    // A record asking for 300 gets 256 and a warning; 0 or a negative count becomes 1.
    if (spell.ring_count > MAX_RING_COUNT) {
        Log::warn("Ring count ", spell.ring_count, " of ", spell.spell_name, " capped at ", MAX_RING_COUNT);
        return MAX_RING_COUNT;
    }
    return std::max(1, spell.ring_count);
}

bool TerrainRings::_spawn_terrain_ring(int player_index, const UnitRef& firing_entity, const SpellPtr& spell) {
    (void)player_index;
    if (!spell) return false;
    _combat._update_hud();
    const Point2 centre = firing_entity.alive() ? firing_entity.position() : Point2{};
    _combat._cast_sound(centre, *spell);
    bool built = false;
    // Without a terrain image, a texture or a picture with width no ring is planned, yet the cast
    // carries on below.
    if (_combat.terrain() && _combat.terrain()->terrain_image && spell->projectile_texture) {
        std::shared_ptr<const Image> picture = _combat._spell_picture(spell->projectile_texture);
        if (picture && picture->width() > 0) {
            // The swap must come before the plan takes the picture, or the builder would get the
            // original colours.
            if (spell->ring_palette_swap) picture = _combat._quantize_to_palette(picture);
            RingPlan plan;
            plan.centre = centre;
            plan.radius = spell->ring_radius;
            plan.count = ring_count_of(*spell);
            plan.build_ticks = spell->ring_build_ticks;
            plan.picture = picture;
            plan.scale = spell->terrain_stamp_scale > 0.0 ? spell->terrain_stamp_scale : 1.0;
            built = _combat._start_ring_builder(plan);
        }
    }
    if (spell->explosion_sprite_sheet) _combat._spawn_explosion_at(centre, *spell, true);
    if (spell->is_non_terminal) _combat._start_resolve_non_terminal();
    else _combat._start_resolve();
    // False means no builder was started, not that the cast was undone: with a spell, the sound
    // and the resolve step have already happened.
    return built;
}

}  // namespace qel
