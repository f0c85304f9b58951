/*
 * Reads a minion's frame set into a sheet animation and then chooses which loop it plays. load
 * checks the whole set before it attaches the sprite, so the other methods treat a null sprite as
 * nothing to draw. After that refresh picks the resting loop, play_attack interrupts it, and the
 * sprite's finished signal leads back to refresh. step_speed compares the minion's x with the one
 * from its previous call.
 */
#include "presentation/MinionFrames.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/gfx/SheetAnimation.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"
#include "presentation/LookPictures.h"
#include "units/Creature.h"
#include "units/CreatureLookSource.h"

namespace qel {

namespace {
constexpr const char* TAG = "LOOKS ";
}

MinionFrames::MinionFrames(Creature& minion, TextureRegistry& textures)
    : Node2D("CreatureSprite"), _minion(&minion), _textures(textures) {
    _prev_x = minion.position.x;
}

bool MinionFrames::load(const nlohmann::json& set, std::string_view source, int start_frame) {
    auto bad = [&](std::string_view what) {
        Log::warn(TAG, "frame set ", source, ": ", what, "; nothing drawn");
        return false;
    };
    if (!set.is_object()) return bad("not a JSON object");
    auto sheet = set.find("sheet");
    if (sheet == set.end() || !sheet->is_string()) return bad("no \"sheet\" picture");
    // A missing or non-integer side reads as 0 and so fails the range check that follows.
    auto side = [&](const char* key) {
        auto it = set.find(key);
        return it != set.end() && it->is_number_integer() ? it->get<int64_t>() : int64_t{0};
    };
    const int64_t fw = side("frame_width"), fh = side("frame_height");
    // Checked as 64-bit values, so the casts to int below cannot overflow and the divisions cannot
    // be by zero.
    if (fw < 1 || fh < 1 || fw > MAX_FRAME_SIDE || fh > MAX_FRAME_SIDE) return bad("frame sides not 1 to 1024");
    const TextureHandle t = LookPictures::texture(_textures, sheet->get<std::string>());
    const Image* pixels = t.valid() ? _textures.pixels(t) : nullptr;
    if (!pixels) return bad("its sheet cannot be read");
    const int columns = pixels->width() / static_cast<int>(fw), rows = pixels->height() / static_cast<int>(fh);
    if (columns < 1 || rows < 1) return bad("its sheet is smaller than one frame");
    auto sprite = std::make_unique<SheetAnimation>("Frames");
    sprite->set_texture(t);
    sprite->set_filter(TextureFilter::NEAREST);
    for (const char* loop : {"default", "attack", "undead"}) {
        auto it = set.find(loop);
        if (it == set.end() || !it->is_object()) continue;
        SheetAnimation::Animation a;
        // Only "attack" plays once by default; a boolean "loop" in the set overrides this.
        a.loop = std::string_view(loop) != "attack";
        if (auto fps = it->find("fps"); fps != it->end() && fps->is_number() && std::isfinite(fps->get<double>()))
            a.fps = std::clamp(fps->get<double>(), 0.1, 120.0);
        if (auto lp = it->find("loop"); lp != it->end() && lp->is_boolean()) a.loop = lp->get<bool>();
        if (auto frames = it->find("frames"); frames != it->end() && frames->is_array()) {
            for (const auto& f : *frames) {
                // The cap counts kept frames, so skipped entries do not use it up.
                if (a.frames.size() >= static_cast<size_t>(CreatureLookSource::MAX_FRAMES)) break;
                if (!f.is_number_integer()) continue;
                const int64_t i = f.get<int64_t>();
                // Frames beyond the sheet are left out.
                if (i < 0 || i >= int64_t{columns} * rows) continue;
                // On a sheet 4 frames wide with 32 x 32 frames, number 5 is column 1, row 1, at
                // pixel (32, 32).
                a.frames.push_back(Rect2(static_cast<float>((i % columns) * fw), static_cast<float>((i / columns) * fh),
                                         static_cast<float>(fw), static_cast<float>(fh)));
            }
        }
        // A loop without usable frames is not added, so the has_animation checks below treat it as
        // absent.
        if (a.frames.empty()) continue;
        sprite->add_animation(loop, std::move(a));
    }
    // The sprite is still owned locally here, so failing leaves no child behind.
    if (!sprite->has_animation("default")) return bad("no \"default\" frames on its sheet");
    _has_attack = sprite->has_animation("attack");
    _has_undead = sprite->has_animation("undead");
    _sprite = add(std::move(sprite));
    _sprite->finished.connect(this, [this] {
        // The end of "attack" returns to the loop.
        if (_sprite->animation() == "attack") refresh();
    });
    refresh();
    // The modulo brings a start number past the end back into the loop: 9 with 4 frames starts at
    // 1. A minion already in "undead" keeps that loop's own start.
    if (_sprite->animation() == "default") _sprite->set_frame(start_frame % std::max(1, _sprite->frame_count()));
    return true;
}

void MinionFrames::refresh() {
    if (!_sprite) return;
    const Creature* m = _minion.get();
    // Clears the doubled walking speed; the next step_speed sets it again if the minion is moving.
    _sprite->speed_scale = 1.0;
    _sprite->play(m && m->is_undead && _has_undead ? "undead" : "default");
}

void MinionFrames::play_attack() {
    if (!_sprite || !_has_attack) return;
    _sprite->speed_scale = 1.0;
    _sprite->play("attack");
}

void MinionFrames::step_speed() {
    const Creature* m = _minion.get();
    if (!m || !_sprite) return;
    const bool moving = m->mover && m->mover->on_ground && std::abs(m->position.x - _prev_x) > 0.05;
    // Stored before the early return below, so the first step after an attack does not measure the
    // distance covered during the whole attack.
    _prev_x = m->position.x;
    // An attack keeps its own speed, and a set without "attack" is not sped up for walking.
    if (!_has_attack || _sprite->animation() == "attack") return;
    _sprite->speed_scale = moving ? ANIM_MOVE_SPEED_SCALE : 1.0;
}

void MinionFrames::face(bool right) {
    if (_sprite) _sprite->set_flip_h(!right);
}

}  // namespace qel
