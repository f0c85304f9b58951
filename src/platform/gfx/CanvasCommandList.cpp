/*
 * Turns drawing calls into entries of one ordered list, _commands, which a backend later replays.
 * A draw call checks its arguments first and appends one command only if they pass, so a refused
 * call leaves the list as it was. The single-colour and whole-texture shortcuts forward to the
 * fuller calls, which hold the checks. State changes go into the same list as drawing, so their
 * place among the draw commands decides what they affect.
 */
#include "platform/gfx/CanvasCommandList.h"

#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {

bool finite(float v) { return std::isfinite(v); }
bool finite(Vector2 v) { return v.is_finite(); }
bool finite(const Rect2& r) { return r.position.is_finite() && r.size.is_finite(); }

// A width is "thin" (negative) or a size in item units; NaN or infinity
// would reach the backend's vertex maths.
bool width_ok(const char* what, float width) {
    // Negative widths pass, since they ask for the thin primitive; only NaN and the infinities are
    // stopped here.
    if (std::isfinite(width)) return true;
    Log::warn("GFX ", what, ": non-finite width refused");
    return false;
}

}  // namespace

bool CanvasCommandList::_points_ok(const char* what, const std::vector<Vector2>& points, std::size_t minimum) const {
    // The count is tested before the loop, so the scan never visits more than MAX_POINTS entries.
    // One bad point then refuses the whole primitive rather than being dropped, which would shift
    // the colours and uvs matched by index.
    if (points.size() < minimum || points.size() > MAX_POINTS) {
        Log::warn("GFX ", what, ": ", points.size(), " points refused (", minimum, " to ", MAX_POINTS, ")");
        return false;
    }
    for (const Vector2& p : points) {
        if (!finite(p)) {
            Log::warn("GFX ", what, ": non-finite point refused");
            return false;
        }
    }
    return true;
}

bool CanvasCommandList::_colors_ok(const char* what, std::size_t colors, std::size_t points) const {
    // For 5 points, 1 or 5 colours pass and 2 do not. An empty colour list fails as well, because
    // callers have already made sure that there is at least one point or segment.
    if (colors == 1 || colors == points) return true;
    Log::warn("GFX ", what, ": ", colors, " colours for ", points, " points refused (one, or one each)");
    return false;
}

void CanvasCommandList::draw_line(Vector2 from, Vector2 to, Color color, float width, bool antialiased) {
    if (!finite(from) || !finite(to) || !finite(width)) {
        Log::warn("GFX ", "draw_line: non-finite value refused");
        return;
    }
    _commands.emplace_back(canvas::Line{from, to, color, width, antialiased});
}

void CanvasCommandList::draw_polyline(std::vector<Vector2> points, Color color, float width, bool antialiased) {
    // The one-element colour list always satisfies _colors_ok, so only the width and the points
    // can cause a refusal.
    draw_polyline_colors(std::move(points), {color}, width, antialiased);
}

void CanvasCommandList::draw_polyline_colors(std::vector<Vector2> points, std::vector<Color> colors, float width,
                                             bool antialiased) {
    // Both sizes are read here, before the vectors are moved into the command below; after the
    // move they could no longer be relied on.
    if (!width_ok("draw_polyline", width) || !_points_ok("draw_polyline", points, 2) ||
        !_colors_ok("draw_polyline", colors.size(), points.size()))
        return;
    _commands.emplace_back(canvas::Polyline{std::move(points), std::move(colors), width, antialiased});
}

void CanvasCommandList::draw_multiline(std::vector<Vector2> points, Color color, float width, bool antialiased) {
    draw_multiline_colors(std::move(points), {color}, width, antialiased);
}

void CanvasCommandList::draw_multiline_colors(std::vector<Vector2> points, std::vector<Color> colors, float width,
                                              bool antialiased) {
    if (!width_ok("draw_multiline", width) || !_points_ok("draw_multiline", points, 2)) return;
    if (points.size() % 2 != 0) {
        Log::warn("GFX ", "draw_multiline: odd point count ", points.size(), " refused (points come in pairs)");
        return;
    }
    // Colours are matched to segments, not points: 6 points make 3 segments, so 1 or 3 colours are
    // accepted. The parity check has to come first, or 7 points would also count as 3 segments.
    if (!_colors_ok("draw_multiline", colors.size(), points.size() / 2)) return;
    _commands.emplace_back(canvas::Multiline{std::move(points), std::move(colors), width, antialiased});
}

