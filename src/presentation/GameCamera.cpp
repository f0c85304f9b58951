/*
 * Moves the view each frame in a fixed order: shake offset, limits, key scrolling, the director's
 * choice, then a smoothed step toward the target. Code that places the view writes both
 * position(), in whole pixels, and _follow_pos, the unrounded point the smoothing works on, so a
 * later follow glides on from where the view is. The manual flag settles who steers: a drag, the
 * keys or take_manual set it and drop the target, follow_auto yields to it, and set_target,
 * jump_to and frame_at clear it.
 */
#include "presentation/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "combat/Projectile.h"
#include "platform/input/InputMap.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "presentation/ShotLook.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

bool is_arrow(int code) { return code == Key::LEFT || code == Key::RIGHT || code == Key::UP || code == Key::DOWN; }

}  // namespace

GameCamera::GameCamera() : Camera2D("GameCamera") {
    set_process(true);
    set_position({_map.x / 2.0f, _map.y / 2.0f});
    _follow_pos = position();
}

std::optional<Vector2> GameCamera::position_of(const Node* node) {
    if (!node) return std::nullopt;
    // Where the unit or shot is drawn, between its last two steps, so the view
    // glides with it instead of stepping at the tick rate.
    if (const auto* p = dynamic_cast<const Player*>(node)) {
        // (0, 0) until a look has placed the figure (a match without looks).
        const Vec2 at = (p->draw_position.x != 0.0f || p->draw_position.y != 0.0f) ? p->draw_position : p->position;
        return Vector2{at.x, at.y};
    }
    if (const auto* c = dynamic_cast<const Creature*>(node)) return Vector2{c->position.x, c->position.y};
    if (const auto* s = dynamic_cast<const Projectile*>(node)) {
        // Four zero coordinates mean that no step has been recorded yet; blending them would send
        // the view to the world origin.
        const bool stepped = s->_prev_sim_pos.x != 0.0 || s->_prev_sim_pos.y != 0.0 || s->_curr_sim_pos.x != 0.0 ||
                             s->_curr_sim_pos.y != 0.0;
        if (!s->is_authoritative || !stepped)
            return Vector2{static_cast<float>(s->position.x), static_cast<float>(s->position.y)};
        return ShotLook::interpolated(
            Vector2{static_cast<float>(s->_prev_sim_pos.x), static_cast<float>(s->_prev_sim_pos.y)},
            Vector2{static_cast<float>(s->_curr_sim_pos.x), static_cast<float>(s->_curr_sim_pos.y)}, s->accumulator());
    }
    if (const auto* n = dynamic_cast<const Node2D*>(node)) return n->global_position();
    return std::nullopt;
}

bool GameCamera::target_unseen(const Node& node) const {
    if (!unseen) return false;
    if (unseen(node)) return true;
    // A shot does not give away a hidden caster until it is clear of it.
    if (const auto* s = dynamic_cast<const Projectile*>(&node)) {
        // The owner is either a player or a creature, so the second is tried only when the first
        // is null.
        const Node* caster = s->owner_player.player();
        if (!caster) caster = s->owner_player.creature();
        if (!s->spell || !caster || !unseen(*caster)) return false;
        const auto a = position_of(caster);
        const auto b = position_of(&node);
        if (!a || !b) return false;
        const double dx = b->x - a->x, dy = b->y - a->y;
        // Measured between the drawn positions: a shot 96 px across and 128 px down from its
        // caster is exactly 160 px away and already counts as seen.
        return std::sqrt(dx * dx + dy * dy) < CLEAR_OF_HIDDEN;
    }
    return false;
}

void GameCamera::set_target(Node* target) {
    follow_target = target;
    manual = false;
}

// A null target has no position, so the view stays where it is while the old target is still
// dropped.
void GameCamera::jump_to(Node* target) {
    set_target(target);
    if (const auto at = position_of(target)) _set_whole(*at);
}

void GameCamera::frame_at(Vector2 at) {
    follow_target.reset();
    manual = false;
    // The limits depend on viewport and zoom, so they are refitted before _set_whole clamps
    // against them.
    fit_limits();
    _set_whole(at);
}

