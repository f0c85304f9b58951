/*
 * Builds triangle lists for lines, polygons and discs, appending them to the vertex vector handed
 * to the constructor. Lines and discs pass through quad() and triangle(), while polygon() first
 * asks triangulate() for indices and then appends the corners itself. Nothing here clears the
 * vector, so successive shapes pile up in one list that can be drawn in a single call. Positions
 * and widths must already be in target pixels, because the feather and the segment counts are
 * measured in them.
 */
#include "platform/gfx/gl/CanvasTessellator.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

CanvasVertex vert(Vector2 p, Color c, Vector2 uv = {}) { return {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a}; }

// No colours means white, one colour serves every point, and an index past the end takes the last
// colour: with 3 colours, point 5 gets colours[2].
Color color_at(const std::vector<Color>& colors, size_t i) {
    if (colors.empty()) return Color::white();
    return colors.size() == 1 ? colors[0] : colors[std::min(i, colors.size() - 1)];
}

// Shoelace sum, with j trailing one corner behind i. The square (0,0), (1,0), (1,1), (0,1) gives
// +1, so positive means clockwise on screen, where y points down. The products are summed in
// double to lose less precision at large coordinates.
float signed_area(const std::vector<Vector2>& p) {
    double a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        a += static_cast<double>(p[j].x) * p[i].y - static_cast<double>(p[i].x) * p[j].y;
    return static_cast<float>(a * 0.5);
}

// Accepts either winding. A point on an edge counts as inside, since its zero cross product is
// neither negative nor positive; an ear with a corner on its border is therefore refused.
bool inside_triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    const float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

void CanvasTessellator::triangle(const CanvasVertex& a, const CanvasVertex& b, const CanvasVertex& c) {
    _out.push_back(a);
    _out.push_back(b);
    _out.push_back(c);
}

// Both triangles share the diagonal q[0]-q[2], so the corners must go round the outline; a crossed
// order would fold the quad.
void CanvasTessellator::quad(const CanvasVertex q[4]) {
    triangle(q[0], q[1], q[2]);
    triangle(q[0], q[2], q[3]);
}

void CanvasTessellator::segment(Vector2 a, Vector2 b, Color ca, Color cb, float width_px, bool antialiased) {
    const Vector2 d = b - a;
    const float len = d.length();
    // Written as a negated test so that a NaN length is refused too. A zero length would divide by
    // zero when the normal is made.
    if (!(len > 0.0f) || !std::isfinite(width_px)) return;
    // A width of 0.25 becomes one pixel wide at a quarter of the alpha. Zero or negative widths
    // end up fully transparent.
    if (width_px < 1.0f) {
        const float fade = std::max(width_px, 0.0f);
        ca.a *= fade;
        cb.a *= fade;
        width_px = 1.0f;
    }
    // Unit normal, then half the width along it. From (0,0) to (10,0) at width 4, n is (0,1) and h
    // is (0,2), so the core covers y from -2 to 2.
    const Vector2 n = Vector2{-d.y, d.x} / len;
    const Vector2 h = n * (width_px * 0.5f);
    const CanvasVertex core[4] = {vert(a + h, ca), vert(b + h, cb), vert(b - h, cb), vert(a - h, ca)};
    quad(core);
    if (!antialiased) return;
    // The ramps lie outside the core along its two long sides, from 2 to 3 pixels off the axis in
    // the example of width 4. The ends get no ramp.
    const Vector2 f = n * FEATHER;
    // Just the alpha drops to zero; keeping the colour channels stops the ramp from shifting
    // towards another colour.
    const Color ta = ca.with_alpha(0), tb = cb.with_alpha(0);
    const CanvasVertex top[4] = {vert(a + h + f, ta), vert(b + h + f, tb), vert(b + h, cb), vert(a + h, ca)};
    const CanvasVertex bottom[4] = {vert(a - h, ca), vert(b - h, cb), vert(b - h - f, tb), vert(a - h - f, ta)};
    quad(top);
    quad(bottom);
}

void CanvasTessellator::polyline(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                                 float width_px, bool antialiased, bool closed) {
    if (points.size() < 2) return;
    const size_t n = points.size();
    // A closed line has one more segment, from the last point back to the first: 4 points give 4
    // segments closed and 3 open. The modulo below makes that wrap.
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const size_t j = (i + 1) % n;
        segment(points[i], points[j], color_at(colors, i), color_at(colors, j), width_px, antialiased);
        // Round the joint of wide lines with a small disc so corners have no notch.
        if (width_px > 2.0f && (closed || j < n - 1))
            filled_circle(points[j], width_px * 0.5f, color_at(colors, j), false);
    }
}

