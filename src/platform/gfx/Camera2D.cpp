/*
 * Works out what part of the world a camera shows and which camera of a tree is in charge.
 * Position, offset, zoom, viewport and limits are combined afresh on each query: screen_center()
 * applies the limits, and visible_rect() and view_transform() both build on it, so they agree.
 */
#include "platform/gfx/Camera2D.h"

#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"

namespace qel {

Camera2D::Camera2D(std::string name) : Node2D(std::move(name)) { add_to_group(GROUP); }

void Camera2D::set_zoom(Vector2 zoom) {
    // The negated comparisons also catch NaN. A zero zoom would divide by zero in screen_center().
    if (!(zoom.x > 0.0f) || !(zoom.y > 0.0f) || !zoom.is_finite()) {
        Log::warn("GFX ", "camera ", name(), ": zoom ", zoom.x, ",", zoom.y, " refused");
        return;
    }
    _zoom = zoom;
}

void Camera2D::set_limits(int left, int top, int right, int bottom) {
    if (right < left || bottom < top) {
        Log::warn("GFX ", "camera ", name(), ": limits ", left, ",", top, " to ", right, ",", bottom, " refused");
        return;
    }
    _limit_left = left;
    _limit_top = top;
    _limit_right = right;
    _limit_bottom = bottom;
}

void Camera2D::set_viewport_size(Vector2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !size.is_finite()) return;
    _viewport = size;
}

namespace {
// Presentation-only counter: which camera was made current last.
std::uint64_t g_current_stamps = 0;
}  // namespace

// Incrementing first keeps 0 free to mean "never made current".
void Camera2D::make_current() { _current_stamp = ++g_current_stamps; }

bool Camera2D::is_current() const { return tree() && current(tree()) == this; }

Camera2D* Camera2D::current(SceneTree* tree) {
    if (!tree) return nullptr;
    Camera2D* first = nullptr;
    Camera2D* latest = nullptr;
    for (Node* n : tree->nodes_in_group(GROUP)) {
        auto* c = dynamic_cast<Camera2D*>(n);
        // Disabled cameras are skipped but keep their stamp, so enabling one again can make it
        // current once more.
        if (!c || !c->_enabled) continue;
        if (!first) first = c;
        if (c->_current_stamp != 0 && (!latest || c->_current_stamp > latest->_current_stamp)) latest = c;
    }
    return latest ? latest : first;
}

namespace {

// Centre on one axis: clamp so the half-extent stays inside [lo, hi], or the
// middle of the limits when the view is wider than they are.
float clamp_axis(float center, float half, float lo, float hi) {
    // With limits 0 to 1000 and half 640, 1000 <= 1280 gives 500. With half 320, a centre of 100
    // moves to 320.
    if (hi - lo <= 2.0f * half) return (lo + hi) * 0.5f;
    if (center - half < lo) return lo + half;
    if (center + half > hi) return hi - half;
    return center;
}

}  // namespace

Vector2 Camera2D::screen_center() const {
    const Vector2 wanted = global_position() + _offset;
    const Vector2 half = _viewport / _zoom * 0.5f;
    return {clamp_axis(wanted.x, half.x, static_cast<float>(_limit_left), static_cast<float>(_limit_right)),
            clamp_axis(wanted.y, half.y, static_cast<float>(_limit_top), static_cast<float>(_limit_bottom))};
}

Rect2 Camera2D::visible_rect() const {
    const Vector2 size = _viewport / _zoom;
    return {screen_center() - size * 0.5f, size};
}

Transform2D Camera2D::view_transform() const {
    const Vector2 c = screen_center();
    // At zoom 2, viewport width 1280 and centre 320 the x origin is 640 - 640 = 0, so world 320
    // lands on pixel 640.
    return {{_zoom.x, 0.0f}, {0.0f, _zoom.y}, _viewport * 0.5f - c * _zoom};
}

}  // namespace qel
