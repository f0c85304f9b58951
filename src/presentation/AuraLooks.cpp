/*
 * Draws the running damage auras from the combat side's records and keeps only a clock per aura of
 * its own. Processing advances the clocks and queues a redraw; drawing finds each aura's centre,
 * visibility and frame afresh. Clocks are keyed by the record's serial, so an aura keeps its
 * animation when the list is reordered. Auras whose spell has no sheet are skipped throughout.
 */
#include "presentation/AuraLooks.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "match/SmokeView.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/LookPictures.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

// The slowest an aura's frames may run, frames a second.
constexpr double MIN_FPS = 0.1;

}  // namespace

// Holds a reference to the combat, which must outlive this node.
AuraLooks::AuraLooks(const Combat& combat) : Node2D("AuraLooks"), _combat(combat) { set_z_index(Z); }

void AuraLooks::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void AuraLooks::on_process(double delta) {
    // Each aura's clock runs while its record stands; a record gone drops it.
    std::map<uint64_t, double> kept;
    // Builds a new map from the standing records instead of erasing from the old one, so clocks of
    // ended auras fall away by not being copied. A new aura starts at this frame's delta.
    for (const DamageAuras::Aura& a : _combat.damage_auras.active_damage_auras) {
        if (!a.spell || !a.spell->aura_sprite_sheet) continue;
        const auto it = _elapsed.find(a.serial);
        kept[a.serial] = (it == _elapsed.end() ? 0.0 : it->second) + delta;
    }
    _elapsed = std::move(kept);
    queue_redraw();
}

// Turns seconds into a looping frame: 1.35 s at 10 frames a second is 13 advances, which on a
// 4-frame sheet shows frame 1. The lower bounds keep a zero rate from freezing the aura and a zero
// frame count from dividing by zero.
int AuraLooks::frame_of(uint64_t serial) const {
    for (const DamageAuras::Aura& a : _combat.damage_auras.active_damage_auras) {
        if (a.serial != serial || !a.spell || !a.spell->aura_sprite_sheet) continue;
        const auto it = _elapsed.find(serial);
        const double shown = it == _elapsed.end() ? 0.0 : it->second;
        const double advances = std::floor(shown * std::max(MIN_FPS, a.spell->aura_fps));
        return static_cast<int>(std::fmod(advances, static_cast<double>(std::max(1, a.spell->aura_frame_count))));
    }
    return -1;
}

void AuraLooks::on_draw(CanvasCommandList& canvas) {
    _drawn = 0;
    TextureRegistry& textures = TextureRegistry::shared();
    // Smoke and night fade an aura with the unit it follows, on this machine's screen.
    const SmokeView* view = SmokeView::find(*this);
    for (const DamageAuras::Aura& a : _combat.damage_auras.active_damage_auras) {
        if (!a.spell || !a.spell->aura_sprite_sheet) continue;
        const Spell& s = *a.spell;
        Point2 centre = Point2::none();
        // A carried aura whose carrier is gone does not fall back to its stored point or its
        // owner; its centre stays none and it is skipped.
        if (a.carried) {
            if (a.carrier) centre = a.carrier.position();
        } else if (a.has_centre) {
            centre = a.centre;
        } else if (const Player* owner = _combat.match().player(a.owner_index)) {
            centre = Point2::of(owner->position);
        }
        if (centre.is_none()) continue;
        // Without a smoke view auras show at full strength; a factor of 0 skips the aura before it
        // is counted.
        const double seen = view ? view->aura_factor(a.serial) : 1.0;
        if (seen <= 0.0) continue;
        // Counted before the sheet is checked, so drawn() includes auras whose picture could not
        // be loaded.
        ++_drawn;
        const TextureHandle sheet = LookPictures::texture(textures, s.aura_sprite_sheet.path);
        const float w = s.aura_frame_size.x, h = s.aura_frame_size.y;
        if (!sheet.valid() || w <= 0.0f || h <= 0.0f) continue;
        const float scale = s.aura_scale > 0.0 ? static_cast<float>(s.aura_scale) : 1.0f;
        // Frames lie side by side in one row: frame 2 of a sheet with 64-pixel frames starts at x
        // = 128. The source stays unscaled; only the target rectangle grows.
        const Rect2 source(static_cast<float>(frame_of(a.serial)) * w, 0.0f, w, h);
        const Vector2 at{static_cast<float>(centre.x), static_cast<float>(centre.y)};
        TextureDrawOptions o;
        // The record's own alpha and the smoke factor multiply, so 0.5 and 0.5 show the aura at
        // 0.25.
        o.modulate = Color(1.0f, 1.0f, 1.0f, static_cast<float>(DamageAuras::alpha_of(a) * seen));
        canvas.draw_texture_rect_region(sheet, Rect2(at.x - w * scale / 2, at.y - h * scale / 2, w * scale, h * scale),
                                        source, o);
    }
}

}  // namespace qel