// Works on a cleaned copy of the outline: pts holds the kept points and idx maps each back to its
// place in the input. Results gather in found and are appended at the very end, so a false return
// leaves indices as it was.
bool CanvasTessellator::triangulate(const std::vector<Vector2>& in, std::vector<int>& indices) {
    std::vector<int> idx;
    for (size_t i = 0; i < in.size(); ++i) {
        if (!idx.empty() && in[idx.back()] == in[i]) continue;
        idx.push_back(static_cast<int>(i));
    }
    // An outline that repeats its first point at the end would otherwise carry a zero-length edge.
    if (idx.size() > 1 && in[idx.front()] == in[idx.back()]) idx.pop_back();
    if (idx.size() < 3) return false;
    std::vector<Vector2> pts;
    for (int i : idx) pts.push_back(in[i]);
    const float area = signed_area(pts);
    if (area == 0.0f) return false;
    // Multiplying by orient makes convex corners turn positive for both windings, so the ear test
    // needs one sign.
    const float orient = area > 0 ? 1.0f : -1.0f;

    std::vector<int> ring(idx.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<int> found;
    // Each pass removes a corner or returns, so this bound is far above what a ring needs; it is a
    // backstop against looping.
    size_t guard = ring.size() * ring.size() + 8;
    while (ring.size() > 3 && guard-- > 0) {
        bool clipped = false;
        for (size_t k = 0; k < ring.size(); ++k) {
            const int ia = ring[(k + ring.size() - 1) % ring.size()], ib = ring[k], ic = ring[(k + 1) % ring.size()];
            const Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
            const float turn = (b - a).cross(c - b) * orient;
            if (turn <= 0) continue;  // reflex or flat corner
            bool empty = true;
            for (int other : ring) {
                if (other == ia || other == ib || other == ic) continue;
                // A corner lying exactly on one of the ear's own corners does not block it, which
                // lets outlines that touch themselves at a point be cut.
                if (pts[other] == a || pts[other] == b || pts[other] == c) continue;
                if (inside_triangle(pts[other], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            found.insert(found.end(), {idx[ia], idx[ib], idx[ic]});
            // The erase shifts the later corners, so the scan stops here and starts again from the
            // first corner of the smaller ring.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        if (!clipped) {
            // Only flat corners left (collinear points): drop one and go on.
            bool dropped = false;
            for (size_t k = 0; k < ring.size() && !dropped; ++k) {
                const Vector2 a = pts[ring[(k + ring.size() - 1) % ring.size()]], b = pts[ring[k]],
                              c = pts[ring[(k + 1) % ring.size()]];
                if ((b - a).cross(c - b) == 0) {
                    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
                    dropped = true;
                }
            }
            if (!dropped) return false;  // self-crossing
        }
    }
    if (ring.size() == 3) {
        const Vector2 a = pts[ring[0]], b = pts[ring[1]], c = pts[ring[2]];
        // The last three corners form the final triangle unless they are collinear. A square
        // yields one clipped ear plus this one, two triangles in all.
        if ((b - a).cross(c - b) != 0) found.insert(found.end(), {idx[ring[0]], idx[ring[1]], idx[ring[2]]});
    }
    if (found.empty()) return false;
    indices.insert(indices.end(), found.begin(), found.end());
    return true;
}

// Triangulation comes before any output, so a failure appends nothing. The indices refer to the
// caller's points, so colours and uvs still match when duplicates were skipped. A non-empty uvs is
// indexed without clamping and needs an entry per point.
bool CanvasTessellator::polygon(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                                const std::vector<Vector2>& uvs) {
    std::vector<int> tri;
    if (!triangulate(points, tri)) return false;
    for (int i : tri) _out.push_back(vert(points[i], color_at(colors, i), uvs.empty() ? Vector2{} : uvs[i]));
    return true;
}

int CanvasTessellator::circle_segments(float radius_px) {
    if (!(radius_px > 0)) return 0;
    // Radius 10 gives ceil(7.5) + 8 = 16 segments, radius 100 gives 83, and radius 400 would give
    // 308 but is held at 256.
    const int n = static_cast<int>(std::ceil(radius_px * 0.75f)) + 8;
    return std::clamp(n, 8, MAX_CIRCLE_SEGMENTS);
}

void CanvasTessellator::filled_circle(Vector2 center, float radius_px, Color color, bool antialiased) {
    const int n = circle_segments(radius_px);
    if (n == 0) return;
    const float step = 6.28318530718f / static_cast<float>(n);
    const Color clear = color.with_alpha(0);
    for (int i = 0; i < n; ++i) {
        // Both angles come from the same product of index and step, so one slice's end matches the
        // next slice's start exactly and no crack opens between them.
        const Vector2 d0{std::cos(i * step), std::sin(i * step)}, d1{std::cos((i + 1) * step), std::sin((i + 1) * step)};
        triangle(vert(center, color), vert(center + d0 * radius_px, color), vert(center + d1 * radius_px, color));
        // The ramp sits outside radius_px. It adds a quad to each slice: radius 10 takes 16 x 3 =
        // 48 vertices plain and 16 x 9 = 144 with the ramp.
        if (antialiased) {
            const CanvasVertex ring[4] = {vert(center + d0 * radius_px, color), vert(center + d1 * radius_px, color),
                                          vert(center + d1 * (radius_px + FEATHER), clear),
                                          vert(center + d0 * (radius_px + FEATHER), clear)};
            quad(ring);
        }
    }
}

}  // namespace qel
