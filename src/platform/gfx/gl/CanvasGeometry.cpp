/*
 * Turns canvas commands into coloured, textured vertices in pixel space. add stores the transform,
 * the modulate colour and an average scale in members, then hands the command to the builder for
 * its type. The builders map points through the transform and pass them to a CanvasTessellator,
 * which writes into a vertex list obtained from the sink for a given texture, filter and tiling.
 * The helpers read the members that add sets, so they are meaningful only during a call to it.
 */
#include "platform/gfx/gl/CanvasGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/gl/CanvasTessellator.h"
#include "platform/gfx/text/FontLibrary.h"

namespace qel {

namespace {

constexpr float TAU = 6.28318530718f;

CanvasVertex vtx(Vector2 p, Vector2 uv, Color c) { return {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a}; }

}  // namespace

bool CanvasGeometry::add(const CanvasCommand& command, const Transform2D& transform, Color modulate) {
    _xf = transform;
    _modulate = modulate;
    // The square root of the area factor serves as one scale for widths and radii: scaling by (2,
    // 8) gives 4. The absolute value keeps a mirroring transform, whose determinant is negative,
    // from producing NaN.
    _scale = std::sqrt(std::fabs(transform.determinant()));
    return std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            // Resolved at compile time for each command type, so each branch only has to compile
            // for its own type.
            if constexpr (std::is_same_v<T, canvas::Line>) {
                _line(c);
            } else if constexpr (std::is_same_v<T, canvas::Polyline>) {
                _polyline(c);
            } else if constexpr (std::is_same_v<T, canvas::Multiline>) {
                _multiline(c);
            } else if constexpr (std::is_same_v<T, canvas::Arc>) {
                _arc(c);
            } else if constexpr (std::is_same_v<T, canvas::Circle>) {
                _circle(c);
            } else if constexpr (std::is_same_v<T, canvas::RectShape>) {
                _rect(c);
            } else if constexpr (std::is_same_v<T, canvas::Polygon>) {
                _polygon(c);
            } else if constexpr (std::is_same_v<T, canvas::TextureRect>) {
                _texture_rect(c);
            } else if constexpr (std::is_same_v<T, canvas::NineSlice>) {
                _nine_slice(c);
            } else if constexpr (std::is_same_v<T, canvas::Text>) {
                _text(c);
            } else {
                // Command types without a builder add no vertices, and the result tells the caller
                // so.
                return false;
            }
            return true;
        },
        command);
}

// A negative width means one pixel at any zoom. Others scale with the drawing: width 3 at scale 2
// becomes 6 pixels.
float CanvasGeometry::_width_px(float width) const { return width < 0 ? 1.0f : width * _scale; }

std::vector<Vector2> CanvasGeometry::_to_pixels(const std::vector<Vector2>& points) const {
    std::vector<Vector2> out;
    out.reserve(points.size());
    for (Vector2 p : points) out.push_back(_xf.xform(p));
    return out;
}

std::vector<Vector2> CanvasGeometry::_circle_points(Vector2 center, float radius) const {
    // The segment count follows the radius on screen, not the local one, so a zoomed-in circle is
    // divided by its visible size.
    const int n = CanvasTessellator::circle_segments(radius * _scale);
    std::vector<Vector2> pts;
    pts.reserve(static_cast<size_t>(n));
    // The last point stops one step short of the first; the callers draw the points as a closed
    // outline or a polygon. Each point is transformed after it is placed on the circle, so a
    // stretching transform yields an ellipse.
    for (int i = 0; i < n; ++i) {
        const float a = TAU * static_cast<float>(i) / static_cast<float>(n);
        pts.push_back(_xf.xform(center + Vector2{std::cos(a), std::sin(a)} * radius));
    }
    return pts;
}

Rect2 CanvasGeometry::_uv(TextureHandle texture, Rect2 px) {
    const Vector2 size = _sink.texture_size(texture);
    // The floor of 1 prevents a division by zero when the texture size is reported as zero. In a
    // 64 x 64 texture, the pixel rectangle (32, 0, 16, 16) becomes (0.5, 0, 0.25, 0.25).
    const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    return {px.position.x / w, px.position.y / h, px.size.x / w, px.size.y / h};
}

