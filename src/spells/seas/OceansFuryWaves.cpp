/*
 * Draws the side waves from nothing but the emitter's step count and the arena size. Every
 * processed frame asks for a redraw, which recomputes the layout and draws each wave twice, the
 * right copy mirrored. No animation state is kept, so the waves stand still whenever the count
 * does.
 */
#include "spells/seas/OceansFuryWaves.h"

#include <cmath>

#include "combat/Projectile.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "spells/BehaviourPictures.h"

namespace qel {

OceansFuryWaves::OceansFuryWaves(Projectile* emitter, int arena_width, int arena_height)
    : Node2D("OceansFuryWaves"), _emitter(emitter), _width(arena_width), _height(arena_height) {
    set_top_level(true);
    set_z_index(4);
    set_process(true);
    add_to_group("hold_scenery");
}

std::vector<OceansFuryWaves::Wave> OceansFuryWaves::layout(int64_t age, int arena_width, int arena_height) {
    std::vector<Wave> out;
    for (int i = 0; i < WAVES; ++i) {
        // The factor 0.1 below makes each wave lead the one before by 1.256 radians, so five share
        // one full turn, which takes about 63 steps.
        const double d = 4.0 * (i * 3.14) + static_cast<double>(age);
        // Each picture lasts 6 steps. The age must not be negative, as the result indexes the
        // frame table.
        const int frame = static_cast<int>((age / 6 + i) % FRAMES);
        const int sx = static_cast<int>(std::sin(0.1 * d) * 100.0);
        const int y = arena_height - 128 + 60 - static_cast<int>(80.0 * std::cos(0.1 * d));
        // At age 0 in a 1920 by 960 arena, wave 0 gets left −384, right 2304 and y 812.
        out.push_back({frame, -384 + sx, arena_width + 384 - sx, y});
    }
    return out;
}

void OceansFuryWaves::on_process(double delta) {
    (void)delta;
    queue_redraw();
}

void OceansFuryWaves::on_draw(CanvasCommandList& canvas) {
    const Projectile* e = _emitter.get();
    if (!e) return;
    for (const Wave& w : layout(e->tick_count, _width, _height)) {
        const TextureHandle frame = BehaviourPictures::texture(BehaviourPictures::WAVE_FRAME[w.frame]);
        if (!frame.valid()) continue;
        const int fw = TextureRegistry::shared().width(frame), fh = TextureRegistry::shared().height(frame);
        TextureDrawOptions o;
        o.filter = TextureFilter::NEAREST;
        canvas.draw_texture_rect(frame,
                                 Rect2{static_cast<float>(w.left_x), static_cast<float>(w.y), static_cast<float>(fw),
                                       static_cast<float>(fh)},
                                 o);
        o.flip_h = true;
        // The stored value is a right edge, so the picture's width is taken off to get the rect's
        // left.
        canvas.draw_texture_rect(frame,
                                 Rect2{static_cast<float>(w.right_x - fw), static_cast<float>(w.y),
                                       static_cast<float>(fw), static_cast<float>(fh)},
                                 o);
    }
}

}  // namespace qel
