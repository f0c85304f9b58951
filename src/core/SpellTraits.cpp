/*
 * Rules a record out as a plain shot as soon as one field shows another kind of flight.
 */
#include "core/SpellTraits.h"

namespace qel {

bool SpellTraits::flies_plainly(const Spell& s) {
    if (s.spell_category != SpellCategory::BALL || s.damage_max <= 0) return false;
    if (s.behavior_script || s.creature_scene) return false;
    // A gravity override of 0 already counts as set, so only a negative one means none; the other
    // limits count from above 0.
    if (s.gravity_override >= 0.0 || s.terminal_velocity > 0.0 || s.fuse_time > 0.0 || s.fuse_frames > 0 ||
        s.max_rise_height_px > 0) {
        return false;
    }
    return !(s.bounce_enabled || s.homing_enabled || s.piercing || s.is_self_cast || s.is_terrain_ring ||
             s.teleport_enabled || s.sticks_to_terrain || s.is_tower || s.is_glyph || s.is_transform ||
             s.is_volcano || s.is_deflection_shield || s.is_damage_aura || s.is_rain_spell ||
             s.is_overhead_emitter || s.is_sky_volley);
}

}  // namespace qel
