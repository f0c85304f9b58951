#pragma once
// How the window's pixels map to the logical units the interface is laid out
// in. DISABLED: one logical unit is `factor` pixels. CANVAS_ITEMS: the base
// size is scaled to fit the window; KEEP shows exactly the base size with bars
// on the longer axis, EXPAND widens the logical size on that axis instead.

#include "platform/gfx/Transform2D.h"
#include "platform/gfx/Vector2.h"

namespace qel {

enum class StretchMode { DISABLED = 0, CANVAS_ITEMS = 1 };
enum class StretchAspect { KEEP = 0, EXPAND = 1 };

struct ContentScale {
    StretchMode mode = StretchMode::DISABLED;
    StretchAspect aspect = StretchAspect::EXPAND;
    Vector2 base_size{1280.0f, 720.0f};
    float factor = 1.0f;

    // window pixel = logical × scale + offset
    struct Mapping {
        Vector2 logical_size;
        float scale = 1.0f;
        Vector2 offset;

        Vector2 to_logical(Vector2 window) const { return (window - offset) / scale; }
        Vector2 to_window(Vector2 logical) const { return logical * scale + offset; }
        // Logical drawing to window pixels, for the backend.
        Transform2D transform() const { return {{scale, 0.0f}, {0.0f, scale}, offset}; }
    };

    // A window without area, or a base or factor that is not positive, maps
    // one to one.
    Mapping map(Vector2 window_pixels) const;
};

}  // namespace qel
