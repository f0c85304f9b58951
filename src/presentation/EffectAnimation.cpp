/*
 * Turns spell settings or a fixed burst into a Look, then plays that Look once as a node under a
 * parent. The builders choose values and fallbacks, and the constructor brings frame count, rate
 * and scale into range whichever way the Look was made. After that, elapsed time alone decides the
 * frame shown and when the node frees itself.
 */
#include "presentation/EffectAnimation.h"

#include <algorithm>
#include <cmath>

#include "presentation/FxInput.h"
#include "ui/UiPictures.h"

namespace qel {

namespace {
// Comparisons alone would let infinity through, hence the finite checks.
bool usable(SpellVector v) { return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0 && v.y > 0; }
double positive_or(double v, double fallback) { return std::isfinite(v) && v > 0.0 ? v : fallback; }
}  // namespace

EffectAnimation::EffectAnimation(Look look) : FxNode("EffectAnimation"), _look(std::move(look)) {
    // At least one frame and a rate of at least 0.1 ensure that a playing animation ends: the
    // longest, 256 frames at 0.1 per second, takes 2560 s.
    _look.frames = std::clamp(_look.frames, 1, MAX_FRAMES);
    _look.fps = std::max(MIN_FPS, positive_or(_look.fps, MIN_FPS));
    _look.scale = positive_or(_look.scale, 1.0);
    // Read from the member, since the parameter has been moved from by now.
    set_z_index(_look.z);
}

std::optional<EffectAnimation::Look> EffectAnimation::explosion_of(const Spell& spell) {
    // Only the sheet and the size can rule an animation out. Count, rate and scale are passed on
    // as they are and corrected in the constructor.
    if (!spell.explosion_sprite_sheet || !usable(spell.explosion_frame_size)) return std::nullopt;
    Look l;
    l.sheet = spell.explosion_sprite_sheet.path;
    l.frame_size = {spell.explosion_frame_size.x, spell.explosion_frame_size.y};
    l.frames = spell.explosion_frame_count;
    l.fps = spell.explosion_fps;
    l.scale = spell.explosion_scale;
    l.z = EXPLOSION_Z;
    return l;
}

std::optional<EffectAnimation::Look> EffectAnimation::unit_effect_of(const Spell& spell) {
    // Each setting falls back on its own, so a spell with its own sheet but no rate plays that
    // sheet at the explosion's rate. The fallback sheet can likewise be combined with the unit
    // effect's own size.
    const SpellAsset& sheet = spell.unit_effect_sheet ? spell.unit_effect_sheet : spell.explosion_sprite_sheet;
    if (!sheet) return std::nullopt;
    const SpellVector size =
        usable(spell.unit_effect_frame_size) ? spell.unit_effect_frame_size : spell.explosion_frame_size;
    if (!usable(size)) return std::nullopt;
    Look l;
    l.sheet = sheet.path;
    l.frame_size = {size.x, size.y};
    l.frames =
        std::max(1, spell.unit_effect_frame_count > 0 ? spell.unit_effect_frame_count : spell.explosion_frame_count);
    l.fps = std::max(MIN_FPS, spell.unit_effect_fps > 0.0 ? spell.unit_effect_fps : spell.explosion_fps);
    l.scale = spell.unit_effect_scale > 0.0 ? spell.unit_effect_scale
              : spell.explosion_scale > 0.0 ? spell.explosion_scale
                                            : 1.0;
    l.z = UNIT_EFFECT_Z;
    return l;
}

// Size is a factor on the 100-pixel frame, not a length: 0.5 draws the burst 50 pixels wide.
EffectAnimation::Look EffectAnimation::burst(std::string_view sheet, double size) {
    Look l;
    l.sheet = std::string(sheet);
    l.frame_size = {BURST_FRAME, BURST_FRAME};
    l.frames = BURST_FRAMES;
    l.fps = BURST_FPS;
    l.scale = size;
    l.z = EXPLOSION_Z;
    return l;
}

// The parent owns the animation, which frees itself when done, so the returned pointer must not be
// kept beyond that.
EffectAnimation* EffectAnimation::play(Node* parent, const Look& look, Vector2 at) {
    if (!parent || !FxInput::finite(at, "animation position")) return nullptr;
    auto* a = parent->add(std::make_unique<EffectAnimation>(look));
    if (a) a->set_position(at);
    return a;
}

int EffectAnimation::frame() const { return static_cast<int>(std::floor(_t * _look.fps)); }

void EffectAnimation::advance(double delta) {
    if (!std::isfinite(delta) || delta <= 0.0) return;
    _t += delta;
    if (frame() >= _look.frames) {
        queue_free();
        return;
    }
    queue_redraw();
}

void EffectAnimation::on_draw(CanvasCommandList& canvas) {
    const int f = frame();
    if (f < 0 || f >= _look.frames) return;
    const TextureHandle sheet = UiPictures::texture(_look.sheet);
    const Vector2 side{static_cast<float>(_look.frame_size.x * _look.scale),
                       static_cast<float>(_look.frame_size.y * _look.scale)};
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    // Scaling applies to the drawn rectangle only, which is centred on the node. The source
    // rectangle keeps the sheet's own frame size.
    canvas.draw_texture_rect_region(sheet, Rect2{Vector2{-side.x / 2, -side.y / 2}, side},
                                    Rect2{Vector2{f * _look.frame_size.x, 0.0f}, _look.frame_size}, o);
}

}  // namespace qel