void CanvasCommandList::draw_arc(Vector2 center, float radius, float start_angle, float end_angle, int point_count,
                                 Color color, float width, bool antialiased) {
    if (!width_ok("draw_arc", width)) return;
    // Both ends of the arc are included in the count, so 2 is the least that gives a segment.
    if (point_count < 2 || point_count > MAX_ARC_POINTS) {
        Log::warn("GFX ", "draw_arc: ", point_count, " points refused (2 to ", MAX_ARC_POINTS, ")");
        return;
    }
    // The negated comparison refuses NaN along with negative radii, while infinity passes it and
    // needs the finite test. A radius of 0 is accepted.
    if (!finite(center) || !(radius >= 0.0f) || !finite(radius) || !finite(start_angle) || !finite(end_angle)) {
        Log::warn("GFX ", "draw_arc: bad centre, radius or angle refused");
        return;
    }
    _commands.emplace_back(canvas::Arc{center, radius, start_angle, end_angle, point_count, color, width, antialiased});
}

void CanvasCommandList::draw_circle(Vector2 center, float radius, Color color, bool filled, float width,
                                    bool antialiased) {
    // The width matters only for outlines, yet a non-finite one is refused for filled shapes too,
    // here and in draw_rect.
    if (!width_ok("draw_circle", width)) return;
    if (!finite(center) || !(radius >= 0.0f) || !finite(radius)) {
        Log::warn("GFX ", "draw_circle: bad centre or radius refused");
        return;
    }
    _commands.emplace_back(canvas::Circle{center, radius, color, filled, width, antialiased});
}

void CanvasCommandList::draw_rect(Rect2 rect, Color color, bool filled, float width, bool antialiased) {
    if (!width_ok("draw_rect", width)) return;
    if (!finite(rect)) {
        Log::warn("GFX ", "draw_rect: non-finite rectangle refused");
        return;
    }
    _commands.emplace_back(canvas::RectShape{rect, color, filled, width, antialiased});
}

void CanvasCommandList::draw_polygon(std::vector<Vector2> points, std::vector<Color> colors, std::vector<Vector2> uvs,
                                     TextureHandle texture) {
    if (!_points_ok("draw_polygon", points, 3) || !_colors_ok("draw_polygon", colors.size(), points.size())) return;
    // No uvs at all is fine; otherwise there must be one per point. The texture handle is not
    // tested, because a polygon may go without one.
    if (!uvs.empty() && uvs.size() != points.size()) {
        Log::warn("GFX ", "draw_polygon: ", uvs.size(), " uvs for ", points.size(), " points refused");
        return;
    }
    _commands.emplace_back(canvas::Polygon{std::move(points), std::move(colors), std::move(uvs), texture});
}

void CanvasCommandList::draw_colored_polygon(std::vector<Vector2> points, Color color, std::vector<Vector2> uvs,
                                             TextureHandle texture) {
    draw_polygon(std::move(points), {color}, std::move(uvs), texture);
}

// The caller supplies the size, as the list holds only a handle and does not look the texture up.
void CanvasCommandList::draw_texture(TextureHandle texture, Vector2 position, Vector2 texture_size, Color modulate) {
    TextureDrawOptions options;
    options.modulate = modulate;
    draw_texture_rect(texture, Rect2{position, texture_size}, options);
}

void CanvasCommandList::draw_texture_rect(TextureHandle texture, Rect2 rect, const TextureDrawOptions& o) {
    if (!texture.valid() || !finite(rect) || !finite(o.rotation)) {
        Log::warn("GFX ", "draw_texture_rect: no texture or bad rectangle refused");
        return;
    }
    // An absent source stands for the whole texture, which sets this command apart from the region
    // variant below.
    _commands.emplace_back(
        canvas::TextureRect{texture, rect, std::nullopt, o.modulate, o.flip_h, o.flip_v, o.rotation, o.filter, o.tile});
}

