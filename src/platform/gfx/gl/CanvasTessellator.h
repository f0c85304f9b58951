#pragma once
// Turns drawing primitives into triangles in target pixels. Pure geometry,
// no GL, so it is tested on its own.
//
// Widths are in pixels here; a width under one pixel is drawn one pixel wide
// with its alpha scaled down, so hairlines fade out instead of flickering.
// Antialiased edges get a one-pixel ramp to transparent.

#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Vector2.h"
#include "platform/gfx/gl/CanvasVertex.h"

namespace qel {

class CanvasTessellator {
public:
    static constexpr float FEATHER = 1.0f;
    static constexpr int MAX_CIRCLE_SEGMENTS = 256;

    explicit CanvasTessellator(std::vector<CanvasVertex>& out) : _out(out) {}

    void triangle(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c);
    // Corners in order round the quad (top-left, top-right, bottom-right, bottom-left).
    void quad(const CanvasVertex q[4]);

    // Connected segments; `colors` has one colour or one per point.
    void polyline(const std::vector<Vector2>& points, const std::vector<Color>& colors, float width_px,
                  bool antialiased, bool closed = false);
    void segment(Vector2 a, Vector2 b, Color ca, Color cb, float width_px, bool antialiased);

    // A simple polygon (either winding, concave allowed); false when it has
    // no triangulation (self-crossing, fewer than three distinct points).
    // `uvs` empty or one per point; colours one or one per point.
    bool polygon(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                 const std::vector<Vector2>& uvs);
    void filled_circle(Vector2 center, float radius_px, Color color, bool antialiased);

    // Segments enough for a smooth circle of this radius on screen.
    static int circle_segments(float radius_px);
    // Ear clipping. Appends index triples; false when no triangulation.
    static bool triangulate(const std::vector<Vector2>& points, std::vector<int>& indices);

private:
    std::vector<CanvasVertex>& _out;
};

}  // namespace qel