void GameCamera::follow_auto(Node* target) {
    if (manual || follow_target.get() == target) return;
    follow_target = target;
}

void GameCamera::update_dimensions(Vector2 map_px) {
    // The negated comparisons also catch NaN. A refused size leaves the old map, limits and
    // position in place.
    if (!(map_px.x > 0) || !(map_px.y > 0) || !std::isfinite(map_px.x) || !std::isfinite(map_px.y)) return;
    _map = map_px;
    fit_limits();
    set_position({std::floor(_map.x / 2.0f), std::floor(_map.y / 2.0f)});
    _follow_pos = position();
}

Vector2 GameCamera::_view_size() const {
    const Vector2 vp = viewport_size();
    const Vector2 z = zoom();
    return {std::trunc(vp.x / z.x), std::trunc(vp.y / z.y)};
}

// At zoom 1 a 1280x720 view of a 1920x960 map gets the limits left -1280, top -720, right 3200 and
// bottom 1024. Zooming in shrinks the view and with it the margin, so this must run again after
// each zoom change.
void GameCamera::fit_limits() {
    const Vector2 v = _view_size();
    set_limits(static_cast<int>(-v.x), static_cast<int>(-v.y), static_cast<int>(_map.x + v.x),
               static_cast<int>(_map.y) + BELOW_FLOOR);
}

// The limits bound the view's edges while position() is its centre, hence the half view taken off
// each side. An axis whose limits are narrower than the view is left alone, because std::clamp
// needs low <= high. Hitting an edge also zeroes that axis's key speed, so scrolling does not keep
// pushing against it.
void GameCamera::clamp_position() {
    const Vector2 half{_view_size().x / 2.0f, _view_size().y / 2.0f};
    Vector2 p = position();
    const float lo_x = static_cast<float>(limit_left()) + half.x, hi_x = static_cast<float>(limit_right()) - half.x;
    const float lo_y = static_cast<float>(limit_top()) + half.y, hi_y = static_cast<float>(limit_bottom()) - half.y;
    if (lo_x <= hi_x) {
        const float c = std::clamp(p.x, lo_x, hi_x);
        if (c != p.x) _kvx = 0;
        p.x = c;
    }
    if (lo_y <= hi_y) {
        const float c = std::clamp(p.y, lo_y, hi_y);
        if (c != p.y) _kvy = 0;
        p.y = c;
    }
    set_position(p);
}

void GameCamera::_set_whole(Vector2 p) {
    set_position({std::round(p.x), std::round(p.y)});
    clamp_position();
    _follow_pos = position();
}

void GameCamera::take_manual(Vector2 at) {
    follow_target.reset();
    manual = true;
    set_position({std::round(at.x), std::round(at.y)});
    _follow_pos = position();
}

void GameCamera::set_zoom_clamped(float z) {
    if (!std::isfinite(z)) return;
    z = std::clamp(z, ZOOM_MIN, ZOOM_MAX);
    set_zoom({z, z});
    fit_limits();
}

bool GameCamera::handle_input(const InputEvent& event) {
    if (const MouseButtonInput* b = event.as_mouse_button()) {
        if (b->button == MouseButton::MIDDLE) {
            is_panning = b->pressed;
            if (b->pressed) {
                follow_target.reset();
                manual = true;
            }
        } else if (b->button == MouseButton::WHEEL_UP && b->pressed) {
            // This may pass ZOOM_MAX for a moment; set_zoom_clamped below pulls it back and refits
            // the limits.
            set_zoom({zoom().x + ZOOM_SPEED, zoom().y + ZOOM_SPEED});
        } else if (b->button == MouseButton::WHEEL_DOWN && b->pressed) {
            const float z = std::max(ZOOM_MIN, zoom().x - ZOOM_SPEED);
            set_zoom({z, z});
        } else {
            return false;
        }
        set_zoom_clamped(zoom().x);
        return true;
    }
    if (const MouseMotionInput* m = event.as_mouse_motion()) {
        if (!is_panning) return false;
        const Vector2 p = position();
        // The view moves against the mouse, and screen pixels are divided by zoom to get world
        // pixels: at zoom 2 a 10 px drag shifts it by 5.
        _set_whole({p.x - m->relative.x / zoom().x, p.y - m->relative.y / zoom().y});
        return true;
    }
    return false;
}