void CanvasGeometry::_quad(std::vector<CanvasVertex>& out, Rect2 dst, Rect2 uv, Color color, float rotation,
                           bool flip_h, bool flip_v) const {
    // Corners run around the rectangle from its position: along x, then y, then back. The uvs
    // below must keep the same order, or the picture would twist.
    Vector2 corners[4] = {dst.position, {dst.end().x, dst.position.y}, dst.end(), {dst.position.x, dst.end().y}};
    // The turn is about the rectangle's centre in local space, before the transform is applied.
    if (rotation != 0.0f) {
        const Vector2 c = dst.center();
        const float cs = std::cos(rotation), sn = std::sin(rotation);
        for (Vector2& p : corners) {
            const Vector2 d = p - c;
            p = c + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
        }
    }
    float u0 = uv.position.x, v0 = uv.position.y, u1 = uv.end().x, v1 = uv.end().y;
    // Flipping swaps texture coordinates and leaves the corners alone, so the mirrored picture
    // covers the same place.
    if (flip_h) std::swap(u0, u1);
    if (flip_v) std::swap(v0, v1);
    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    CanvasVertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = vtx(_xf.xform(corners[i]), uvs[i], color);
    CanvasTessellator(out).quad(q);
}

void CanvasGeometry::_line(const canvas::Line& c) {
    const Color col = _tint(c.color);
    // The end points are already in pixels, so the width has to be converted to pixels as well.
    CanvasTessellator(_plain()).segment(_xf.xform(c.from), _xf.xform(c.to), col, col, _width_px(c.width),
                                        c.antialiased);
}

void CanvasGeometry::_polyline(const canvas::Polyline& c) {
    std::vector<Color> colors;
    for (Color col : c.colors) colors.push_back(_tint(col));
    CanvasTessellator(_plain()).polyline(_to_pixels(c.points), colors, _width_px(c.width), c.antialiased);
}

void CanvasGeometry::_multiline(const canvas::Multiline& c) {
    const auto pts = _to_pixels(c.points);
    CanvasTessellator t(_plain());
    // Points are taken in pairs, each a separate segment; an odd point at the end is ignored.
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        // Segment number i / 2 picks the colour, and the last colour repeats when there are too
        // few: three segments with two colours use the first, the second and the second again.
        const Color col = _tint(c.colors.size() == 1 ? c.colors[0] : c.colors[std::min(i / 2, c.colors.size() - 1)]);
        t.segment(pts[i], pts[i + 1], col, col, _width_px(c.width), c.antialiased);
    }
}

void CanvasGeometry::_arc(const canvas::Arc& c) {
    std::vector<Vector2> pts;
    // At least two points, so that n - 1 below is never zero. Dividing by n - 1 includes both
    // ends: 5 points from 0 to pi lie pi / 4 apart.
    const int n = std::max(c.point_count, 2);
    for (int i = 0; i < n; ++i) {
        const float a = c.start_angle + (c.end_angle - c.start_angle) * static_cast<float>(i) / static_cast<float>(n - 1);
        pts.push_back(_xf.xform(c.center + Vector2{std::cos(a), std::sin(a)} * c.radius));
    }
    CanvasTessellator(_plain()).polyline(pts, {_tint(c.color)}, _width_px(c.width), c.antialiased);
}

void CanvasGeometry::_circle(const canvas::Circle& c) {
    const Color col = _tint(c.color);
    CanvasTessellator t(_plain());
    if (!c.filled) {
        // The final argument closes the outline by joining the last point to the first.
        t.polyline(_circle_points(c.center, c.radius), {col}, _width_px(c.width), c.antialiased, true);
        return;
    }
    // Under a stretching transform the disc is an ellipse: a polygon then.
    const float sx = _xf.x.length(), sy = _xf.y.length();
    // The tolerance is relative to the x axis: lengths 2 and 2.001 pass as equal, 2 and 2.01 do
    // not. A zero x axis fails the test and takes the polygon path.
    if (std::fabs(sx - sy) < 1e-3f * sx)
        t.filled_circle(_xf.xform(c.center), c.radius * _scale, col, c.antialiased);
    else
        t.polygon(_circle_points(c.center, c.radius), {col}, {});
}

void CanvasGeometry::_rect(const canvas::RectShape& c) {
    const Color col = _tint(c.color);
    const Vector2 p0 = c.rect.position, p1 = c.rect.end();
    // Each corner is transformed on its own, so a rotated or sheared rectangle keeps its true
    // shape.
    const std::vector<Vector2> pts = {_xf.xform(p0), _xf.xform({p1.x, p0.y}), _xf.xform(p1), _xf.xform({p0.x, p1.y})};
    CanvasTessellator t(_plain());
    if (!c.filled) {
        t.polyline(pts, {col}, _width_px(c.width), c.antialiased, true);
        return;
    }
    CanvasVertex q[4];
    for (int i = 0; i < 4; ++i) q[i] = vtx(pts[i], {}, col);
    t.quad(q);
}

void CanvasGeometry::_polygon(const canvas::Polygon& c) {
    std::vector<Vector2> uvs;
    // With a texture, the uvs are given in its pixels and are normalised here; the zero-sized
    // rectangle only lets _uv do the work for a single point.
    if (c.texture.valid())
        for (Vector2 uv : c.uvs) uvs.push_back(_uv(c.texture, Rect2{uv, {}}).position);
    else uvs = c.uvs;  // the plain white samples the same anywhere; a shader may read UV
    std::vector<Color> colors;
    for (Color col : c.colors) colors.push_back(_tint(col));
    CanvasTessellator(_sink.vertices(c.texture, true, false)).polygon(_to_pixels(c.points), colors, uvs);
}

