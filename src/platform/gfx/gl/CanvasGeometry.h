#pragma once
// Turns one drawing command of a canvas list into vertices in target pixels:
// the command's points go through the item's transform, its colours are
// tinted by the item's modulate, texture pixels become 0..1 coordinates,
// text becomes glyph quads. Where the vertices go (which batch, so which
// texture and sampling) is the sink's business; state commands (blend,
// material, clip, transform) are the renderer's.

#include <vector>

#include "platform/gfx/CanvasCommand.h"
#include "platform/gfx/gl/CanvasVertex.h"

namespace qel {

class FontLibrary;

class CanvasGeometry {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // The batch for this texture (invalid: untextured) and sampling.
        virtual std::vector<CanvasVertex>& vertices(TextureHandle texture, bool linear, bool repeat) = 0;
        // Size in pixels of what is drawn for a texture; 0 x 0 when unknown.
        virtual Vector2 texture_size(TextureHandle texture) = 0;
    };

    CanvasGeometry(Sink& sink, FontLibrary& fonts) : _sink(sink), _fonts(fonts) {}

    // False for commands that draw nothing by themselves (state commands).
    bool add(const CanvasCommand& command, const Transform2D& transform, Color modulate);

private:
    void _line(const canvas::Line& c);
    void _polyline(const canvas::Polyline& c);
    void _multiline(const canvas::Multiline& c);
    void _arc(const canvas::Arc& c);
    void _circle(const canvas::Circle& c);
    void _rect(const canvas::RectShape& c);
    void _polygon(const canvas::Polygon& c);
    void _texture_rect(const canvas::TextureRect& c);
    void _nine_slice(const canvas::NineSlice& c);
    void _text(const canvas::Text& c);

    std::vector<CanvasVertex>& _plain() { return _sink.vertices({}, true, false); }
    float _width_px(float width) const;
    Color _tint(Color c) const { return c * _modulate; }
    std::vector<Vector2> _to_pixels(const std::vector<Vector2>& points) const;
    std::vector<Vector2> _circle_points(Vector2 center, float radius) const;
    Rect2 _uv(TextureHandle texture, Rect2 pixels);
    // A quad over the item-space rectangle `dst` showing `uv` of the texture.
    void _quad(std::vector<CanvasVertex>& out, Rect2 dst, Rect2 uv, Color color, float rotation = 0.0f,
               bool flip_h = false, bool flip_v = false) const;

    Sink& _sink;
    FontLibrary& _fonts;
    Transform2D _xf;
    Color _modulate;
    float _scale = 1.0f;
};

}  // namespace qel
