#pragma once
// One frame's drawing as a backend consumes it: every visible item with its
// recorded commands, in drawing order (layer, then z, then tree order), with
// the transform from item space to screen pixels and its tint.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/Transform2D.h"
#include "platform/gfx/Vector2.h"

namespace qel {

class CanvasItem;

struct CanvasDrawItem {
    const CanvasItem* item = nullptr;
    const CanvasCommandList* commands = nullptr;
    int layer = 0;
    int z = 0;
    std::int64_t order = 0;  // tree order
    Transform2D transform;   // item space to screen pixels
    Color modulate;          // inherited modulate times self modulate
    BlendMode blend = BlendMode::MIX;
    const std::optional<ShaderMaterial>* material = nullptr;
};

struct CanvasFrame {
    Vector2 viewport_size;
    Transform2D world_view;  // world canvas to screen (the current camera)
    std::vector<CanvasDrawItem> items;
};

}  // namespace qel