void CanvasGeometry::_texture_rect(const canvas::TextureRect& c) {
    const Vector2 size = _sink.texture_size(c.texture);
    // Without a usable size the uvs would mean nothing, so nothing is drawn.
    if (!(size.x > 0) || !(size.y > 0)) return;
    const Rect2 src = c.source ? *c.source : Rect2{{}, size};
    Rect2 uv = _uv(c.texture, src);
    // Tiling widens the uv range past the source so that the texture repeats at its own size: a
    // whole 16-pixel texture across a 64-pixel rectangle gets a uv width of 64 / 16 = 4. Without
    // tiling the source is stretched over the rectangle.
    if (c.tile && src.size.x > 0 && src.size.y > 0)
        uv.size = Vector2{uv.size.x * c.rect.size.x / src.size.x, uv.size.y * c.rect.size.y / src.size.y};
    _quad(_sink.vertices(c.texture, c.filter == TextureFilter::LINEAR, c.tile), c.rect, uv, _tint(c.modulate),
          c.rotation, c.flip_h, c.flip_v);
}

void CanvasGeometry::_nine_slice(const canvas::NineSlice& c) {
    const Vector2 size = _sink.texture_size(c.texture);
    if (!(size.x > 0) || !(size.y > 0)) return;
    auto& out = _sink.vertices(c.texture, c.filter == TextureFilter::LINEAR, false);
    const Color col = _tint(c.modulate);
    // Margins shrink evenly when the box is smaller than its corners.
    const float l = c.margin_left, r = c.margin_right, t = c.margin_top, b = c.margin_bottom;
    // Margins of 20 and 20 in a box 30 wide give 30 / 40 = 0.75, so each corner is drawn 15 wide
    // and the middle column vanishes. The source margins below stay unshrunk, so the corners are
    // scaled down, not cut.
    const float kx = l + r > c.rect.size.x && l + r > 0 ? c.rect.size.x / (l + r) : 1.0f;
    const float ky = t + b > c.rect.size.y && t + b > 0 ? c.rect.size.y / (t + b) : 1.0f;
    // Four edges on each axis bound three columns and three rows; the d arrays hold destination
    // edges and the s arrays the matching source edges in texture pixels.
    const float dx[4] = {c.rect.position.x, c.rect.position.x + l * kx, c.rect.end().x - r * kx, c.rect.end().x};
    const float dy[4] = {c.rect.position.y, c.rect.position.y + t * ky, c.rect.end().y - b * ky, c.rect.end().y};
    const float sx[4] = {c.source.position.x, c.source.position.x + l, c.source.end().x - r, c.source.end().x};
    const float sy[4] = {c.source.position.y, c.source.position.y + t, c.source.end().y - b, c.source.end().y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !c.draw_center) continue;
            const Rect2 d{dx[column], dy[row], dx[column + 1] - dx[column], dy[row + 1] - dy[row]};
            // Skips pieces without area, such as the middle ones when the margins fill the box.
            if (!(d.size.x > 0) || !(d.size.y > 0)) continue;
            const Rect2 s{sx[column], sy[row], sx[column + 1] - sx[column], sy[row + 1] - sy[row]};
            _quad(out, d, _uv(c.texture, s), col);
        }
}

void CanvasGeometry::_text(const canvas::Text& c) {
    std::vector<GlyphQuad> quads;
    // Each pass lays the text out again because the outline size is an input to the layout. The
    // shadow pass uses the outline size too, so the shadow is that of the outlined text.
    auto pass = [&](int outline, Color color, Vector2 offset) {
        quads.clear();
        _fonts.layout_quads(c.font, c.size, c.text, c.align, c.max_width, outline, quads);
        for (const GlyphQuad& g : quads) {
            // Glyph rectangles come relative to the text's position, so the position and the
            // pass's offset are added here.
            Rect2 dst = g.dest;
            dst.position += c.position + offset;
            // The vertex list is requested per glyph because each quad names its own texture.
            _quad(_sink.vertices(g.texture, true, false), dst, _uv(g.texture, g.source), _tint(color));
        }
    };
    // Back to front: shadow, outline, the text itself.
    if (c.shadow_color.a > 0 && (c.shadow_offset.x != 0 || c.shadow_offset.y != 0))
        pass(c.outline_size, c.shadow_color, c.shadow_offset);
    if (c.outline_size > 0 && c.outline_color.a > 0) pass(c.outline_size, c.outline_color, {});
    // The text goes last with no outline, so it lies over the other passes.
    pass(0, c.color, {});
}

}  // namespace qel
