#pragma once
// Draws canvas command lists with OpenGL 3.3: every primitive becomes
// triangles in target pixels, and consecutive ones that share texture,
// filtering, blend mode, material and clip go to the GPU in one draw call.
//
// Materials name fragment shaders of the ShaderRegistry. A shader's text is
// the body of a GLSL 3.30 fragment shader that defines `void fragment()`;
// before it runs COLOR holds the texture sample times the vertex colour,
// and it may read UV, SCREEN_UV, TEXTURE, TEXTURE_PIXEL_SIZE,
// SCREEN_TEXTURE (a copy of the target as drawn so far, made just before
// the item draws), SCREEN_PIXEL_SIZE, LOCAL (the fragment's point in the
// drawing item's own space, for shading by world rows), and its own uniforms, which take the
// material's named parameters (float, int, vec2, vec4 colour, sampler2D
// texture, float arrays).
//
// A shader that fails to compile logs its error once and its items draw
// without it. The renderer needs a current GL 3.3 context (a GlWindow).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/CanvasFrame.h"
#include "platform/gfx/gl/CanvasGeometry.h"
#include "platform/gfx/gl/CanvasVertex.h"
#include "platform/gfx/gl/GlProgram.h"
#include "platform/gfx/gl/GlTextureCache.h"
#include "platform/image/Image.h"

namespace qel {

class ShaderRegistry;
class TextureRegistry;
class FontLibrary;

struct RenderStats {
    int draw_calls = 0;
    std::size_t vertices = 0;
    std::size_t uploaded_bytes = 0;
};

class GlCanvasRenderer : private CanvasGeometry::Sink {
public:
    static constexpr int MAX_TARGET_SIDE = 8192;

    GlCanvasRenderer();
    GlCanvasRenderer(TextureRegistry& textures, ShaderRegistry& shaders, FontLibrary& fonts);
    ~GlCanvasRenderer() override;
    GlCanvasRenderer(const GlCanvasRenderer&) = delete;
    GlCanvasRenderer& operator=(const GlCanvasRenderer&) = delete;

    // Builds the GL objects; false (logged) without a usable context.
    bool init();
    bool ready() const { return _vao != 0; }

    // Canvas units to target pixels for everything drawn: the window's
    // content scale and, for a letterboxed view, the offset of its bars.
    void set_view(const Transform2D& canvas_to_pixels);
    const Transform2D& view() const { return _view; }
    // A view that only scales.
    void set_content_scale(float scale);
    float content_scale() const { return _view.x.x; }

    // Starts drawing to the window's framebuffer of this pixel size. With a
    // content rectangle (window pixels, top row first) that leaves part of
    // the window uncovered, that part is cleared to black and nothing draws
    // there until the next begin: the bars of a letterboxed view.
    void begin_screen(int width_px, int height_px, Color clear = Color::black(),
                      std::optional<Rect2> content = std::nullopt);
    // Starts drawing into a render target; false for a handle that is not one.
    bool begin_target(TextureHandle target, std::optional<Color> clear = Color::transparent());
    // Every item of a frame in its drawing order.
    void draw_frame(const CanvasFrame& frame);
    // One list under a transform (item space to canvas units).
    void draw_list(const CanvasCommandList& list, const Transform2D& transform, Color modulate = Color::white(),
                   BlendMode blend = BlendMode::MIX, const std::optional<ShaderMaterial>* material = nullptr);
    // Sends what is batched.
    void flush();
    const RenderStats& stats() const { return _stats; }

    // A texture handle whose pixels are drawn by the GPU. It is drawn like
    // any texture; its registry pixels stay blank. Null for a bad size.
    TextureHandle create_render_target(int width, int height);
    void release_render_target(TextureHandle target);

    // Copies what the current target holds so far into a render target,
    // scaled to its size, so later items can draw it as a texture (a
    // backdrop, a frozen frame). Of a letterboxed screen only the content
    // is copied, not the bars. False for a handle that is not a target.
    bool copy_to_target(TextureHandle target);

    // What the current target holds now (top row first).
    Image read_pixels();

private:
    struct Target {
        unsigned framebuffer = 0;
        unsigned texture = 0;
        int width = 0;
        int height = 0;
    };
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Clip&) const = default;
    };
    struct BatchState {
        TextureHandle texture;
        unsigned gl_texture = 0;
        bool linear = true;
        bool repeat = false;
        BlendMode blend = BlendMode::MIX;
        const ShaderMaterial* material = nullptr;
        Transform2D to_local;  // target pixels to the item's space, kept for materials only
        Clip clip;
    };
    struct ListState;

    bool _same(const BatchState& a, const BatchState& b) const;
    void _set_state(const BatchState& s);
    std::vector<CanvasVertex>& _geometry(const BatchState& s);
    GlProgram* _program_for(const ShaderMaterial* material);
    void _apply_material(GlProgram& p, const ShaderMaterial* material, TextureHandle texture);
    void _copy_screen();
    void _draw_command(const CanvasCommand& c, ListState& st);
    Clip _within_bounds(Clip clip) const;
    std::vector<CanvasVertex>& vertices(TextureHandle texture, bool linear, bool repeat) override;
    Vector2 texture_size(TextureHandle texture) override;
    unsigned _sampler(bool linear, bool repeat) const;

    TextureRegistry& _textures;
    ShaderRegistry& _shaders;
    FontLibrary& _fonts;
    GlTextureCache _cache;
    GlProgram _default_program;
    std::map<std::uint32_t, std::unique_ptr<GlProgram>> _programs;  // null entry: failed to build
    std::map<std::uint32_t, Target> _targets;

    unsigned _vao = 0, _vbo = 0;
    unsigned _white = 0;
    unsigned _samplers[4] = {};
    unsigned _screen_copy = 0;
    int _screen_copy_w = 0, _screen_copy_h = 0;

    Transform2D _view;
    Clip _bounds;  // off: the whole target
    int _width = 0, _height = 0;
    bool _to_screen = true;
    BatchState _state;
    ListState* _list = nullptr;  // the list being drawn, for the geometry's batches
    std::optional<ShaderMaterial> _state_material;  // owned copy while batching
    std::vector<CanvasVertex> _vertices;
    RenderStats _stats;
};

}  // namespace qel