bool GameCamera::_held(std::string_view action) const {
    const InputMap& map = input_map ? *input_map : InputMap::shared();
    for (const InputBinding& b : map.bindings(action)) {
        if (b.kind == BindingKind::KEY) {
            // Only the arrow bindings are skipped; other keys bound to the same action still
            // scroll during a replay.
            if (replay && is_arrow(b.code)) continue;
            if (map.is_key_held(b.code)) return true;
        } else if (b.kind == BindingKind::MOUSE_BUTTON && map.is_mouse_button_held(b.code)) {
            return true;
        }
    }
    return false;
}

void GameCamera::_key_step() {
    // Blocked keys count as released rather than freezing the step, so a scroll under way still
    // slows to a stop.
    const bool blocked = keys_blocked && keys_blocked();
    const bool held[4] = {!blocked && _held("camera_left"), !blocked && _held("camera_right"),
                          !blocked && _held("camera_up"), !blocked && _held("camera_down")};
    int* axis[2] = {&_kvx, &_kvy};
    for (int a = 0; a < 2; ++a) {
        int& v = *axis[a];
        const bool minus = held[2 * a], plus = held[2 * a + 1];
        // Speed is in world pixels per step. A held key changes it by 2, while release lets it
        // decay by 1, so a tap coasts to a halt. Decay can leave an odd speed, and pressing again
        // at -15 gives -17, one past KEY_MAX. With both keys held, minus is tested first.
        if (minus && v > -KEY_MAX) {
            v -= KEY_STEP;
            follow_target.reset();
            manual = true;
        } else if (plus && v < KEY_MAX) {
            v += KEY_STEP;
            follow_target.reset();
            manual = true;
        } else if (!minus && v < 0) {
            v += 1;
        } else if (!plus && v > 0) {
            v -= 1;
        }
    }
    if (_kvx != 0 || _kvy != 0) {
        const Vector2 p = position();
        _set_whole({p.x + static_cast<float>(_kvx), p.y + static_cast<float>(_kvy)});
    }
}

void GameCamera::_key_scroll(double delta) {
    if (!(delta > 0) || !std::isfinite(delta)) return;
    // Frame time is saved up and spent in 1/50 s steps, so scroll speed does not depend on the
    // frame rate: a 0.05 s frame runs two steps and keeps 0.01 s. The cap of 0.16 s limits a long
    // stall to eight steps instead of a leap across the map.
    _key_store = std::min(_key_store + delta, KEY_STORE_STEPS * KEY_FRAME);
    // A little slack so 1/50 s frames are not lost to rounding.
    while (_key_store >= KEY_FRAME - 1e-9) {
        _key_store -= KEY_FRAME;
        _key_step();
    }
    // The slack above can leave the store a hair below zero.
    _key_store = std::max(0.0, _key_store);
}

void GameCamera::step(double delta) {
    set_offset(shake ? shake() : Vector2{});
    fit_limits();
    _key_scroll(delta);
    // Runs before the target is read, so a new choice is followed in this same frame, and after
    // the keys, so a key press has already set manual when follow_auto checks it.
    if (pick_focus) pick_focus();
    Node* t = follow_target.get();
    if (!t || t->is_being_freed() || target_unseen(*t)) return;
    const auto at = position_of(t);
    if (!at) return;
    // At 60 frames a second k is 0.05; from a third of a second upward it is 1 and the view lands
    // on the target.
    const float k = static_cast<float>(std::clamp(LERP_SPEED * std::max(0.0, delta), 0.0, 1.0));
    // The fraction is kept here and only the position is rounded. With 8 px to go at k = 0.05 a
    // frame moves 0.4 px, which rounding would otherwise discard every time, stalling the view
    // short of its target.
    _follow_pos = {_follow_pos.x + (at->x - _follow_pos.x) * k, _follow_pos.y + (at->y - _follow_pos.y) * k};
    set_position({std::round(_follow_pos.x), std::round(_follow_pos.y)});
}

void GameCamera::on_process(double delta) { step(delta); }

}  // namespace qel
