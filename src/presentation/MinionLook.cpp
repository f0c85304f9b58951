#include "presentation/MinionLook.h"

#include <chrono>
#include <cmath>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/SpriteNode.h"
#include "presentation/LookPictures.h"
#include "units/Creature.h"

namespace qel {

MinionLook::MinionLook(Creature& minion, TextureRegistry& textures) : Node2D("MinionLook"), _minion(&minion) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    wall_ms = [] {
        using namespace std::chrono;
        return static_cast<double>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    if (minion.summon_spell && minion.summon_spell->creature_sprite) {
        const TextureHandle t = LookPictures::texture(textures, minion.summon_spell->creature_sprite.path);
        if (t.valid()) {
            _sprite = make_child<SpriteNode>("Sprite");
            _sprite->set_texture(t);
            // The picture stands on the minion's feet.
            const Rect2 r = _sprite->drawn_rect();
            const float size = static_cast<float>(minion.creature_size());
            _sprite->set_offset({0, size / 2 - r.size.y / 2});
        }
    }
}

float MinionLook::swim_bob(double ms) {
    const double t = ms * 0.05;
    return static_cast<float>(-(8.0 * std::sin(3.14159265358979323846 * t / 64.0) + 2.0));
}

void MinionLook::sync() {
    Creature* m = _minion.get();
    if (!m) {
        hide();
        return;
    }
    _bob = m->is_floating() && wall_ms ? swim_bob(wall_ms()) : 0.0f;
    set_position({m->position.x, m->position.y});
    if (_sprite) {
        _sprite->set_flip_h(!m->shown_facing_right());
        _sprite->set_position({0, _bob});
        // A silhouette body is drawn by the land itself.
        _sprite->set_visible(!m->tower_shape && !own_look_hidden);
    }
    queue_redraw();
}

void MinionLook::on_process(double delta) {
    (void)delta;
    sync();
}

void MinionLook::on_draw(CanvasCommandList& c) {
    Creature* m = _minion.get();
    if (!m) return;
    const float size = static_cast<float>(m->creature_size());
    if (!m->tower_shape && !own_look_hidden) {
        const Color* owner = seat_colour ? seat_colour(m->owner_player_index) : nullptr;
        c.draw_circle({0, 0}, (size + 1) / 2, (owner ? *owner : NO_OWNER).with_alpha(DISC_ALPHA));
        if (!_sprite) {
            // No picture: a facing mark keeps the minion readable.
            const float dir = m->shown_facing_right() ? 1.0f : -1.0f;
            c.draw_line({0, _bob}, {dir * (size / 2 + 3), _bob}, Color::white(), 2.0f);
        }
    }
    if (m->mover && m->creature_type_id != PRACTICE_TARGET)
        c.draw_line({-size / 2, size / 2 + 2}, {size / 2, size / 2 + 2},
                    m->mover->on_ground ? Color(0, 1, 0) : Color(1, 0, 0), 2.0f);
}

}  // namespace qel
