#pragma once
// What one canvas item draws, recorded in order. A backend replays it; tests
// read it. Calls with unusable arguments (too few points, colour lists that
// match neither one nor every point, a negative radius, non-finite numbers)
// log one line and record nothing.
//
// Sizes are bounded so one bad call cannot make a huge list: MAX_POINTS per
// primitive and MAX_TEXT_BYTES per text run.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/gfx/CanvasCommand.h"

namespace qel {

struct TextStyle {
    int size = 16;
    Color color;
    int outline_size = 0;
    Color outline_color = Color::black();
    Vector2 shadow_offset;
    Color shadow_color = Color::transparent();
    TextAlign align = TextAlign::LEFT;
    float max_width = -1.0f;
};

struct TextureDrawOptions {
    Color modulate;
    bool flip_h = false;
    bool flip_v = false;
    float rotation = 0.0f;
    TextureFilter filter = TextureFilter::LINEAR;
    bool tile = false;
};

class CanvasCommandList {
public:
    static constexpr std::size_t MAX_POINTS = 65536;
    static constexpr std::size_t MAX_TEXT_BYTES = 65536;
    static constexpr int MAX_ARC_POINTS = 4096;

    void draw_line(Vector2 from, Vector2 to, Color color, float width = -1.0f, bool antialiased = false);
    void draw_polyline(std::vector<Vector2> points, Color color, float width = -1.0f, bool antialiased = false);
    void draw_polyline_colors(std::vector<Vector2> points, std::vector<Color> colors, float width = -1.0f,
                              bool antialiased = false);
    void draw_multiline(std::vector<Vector2> points, Color color, float width = -1.0f, bool antialiased = false);
    void draw_multiline_colors(std::vector<Vector2> points, std::vector<Color> colors, float width = -1.0f,
                               bool antialiased = false);
    void draw_arc(Vector2 center, float radius, float start_angle, float end_angle, int point_count, Color color,
                  float width = -1.0f, bool antialiased = false);
    void draw_circle(Vector2 center, float radius, Color color, bool filled = true, float width = -1.0f,
                     bool antialiased = false);
    void draw_rect(Rect2 rect, Color color, bool filled = true, float width = -1.0f, bool antialiased = false);
    void draw_polygon(std::vector<Vector2> points, std::vector<Color> colors, std::vector<Vector2> uvs = {},
                      TextureHandle texture = {});
    void draw_colored_polygon(std::vector<Vector2> points, Color color, std::vector<Vector2> uvs = {},
                              TextureHandle texture = {});
    // The whole texture with its top-left at `position`, at its pixel size.
    void draw_texture(TextureHandle texture, Vector2 position, Vector2 texture_size,
                      Color modulate = Color::white());
    void draw_texture_rect(TextureHandle texture, Rect2 rect, const TextureDrawOptions& options = {});
    void draw_texture_rect_region(TextureHandle texture, Rect2 rect, Rect2 source,
                                  const TextureDrawOptions& options = {});
    void draw_nine_slice(TextureHandle texture, Rect2 rect, Rect2 source, float margin_left, float margin_top,
                         float margin_right, float margin_bottom, bool draw_center = true,
                         Color modulate = Color::white(), TextureFilter filter = TextureFilter::LINEAR);
    void draw_text(FontHandle font, Vector2 position, std::string text, const TextStyle& style = {});

    void set_blend_mode(BlendMode mode);
    void set_material(ShaderMaterial material);
    void clear_material();
    void set_clip_rect(Rect2 rect);
    void clear_clip_rect();
    void set_transform(const Transform2D& transform);

    const std::vector<CanvasCommand>& commands() const { return _commands; }
    std::size_t size() const { return _commands.size(); }
    bool empty() const { return _commands.empty(); }
    void clear() { _commands.clear(); }

    // The commands of one kind, in order (for tests and tools).
    template <typename T>
    std::vector<const T*> of_kind() const {
        std::vector<const T*> out;
        for (const auto& c : _commands)
            if (const T* p = std::get_if<T>(&c)) out.push_back(p);
        return out;
    }

private:
    bool _points_ok(const char* what, const std::vector<Vector2>& points, std::size_t minimum) const;
    bool _colors_ok(const char* what, std::size_t colors, std::size_t points) const;

    std::vector<CanvasCommand> _commands;
};

}  // namespace qel
