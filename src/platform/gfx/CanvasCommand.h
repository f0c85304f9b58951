#pragma once
// The commands a canvas item records. Coordinates are in the item's own
// space (before its transform). A width below 0 asks for a thin, one-pixel
// primitive whatever the zoom; 0 or more is a width in item units.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Rect2.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/Transform2D.h"
#include "platform/gfx/Vector2.h"

namespace qel {

enum class BlendMode { MIX = 0, ADD = 1 };
enum class TextureFilter { NEAREST = 0, LINEAR = 1 };
enum class TextAlign { LEFT = 0, CENTER = 1, RIGHT = 2 };

namespace canvas {

struct Line {
    Vector2 from, to;
    Color color;
    float width = -1.0f;
    bool antialiased = false;
};

// Connected segments; one colour, or one colour per point.
struct Polyline {
    std::vector<Vector2> points;
    std::vector<Color> colors;
    float width = -1.0f;
    bool antialiased = false;
};

// Separate segments: points taken in pairs.
struct Multiline {
    std::vector<Vector2> points;
    std::vector<Color> colors;  // one, or one per segment
    float width = -1.0f;
    bool antialiased = false;
};

// Angles in radians, clockwise on screen (y grows downward); point_count
// points are spread evenly from start to end, both included.
struct Arc {
    Vector2 center;
    float radius = 0.0f;
    float start_angle = 0.0f;
    float end_angle = 0.0f;
    int point_count = 0;
    Color color;
    float width = -1.0f;
    bool antialiased = false;
};

struct Circle {
    Vector2 center;
    float radius = 0.0f;
    Color color;
    bool filled = true;
    float width = -1.0f;  // outline only
    bool antialiased = false;
};

struct RectShape {
    Rect2 rect;
    Color color;
    bool filled = true;
    float width = -1.0f;  // outline only
    bool antialiased = false;
};

// A filled polygon; one colour or one per point, optional texture with one
// uv (in texture pixels) per point.
struct Polygon {
    std::vector<Vector2> points;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    TextureHandle texture;
};

struct TextureRect {
    TextureHandle texture;
    Rect2 rect;                    // where, in item space
    std::optional<Rect2> source;   // texture pixels; whole texture when absent
    Color modulate;
    bool flip_h = false;
    bool flip_v = false;
    float rotation = 0.0f;         // radians, about the rect's centre
    TextureFilter filter = TextureFilter::LINEAR;
    bool tile = false;             // repeat the source instead of stretching
};

// A box drawn from nine parts of a source region: corners kept at their
// size, edges and centre stretched.
struct NineSlice {
    TextureHandle texture;
    Rect2 rect;
    Rect2 source;
    float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
    bool draw_center = true;
    Color modulate;
    TextureFilter filter = TextureFilter::LINEAR;
};

struct Text {
    FontHandle font;
    Vector2 position;  // left end of the baseline
    std::string text;
    int size = 16;
    Color color;
    int outline_size = 0;
    Color outline_color = Color::black();
    Vector2 shadow_offset;
    Color shadow_color = Color::transparent();
    TextAlign align = TextAlign::LEFT;
    float max_width = -1.0f;  // alignment box width; -1 none
};

// State commands: they apply to the commands after them in the same list.
struct SetBlend {
    BlendMode mode = BlendMode::MIX;
};
struct SetMaterial {
    std::optional<ShaderMaterial> material;  // absent: back to none
};
struct SetClip {
    std::optional<Rect2> rect;  // absent: no clipping
};
struct SetTransform {
    Transform2D transform;  // applied before the item's own
};

}  // namespace canvas

using CanvasCommand = std::variant<canvas::Line, canvas::Polyline, canvas::Multiline, canvas::Arc, canvas::Circle,
                                   canvas::RectShape, canvas::Polygon, canvas::TextureRect, canvas::NineSlice,
                                   canvas::Text, canvas::SetBlend, canvas::SetMaterial, canvas::SetClip,
                                   canvas::SetTransform>;

}  // namespace qel
