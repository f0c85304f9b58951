#pragma once
// The view onto the world canvas: the camera's position (plus offset) is
// shown at the centre of the viewport, magnified by zoom (2 shows things
// twice as big). Limits keep the view inside a world rectangle; when the
// view is wider than the limits it is centred on them.
//
// The current camera of a tree is the one made current last, else the first
// enabled camera in tree order. Input code converts the pointer to world
// space through it.

#include <cstdint>

#include "platform/gfx/Node2D.h"
#include "platform/gfx/Rect2.h"

namespace qel {

class SceneTree;

class Camera2D : public Node2D {
public:
    static constexpr int NO_LIMIT = 10000000;
    static constexpr const char* GROUP = "_cameras";

    explicit Camera2D(std::string name = "Camera2D");

    // Refused unless both components are positive and finite.
    void set_zoom(Vector2 zoom);
    Vector2 zoom() const { return _zoom; }
    void set_offset(Vector2 offset) { _offset = offset; }
    Vector2 offset() const { return _offset; }
    void set_limits(int left, int top, int right, int bottom);
    int limit_left() const { return _limit_left; }
    int limit_top() const { return _limit_top; }
    int limit_right() const { return _limit_right; }
    int limit_bottom() const { return _limit_bottom; }
    void set_enabled(bool on) { _enabled = on; }
    bool is_enabled() const { return _enabled; }

    // The size of the screen area the camera fills, in screen pixels; the
    // window backend (or the frame builder) keeps it up to date.
    void set_viewport_size(Vector2 size);
    Vector2 viewport_size() const { return _viewport; }

    void make_current();
    bool is_current() const;
    // The current camera of a tree, or null.
    static Camera2D* current(SceneTree* tree);

    // The world point at the viewport's centre, after offset and limits.
    Vector2 screen_center() const;
    // World rectangle that the viewport shows.
    Rect2 visible_rect() const;
    // World to screen pixels.
    Transform2D view_transform() const;
    Vector2 world_to_screen(Vector2 world) const { return view_transform().xform(world); }
    Vector2 screen_to_world(Vector2 screen) const { return view_transform().affine_inverse().xform(screen); }

private:
    Vector2 _zoom{1.0f, 1.0f};
    Vector2 _offset;
    Vector2 _viewport{1280.0f, 720.0f};
    int _limit_left = -NO_LIMIT, _limit_top = -NO_LIMIT, _limit_right = NO_LIMIT, _limit_bottom = NO_LIMIT;
    bool _enabled = true;
    // When make_current was last called (0: never); the highest stamp wins.
    std::uint64_t _current_stamp = 0;
};

}  // namespace qel
