/*
 * Plays looping sheet animations for the sprites that source lists. Each advance takes a fresh
 * list and carries over the clock of every id still in it, and on_draw turns that clock into a
 * frame of the sheet.
 */
#include "presentation/ShieldLooks.h"

#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/LookPictures.h"

namespace qel {

ShieldLooks::ShieldLooks() : Node2D("ShieldLooks") {
    set_process(true);
    set_z_index(Z);
    set_z_as_relative(false);
}

// At 8.33 frames a second and 8 frames, 1.3 seconds gives floor(10.829) = 10, so frame 2. The wrap
// is done before the cast to int, which keeps long times in range.
int ShieldLooks::frame_at(double elapsed, double fps, int frame_count) {
    if (frame_count <= 0 || !(fps > 0.0) || !(elapsed > 0.0)) return 0;
    const double frames = std::floor(elapsed * fps);
    return static_cast<int>(std::fmod(frames, static_cast<double>(frame_count)));
}

void ShieldLooks::advance(double delta) {
    _sprites = source ? source() : std::vector<Sprite>{};
    std::map<std::uintptr_t, double> kept;
    for (const Sprite& s : _sprites) {
        double t = 0.0;
        // Read from the old map, so an id listed twice still gains delta once.
        if (auto it = _elapsed.find(s.id); it != _elapsed.end()) t = it->second;
        if (s.opacity >= 1.0f) t += delta;
        kept[s.id] = t;
    }
    _elapsed = std::move(kept);
    queue_redraw();
}

int ShieldLooks::frame_of(std::uintptr_t id) const {
    for (const Sprite& s : _sprites)
        if (s.id == id) {
            const auto it = _elapsed.find(id);
            return frame_at(it == _elapsed.end() ? 0.0 : it->second, s.fps, s.frame_count);
        }
    return -1;
}

void ShieldLooks::on_draw(CanvasCommandList& canvas) {
    TextureRegistry& r = TextureRegistry::shared();
    for (const Sprite& s : _sprites) {
        const TextureHandle t = s.texture.valid() ? s.texture : LookPictures::texture(r, s.sheet);
        if (!t.valid() || s.frame_size.x <= 0.0f || s.frame_size.y <= 0.0f) continue;
        const float w = s.frame_size.x, h = s.frame_size.y;
        // Frames lie side by side: frame 3 of width 64 starts at 192.
        const Rect2 source(static_cast<float>(frame_of(s.id)) * w, static_cast<float>(s.y_offset), w, h);
        TextureDrawOptions o;
        o.modulate = Color(1.0f, 1.0f, 1.0f, s.opacity * s.seen);
        canvas.draw_texture_rect_region(t, Rect2(s.at.x - w / 2.0f, s.at.y - h / 2.0f, w, h), source, o);
    }
}

}  // namespace qel
