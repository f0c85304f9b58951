#pragma once
// A separate canvas drawn in screen space, in the order of its layer number
// (the world canvas is layer 0; interface layers sit above it). Items under
// a layer ignore the camera unless the layer follows the viewport (a
// parallax background does).

#include "platform/gfx/Transform2D.h"
#include "platform/gfx/Vector2.h"
#include "platform/scene/Node.h"

namespace qel {

class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer = 1, std::string name = "CanvasLayer") : Node(std::move(name)), _layer(layer) {}

    void set_layer(int layer) { _layer = layer; }
    int layer() const { return _layer; }
    void set_visible(bool v) { _visible = v; }
    bool is_visible() const { return _visible; }
    void set_offset(Vector2 offset) { _offset = offset; }
    Vector2 offset() const { return _offset; }
    void set_rotation(float radians) { _rotation = radians; }
    float rotation() const { return _rotation; }
    void set_scale(Vector2 scale) { _scale = scale; }
    Vector2 scale() const { return _scale; }
    void set_follow_viewport(bool on) { _follow_viewport = on; }
    bool follows_viewport() const { return _follow_viewport; }

    Transform2D transform() const { return Transform2D::from_parts(_offset, _rotation, _scale); }

private:
    int _layer;
    Vector2 _offset;
    float _rotation = 0.0f;
    Vector2 _scale{1.0f, 1.0f};
    bool _visible = true;
    bool _follow_viewport = false;
};

}  // namespace qel