void CanvasCommandList::draw_texture_rect_region(TextureHandle texture, Rect2 rect, Rect2 source,
                                                 const TextureDrawOptions& o) {
    if (!texture.valid() || !finite(rect) || !finite(source) || !finite(o.rotation)) {
        Log::warn("GFX ", "draw_texture_rect_region: no texture or bad rectangle refused");
        return;
    }
    _commands.emplace_back(
        canvas::TextureRect{texture, rect, source, o.modulate, o.flip_h, o.flip_v, o.rotation, o.filter, o.tile});
}

void CanvasCommandList::draw_nine_slice(TextureHandle texture, Rect2 rect, Rect2 source, float margin_left,
                                        float margin_top, float margin_right, float margin_bottom, bool draw_center,
                                        Color modulate, TextureFilter filter) {
    // Opposite margins may use up the source but not overlap: on a 32 wide source, 12 and 20 pass
    // with no centre left, while 12 and 21 are refused. NaN margins fail these comparisons too.
    const bool margins_ok = margin_left >= 0 && margin_top >= 0 && margin_right >= 0 && margin_bottom >= 0 &&
                            margin_left + margin_right <= source.size.x && margin_top + margin_bottom <= source.size.y;
    if (!texture.valid() || !finite(rect) || !finite(source) || !margins_ok) {
        Log::warn("GFX ", "draw_nine_slice: no texture, bad rectangle or margins larger than the source refused");
        return;
    }
    _commands.emplace_back(canvas::NineSlice{texture, rect, source, margin_left, margin_top, margin_right,
                                             margin_bottom, draw_center, modulate, filter});
}

void CanvasCommandList::draw_text(FontHandle font, Vector2 position, std::string text, const TextStyle& s) {
    if (!font.valid() || !finite(position)) {
        Log::warn("GFX ", "draw_text: no font or bad position refused");
        return;
    }
    // The limit counts bytes, not characters: text made of two-byte UTF-8 characters reaches it at
    // 32768 of them.
    if (text.size() > MAX_TEXT_BYTES) {
        Log::warn("GFX ", "draw_text: ", text.size(), " bytes refused (at most ", MAX_TEXT_BYTES, ")");
        return;
    }
    if (s.size < 1 || s.size > 1024 || s.outline_size < 0) {
        Log::warn("GFX ", "draw_text: size ", s.size, " or outline ", s.outline_size, " refused");
        return;
    }
    // Empty text is no error, so it records nothing and logs nothing. Coming last, this still lets
    // a bad font or size be reported for an empty string.
    if (text.empty()) return;
    _commands.emplace_back(canvas::Text{font, position, std::move(text), s.size, s.color, s.outline_size,
                                        s.outline_color, s.shadow_offset, s.shadow_color, s.align, s.max_width});
}

// State commands are entries like any other, so size() counts them and empty() is false after one.
void CanvasCommandList::set_blend_mode(BlendMode mode) { _commands.emplace_back(canvas::SetBlend{mode}); }

void CanvasCommandList::set_material(ShaderMaterial material) {
    // A material without a shader is not a way to switch back to none; clear_material() does that
    // with an absent value.
    if (!material.shader.valid()) {
        Log::warn("GFX ", "set_material: material without a shader refused");
        return;
    }
    _commands.emplace_back(canvas::SetMaterial{std::move(material)});
}

void CanvasCommandList::clear_material() { _commands.emplace_back(canvas::SetMaterial{std::nullopt}); }

void CanvasCommandList::set_clip_rect(Rect2 rect) {
    if (!finite(rect)) {
        Log::warn("GFX ", "set_clip_rect: non-finite rectangle refused");
        return;
    }
    // The rectangle is stored even when its area is zero; only clear_clip_rect() records "no
    // clipping".
    _commands.emplace_back(canvas::SetClip{rect});
}

void CanvasCommandList::clear_clip_rect() { _commands.emplace_back(canvas::SetClip{std::nullopt}); }

// There is no clearing counterpart: to draw in the item's plain space again, record an identity
// transform.
void CanvasCommandList::set_transform(const Transform2D& transform) {
    _commands.emplace_back(canvas::SetTransform{transform});
}

}  // namespace qel
