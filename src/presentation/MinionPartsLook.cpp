/*
 * Builds one child sprite for each limb picture that loads and moves them as a walking figure.
 * step_walk turns the minion's ground movement into a phase and a swing value but moves no sprite;
 * lay_out then combines that swing with each part's base offset, the facing and the scale. A new
 * swing therefore shows only after the next lay_out, which the offset and scale setters call
 * themselves.
 */
#include "presentation/MinionPartsLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DetMath.h"
#include "platform/gfx/SpriteNode.h"
#include "presentation/LookPictures.h"
#include "units/Creature.h"

namespace qel {

namespace {
constexpr double TAU = 6.283185307179586;
}

MinionPartsLook::MinionPartsLook(Creature& minion, TextureRegistry& textures, MinionParts record)
    : Node2D("MinionParts"), _minion(&minion), _textures(textures), _record(std::move(record)) {
    _scale = _record.part_scale;
    _amp = _record.walk_swing;
    _prev_x = minion.position.x;
    _built_undead = minion.is_undead;
    _facing_right = minion.shown_facing_right();
    for (const MinionParts::Layer& layer : _record.get_layers()) {
        if (layer.picture.empty()) continue;
        SpriteNode* s = _picture(layer.picture, "Part_" + std::string(layer.name));
        // Parts with no picture or no texture get no entry, so a later set_part_offset on them
        // does nothing and get_part_offset gives (0, 0).
        if (s) _parts.push_back({std::string(layer.name), s, layer.offset});
    }
    lay_out(_facing_right);
}

SpriteNode* MinionPartsLook::_picture(const std::string& path, const std::string& name) {
    const TextureHandle t = LookPictures::texture(_textures, path);
    if (!t.valid()) return nullptr;
    SpriteNode* s = make_child<SpriteNode>(name);
    s->set_texture(t);
    s->set_filter(TextureFilter::NEAREST);
    return s;
}

// The zombie head is used only for a minion that became undead after this look was built; one
// already undead at construction keeps its ordinary head.
void MinionPartsLook::refresh() {
    const Creature* m = _minion.get();
    const bool zombie = m && m->is_undead && !_built_undead && !_record.zombie_head.empty();
    if (zombie == _zombie_head) return;
    for (Shown& p : _parts)
        if (p.name == "head") {
            const MinionParts::Part* part = _record.part("head");
            const TextureHandle t = LookPictures::texture(_textures, zombie ? _record.zombie_head : part->picture);
            if (t.valid()) p.sprite->set_texture(t);
        }
    _zombie_head = zombie;
}

// Arms carry the factor s because lay_out multiplies by the facing again, so their swing keeps its
// screen direction while the feet mirror. Only a part swinging towards positive h is raised: with
// w = 2, left_foot gets (2, -1) and right_foot (-2, 0).
Vector2 MinionPartsLook::part_swing(std::string_view name, double w, int s) {
    double h = 0, lift = 0;
    if (name == "left_arm") h = -w * s, lift = 0.25;
    else if (name == "right_arm") h = w * s, lift = 0.25;
    else if (name == "left_foot") h = w, lift = 0.5;
    else if (name == "right_foot") h = -w, lift = 0.5;
    return {static_cast<float>(h), static_cast<float>(-std::max(0.0, h) * lift)};
}

Vector2 MinionPartsLook::part_position(std::string_view name) const {
    for (const Shown& p : _parts)
        if (p.name == name) return p.sprite->position();
    return {};
}

SpriteNode* MinionPartsLook::part_sprite(std::string_view name) const {
    for (const Shown& p : _parts)
        if (p.name == name) return p.sprite;
    return nullptr;
}

void MinionPartsLook::lay_out(bool facing_right) {
    _facing_right = facing_right;
    const int s = facing_right ? 1 : -1;
    const float k = static_cast<float>(_scale);
    for (Shown& p : _parts) {
        const Vector2 sw = part_swing(p.name, _swing, s);
        p.sprite->set_flip_h(s < 0);
        p.sprite->set_scale({k, k});
        // Example with scale 1, a swing of 2 and left_arm at base (-6, 0): facing right gives x =
        // -6 - 2 = -8, facing left gives (-6 + 2) x -1 = 4.
        p.sprite->set_position({(p.base.x + sw.x) * static_cast<float>(s) * k, (p.base.y + sw.y) * k});
    }
}

void MinionPartsLook::step_walk(double delta) {
    const Creature* m = _minion.get();
    if (!m) return;
    // Walking means being on the ground with more than 0.05 of x travel since the last call;
    // otherwise the phase restarts at 0 and the swing drops to rest.
    const bool moving = m->mover && m->mover->on_ground && std::abs(m->position.x - _prev_x) > 0.05;
    _prev_x = m->position.x;
    if (!moving) {
        _phase = 0.0;
        _swing = 0.0;
        return;
    }
    // At a delta of 1/60 s the phase grows by 20 / 60 = 0.33 radians, so one full swing takes
    // about 19 steps.
    _phase += MINION_WALK_PHASE_SPEED * delta;
    if (_phase > TAU) _phase -= TAU;
    _swing = DetMath::sin(_phase) * _amp;
}

Vector2 MinionPartsLook::get_part_offset(std::string_view name) const {
    for (const Shown& p : _parts)
        if (p.name == name) return p.base;
    return {};
}

void MinionPartsLook::set_part_offset(std::string_view name, Vector2 offset) {
    for (Shown& p : _parts)
        if (p.name == name) {
            p.base = offset;
            lay_out(_facing_right);
        }
}

void MinionPartsLook::set_minion_part_scale(double scale) {
    if (!std::isfinite(scale) || scale <= 0.0) return;
    _scale = scale;
    lay_out(_facing_right);
}

std::vector<std::string> MinionPartsLook::print_minion_parts() const {
    std::vector<std::string> out{"=== MinionParts ==="};
    char line[160];
    std::snprintf(line, sizeof line, "part_scale = %.2f", _scale);
    out.emplace_back(line);
    std::snprintf(line, sizeof line, "walk_swing = %.2f", _amp);
    out.emplace_back(line);
    for (std::string_view name : MinionParts::LAYER_ORDER) {
        const Vector2 o = get_part_offset(name);
        // Offsets are cut towards zero, so -12.7 prints as -12.
        std::snprintf(line, sizeof line, "%.*s_offset = (%d, %d)", static_cast<int>(name.size()), name.data(),
                      static_cast<int>(o.x), static_cast<int>(o.y));
        out.emplace_back(line);
    }
    out.emplace_back(19, '=');
    return out;
}

}  // namespace qel
