#pragma once
// A canvas item with a position, rotation and scale relative to its parent
// item. Game objects (units, projectiles, effect fields) are Node2Ds placed
// in world pixels.

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/Vector2.h"

namespace qel {

class Node2D : public CanvasItem {
public:
    explicit Node2D(std::string name = "Node2D") : CanvasItem(std::move(name)) {}

    void set_position(Vector2 p) { _position = p; }
    Vector2 position() const { return _position; }
    void translate(Vector2 by) { _position += by; }
    // Radians, clockwise on screen.
    void set_rotation(float radians) { _rotation = radians; }
    float rotation() const { return _rotation; }
    void set_scale(Vector2 s) { _scale = s; }
    Vector2 scale() const { return _scale; }

    Transform2D local_transform() const override { return Transform2D::from_parts(_position, _rotation, _scale); }

    Vector2 global_position() const { return global_transform().origin; }
    // Places the node so that its canvas position is `p`, whatever its
    // parents' transforms.
    void set_global_position(Vector2 p);
    Vector2 to_global(Vector2 local) const { return global_transform().xform(local); }
    Vector2 to_local(Vector2 global) const { return global_transform().affine_inverse().xform(global); }

private:
    Vector2 _position;
    float _rotation = 0.0f;
    Vector2 _scale{1.0f, 1.0f};
};

}  // namespace qel
