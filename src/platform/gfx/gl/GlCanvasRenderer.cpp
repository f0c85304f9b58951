/*
 * Draws canvas command lists through OpenGL 3.3, collecting triangles and issuing a draw call when
 * the state they need changes. After init(), begin_screen() or begin_target() picks the
 * framebuffer; draw_list() then walks the commands, with state commands editing a ListState and
 * the rest going to CanvasGeometry. That calls back into vertices(), which describes the batch and
 * returns the vector to append to. _vertices and _state hold the pending batch, which can outlast
 * the list that filled it, so switching target, copying out or reading pixels flushes first.
 */
#include "platform/gfx/gl/GlCanvasRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/CanvasGeometry.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Positions arrive in target pixels with y down. In the window u_flip negates y, so y = 0 lands at
// clip +1, the top, and SCREEN_UV.y is 1 there. In a render target y = 0 lands at -1, so its first
// row is the top of the picture. The three inputs must sit at locations 0, 1 and 2, where init()
// sets up the arrays.
const char* VERTEX_SHADER = R"(#version 330 core
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_viewport;
uniform float u_flip;
uniform mat3 u_target_to_local;
out vec2 UV;
out vec4 v_color;
out vec2 SCREEN_UV;
out vec2 LOCAL;
void main() {
    LOCAL = (u_target_to_local * vec3(a_position, 1.0)).xy;
    vec2 t = a_position / u_viewport;
    SCREEN_UV = vec2(t.x, u_flip > 0.5 ? 1.0 - t.y : t.y);
    gl_Position = vec4(t.x * 2.0 - 1.0, (t.y * 2.0 - 1.0) * (u_flip > 0.5 ? -1.0 : 1.0), 0.0, 1.0);
    UV = a_uv;
    v_color = a_color;
}
)";

// Joined in front of each fragment source, so these names are what a shader may read. COLOR is a
// plain global that fragment() can change. The #line directive restarts numbering, so compile
// errors count from the shader's own first line.
const char* FRAGMENT_PRELUDE = R"(#version 330 core
in vec2 UV;
in vec4 v_color;
in vec2 SCREEN_UV;
in vec2 LOCAL;
uniform sampler2D TEXTURE;
uniform sampler2D SCREEN_TEXTURE;
uniform vec2 TEXTURE_PIXEL_SIZE;
uniform vec2 SCREEN_PIXEL_SIZE;
out vec4 qel_out_color;
vec4 COLOR;
#line 1
)";

// COLOR holds the tinted texel before fragment() runs, so a shader that leaves it alone draws like
// the default one. Every source must define fragment().
const char* FRAGMENT_MAIN = R"(
void main() {
    COLOR = texture(TEXTURE, UV) * v_color;
    fragment();
    qel_out_color = COLOR;
}
)";

const char* DEFAULT_FRAGMENT = "void fragment() {}\n";

// Unit 0 is the drawn texture, 1 the screen copy, and textures passed as material parameters start
// at 2.
constexpr int SCREEN_UNIT = 1;
constexpr int FIRST_PARAM_UNIT = 2;

}  // namespace

// What the state commands of one list change while it is walked. The material pointer borrows from
// the list or its item, which is why _geometry() keeps a copy for the batch.
struct GlCanvasRenderer::ListState {
    Transform2D base;  // item space (before SetTransform) to pixels
    Transform2D xf;    // current: base * set transform
    Color modulate;
    BlendMode blend = BlendMode::MIX;
    const ShaderMaterial* material = nullptr;
    Clip clip;
};

GlCanvasRenderer::GlCanvasRenderer()
    : GlCanvasRenderer(TextureRegistry::shared(), ShaderRegistry::shared(), FontLibrary::shared()) {}

GlCanvasRenderer::GlCanvasRenderer(TextureRegistry& textures, ShaderRegistry& shaders, FontLibrary& fonts)
    : _textures(textures), _shaders(shaders), _fonts(fonts), _cache(textures) {}

// Without _vao no GL object was made here, and targets cannot exist either, since
// create_render_target() refuses without it. Otherwise the GL context must still be current.
GlCanvasRenderer::~GlCanvasRenderer() {
    if (!_vao) return;
    for (auto& [id, t] : _targets) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
    }
    glDeleteTextures(1, &_white);
    if (_screen_copy) glDeleteTextures(1, &_screen_copy);
    glDeleteSamplers(4, _samplers);
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

// _vao doubles as the mark of a successful init: drawing, flushing and target creation check it
// and do nothing while it is zero. The version check and the shader build come first, so a failure
// leaves it zero, and a second call after success returns at once.
bool GlCanvasRenderer::init() {
    if (_vao) return true;
    if (epoxy_gl_version() < 33) {
        Log::warn("GFX ", "no OpenGL 3.3 context: nothing will be drawn");
        return false;
    }
    std::string error;
    if (!_default_program.build(VERTEX_SHADER, std::string(FRAGMENT_PRELUDE) + DEFAULT_FRAGMENT + FRAGMENT_MAIN,
                                error)) {
        Log::error("GFX ", "the canvas shader does not build: ", error);
        return false;
    }
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // The vertex array remembers these offsets together with the buffer bound now, so _set_state()
    // needs to bind just the array. The three attributes must follow the layout of CanvasVertex.
    const GLsizei stride = sizeof(CanvasVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, r)));

    // Stands in wherever there is no texture: sampling it gives 1 in each channel, so the shared
    // shader outputs the plain vertex colour.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenSamplers(4, _samplers);
    // Bit 0 of the index is linear and bit 1 is repeat, so 3 is both; _sampler() builds the same
    // index. A sampler object overrides the texture's own settings, whose default filter expects
    // mipmaps that the white texture and the render targets do not have.
    for (int i = 0; i < 4; ++i) {
        const bool linear = i & 1, repeat = i & 2;
        glSamplerParameteri(_samplers[i], GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(_samplers[i], GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glSamplerParameteri(_samplers[i], GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glSamplerParameteri(_samplers[i], GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    }
    return true;
}

unsigned GlCanvasRenderer::_sampler(bool linear, bool repeat) const {
    return _samplers[(linear ? 1 : 0) | (repeat ? 2 : 0)];
}

// A view must be finite and invertible, because vertices() inverts the combined transform for
// materials. Scaling by (2, 0) has determinant 0 and is refused, keeping the former view. A new
// view applies from the next draw_list(), which multiplies it in at its start.
void GlCanvasRenderer::set_view(const Transform2D& canvas_to_pixels) {
    const Transform2D& v = canvas_to_pixels;
    const float det = v.x.x * v.y.y - v.x.y * v.y.x;
    if (!v.x.is_finite() || !v.y.is_finite() || !v.origin.is_finite() || !std::isfinite(det) || det == 0.0f) {
        Log::warn("GFX ", "a view that does not map the canvas onto the target is ignored");
        return;
    }
    flush();
    _view = v;
}

// Replaces the whole view, including any offset set before. Zero, negative or non-finite scales
// are ignored.
void GlCanvasRenderer::set_content_scale(float scale) {
    if (std::isfinite(scale) && scale > 0) set_view(Transform2D::scaling({scale, scale}));
}

void GlCanvasRenderer::begin_screen(int width_px, int height_px, Color clear, std::optional<Rect2> content) {
    // Pending vertices belong to the previous framebuffer and must be drawn before it is unbound.
    // Resetting the statistics afterwards keeps that draw out of the new count.
    flush();
    _stats = {};
    _stats.uploaded_bytes = _cache.sync();
    _to_screen = true;
    // At least one pixel, since the shader divides positions by this size.
    _width = std::max(width_px, 1);
    _height = std::max(height_px, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    _bounds = {};
    if (content && content->size.is_finite() && content->position.is_finite()) {
        // Whole pixels, as the rasteriser fills them: a pixel belongs to the
        // content when its centre does.
        const int x0 = std::clamp(static_cast<int>(std::lround(content->position.x)), 0, _width);
        const int y0 = std::clamp(static_cast<int>(std::lround(content->position.y)), 0, _height);
        const int x1 = std::clamp(static_cast<int>(std::lround(content->end().x)), x0, _width);
        const int y1 = std::clamp(static_cast<int>(std::lround(content->end().y)), y0, _height);
        // Bounds are switched on when the content leaves part of the window uncovered. In an 800 x
        // 600 window, content from x = 100.4 to 700.4 over the full height gives {true, 100, 0,
        // 600, 600}.
        if (x0 > 0 || y0 > 0 || x1 < _width || y1 < _height) _bounds = {true, x0, y0, x1 - x0, y1 - y0};
    }
    // The whole window goes black first, then the scissor limits the second clear to the content,
    // leaving black bars around it. The scissor counts y from the bottom: with height 600, y = 20
    // and h = 500 start at 80.
    if (_bounds.on) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(_bounds.x, _height - (_bounds.y + _bounds.h), _bounds.w, _bounds.h);
    }
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    _state = {};
}

// Intersects a clip with the content area. Bounds from x = 100 to 700 and a clip from 50 to 300
// leave x = 100, w = 200. Without overlap the size is 0 but the clip stays on, so nothing is drawn
// rather than everything.
GlCanvasRenderer::Clip GlCanvasRenderer::_within_bounds(Clip c) const {
    if (!_bounds.on) return c;
    if (!c.on) return _bounds;
    const int x0 = std::max(c.x, _bounds.x), y0 = std::max(c.y, _bounds.y);
    const int x1 = std::min(c.x + c.w, _bounds.x + _bounds.w), y1 = std::min(c.y + c.h, _bounds.y + _bounds.h);
    return {true, x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// An unknown handle returns false before anything is flushed or rebound, so the current target
// stays in use. Without a clear colour the target keeps its former picture, and drawing goes on
// top of it.
bool GlCanvasRenderer::begin_target(TextureHandle target, std::optional<Color> clear) {
    auto it = _targets.find(target.id);
    if (it == _targets.end()) {
        Log::warn("GFX ", "texture ", target.id, " is not a render target");
        return false;
    }
    flush();
    _stats = {};
    _stats.uploaded_bytes = _cache.sync();
    _to_screen = false;
    _bounds = {};
    _width = it->second.width;
    _height = it->second.height;
    glBindFramebuffer(GL_FRAMEBUFFER, it->second.framebuffer);
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    if (clear) {
        glClearColor(clear->r, clear->g, clear->b, clear->a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    _state = {};
    return true;
}

TextureHandle GlCanvasRenderer::create_render_target(int width, int height) {
    if (!_vao || width < 1 || height < 1 || width > MAX_TARGET_SIDE || height > MAX_TARGET_SIDE) {
        Log::warn("GFX ", "refused a render target of ", width, " x ", height);
        return {};
    }
    // The registry entry supplies an ordinary handle, so a target can be drawn like any other
    // texture. Its real pixels live in the GL texture made below, which bind_external() ties to
    // the handle.
    const TextureHandle handle = _textures.create_blank(1, 1);
    if (!handle.valid()) return {};
    Target t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Storage allocated with a null pointer has undefined contents, so the new target is cleared
    // to transparent.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::warn("GFX ", "the driver refused a render target of ", width, " x ", height);
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
        _textures.release(handle);
        return {};
    }
    _targets[handle.id] = t;
    _cache.bind_external(handle, t.texture, width, height);
    return handle;
}

void GlCanvasRenderer::release_render_target(TextureHandle target) {
    auto it = _targets.find(target.id);
    if (it == _targets.end()) return;
    // The waiting batch may sample this very texture, so it has to be drawn before the texture is
    // deleted.
    flush();
    glDeleteFramebuffers(1, &it->second.framebuffer);
    glDeleteTextures(1, &it->second.texture);
    _cache.unbind_external(target);
    _targets.erase(it);
    _textures.release(target);
}

bool GlCanvasRenderer::copy_to_target(TextureHandle target) {
    auto it = _targets.find(target.id);
    if (it == _targets.end()) {
        Log::warn("GFX ", "texture ", target.id, " is not a render target");
        return false;
    }
    // Brings the waiting batch into the picture being copied.
    flush();
    GLint current = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &current);
    // The destination is already the current framebuffer, and a blit between overlapping areas of
    // one image is undefined.
    if (static_cast<unsigned>(current) == it->second.framebuffer) return false;  // onto itself
    // Blits obey the scissor, so one left on by the last batch would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(current));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, it->second.framebuffer);
    // Between the bars only: drawn back over the canvas it fits again.
    const Clip from = _bounds.on ? _bounds : Clip{true, 0, 0, _width, _height};
    // The window's rows run bottom first, a target's top first.
    const int top = _to_screen ? _height - from.y : from.y;
    // In a window 600 high with y = 50 and h = 500, top is 550 and bottom is 50; the reversed
    // order makes the blit turn the picture over, so its top row becomes row 0 of the target. From
    // another target it runs 50 to 550 unturned.
    const int bottom = _to_screen ? _height - (from.y + from.h) : from.y + from.h;
    // Stretches the source to the size of the target, with linear filtering when they differ.
    glBlitFramebuffer(from.x, top, from.x + from.w, bottom, 0, 0, it->second.width, it->second.height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(current));
    return true;
}

// Returns the whole current target, bars included, with the top row first. The flush makes sure
// that everything drawn so far is in it.
Image GlCanvasRenderer::read_pixels() {
    flush();
    Image out(_width, _height);
    if (!_vao || out.empty()) return out;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (_to_screen) out.flip_y();  // the window's rows come bottom first
    return out;
}

// --- batching -----------------------------------------------------------

bool GlCanvasRenderer::_same(const BatchState& a, const BatchState& b) const {
    // Textures are compared by GL name, so untextured batches, which have name 0, can be merged.
    if (a.gl_texture != b.gl_texture || a.linear != b.linear || a.repeat != b.repeat || a.blend != b.blend ||
        !(a.clip == b.clip))
        return false;
    // Materials are compared by value, as equal ones may come from different lists. The item
    // transform counts just when there is a material to read LOCAL; without one, differently
    // placed items share a draw call.
    if (!a.material || !b.material) return a.material == b.material;
    return *a.material == *b.material && a.to_local == b.to_local;
}

// A differing state draws the old batch and starts a new one. Append to the returned vector at
// once: a later call with another state flushes and empties the same vector.
std::vector<CanvasVertex>& GlCanvasRenderer::_geometry(const BatchState& s) {
    if (!_same(_state, s)) {
        flush();
        _state = s;
        if (s.material) {
            // The caller's material may be gone by the time the batch is flushed, so it is copied
            // and the pointer in _state is turned to the copy.
            _state_material = *s.material;
            _state.material = &*_state_material;
        } else {
            _state_material.reset();
        }
    }
    return _vertices;
}

// Programs are built on first use and kept by shader id. A failed build or an unknown id is stored
// as null, so it is logged once and from then on falls back to the default program without another
// try.
GlProgram* GlCanvasRenderer::_program_for(const ShaderMaterial* material) {
    if (!material || !material->shader.valid()) return &_default_program;
    auto it = _programs.find(material->shader.id);
    if (it == _programs.end()) {
        std::unique_ptr<GlProgram> program;
        if (const ShaderSource* src = _shaders.source(material->shader)) {
            program = std::make_unique<GlProgram>();
            std::string error;
            if (!program->build(VERTEX_SHADER, std::string(FRAGMENT_PRELUDE) + src->fragment + FRAGMENT_MAIN,
                                error)) {
                Log::error("GFX ", "shader '", src->name, "' does not build, drawing without it: ", error);
                program.reset();
            }
        } else {
            Log::warn("GFX ", "unknown shader ", material->shader.id, ", drawing without it");
        }
        it = _programs.emplace(material->shader.id, std::move(program)).first;
    }
    return it->second ? it->second.get() : &_default_program;
}

// Copies the framebuffer being drawn to, just before a batch that reads it, so the shader sees
// what earlier batches drew but not its own. Storage is reallocated when the size changes. Rows
// keep the framebuffer's order, which SCREEN_UV follows.
void GlCanvasRenderer::_copy_screen() {
    if (!_screen_copy) glGenTextures(1, &_screen_copy);
    glActiveTexture(GL_TEXTURE0 + SCREEN_UNIT);
    glBindTexture(GL_TEXTURE_2D, _screen_copy);
    if (_screen_copy_w != _width || _screen_copy_h != _height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        _screen_copy_w = _width;
        _screen_copy_h = _height;
    }
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, _width, _height);
    glBindSampler(SCREEN_UNIT, _sampler(true, false));
    glActiveTexture(GL_TEXTURE0);
}

void GlCanvasRenderer::_apply_material(GlProgram& p, const ShaderMaterial* material, TextureHandle texture) {
    glUseProgram(p.id());
    glUniform2f(p.uniform("u_viewport"), static_cast<float>(_width), static_cast<float>(_height));
    glUniform1f(p.uniform("u_flip"), _to_screen ? 1.0f : 0.0f);
    glUniform1i(p.uniform("TEXTURE"), 0);
    // Untextured drawing counts as a 1 x 1 texture, matching the white texel, so the division
    // below has a sensible size.
    int tw = 1, th = 1;
    if (texture.valid()) _cache.size_of(texture, tw, th);
    if (int loc = p.uniform("TEXTURE_PIXEL_SIZE"); loc >= 0) glUniform2f(loc, 1.0f / tw, 1.0f / th);
    if (int loc = p.uniform("SCREEN_PIXEL_SIZE"); loc >= 0)
        glUniform2f(loc, 1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    if (int loc = p.uniform("u_target_to_local"); loc >= 0) {
        const Transform2D& t = _state.to_local;
        // Column order: x axis, y axis, origin. A pure shift by (5, 7) gives 1,0,0, 0,1,0, 5,7,1
        // and takes the point (1, 1) to (6, 8).
        const float m[9] = {t.x.x, t.x.y, 0, t.y.x, t.y.y, 0, t.origin.x, t.origin.y, 1};
        glUniformMatrix3fv(loc, 1, GL_FALSE, m);
    }
    // The location is -1 unless the shader uses SCREEN_TEXTURE, so the full copy of the screen is
    // paid for just by batches that need it.
    if (int loc = p.uniform("SCREEN_TEXTURE"); loc >= 0) {
        _copy_screen();
        glUniform1i(loc, SCREEN_UNIT);
    }
    if (!material) return;
    int unit = FIRST_PARAM_UNIT;
    for (const auto& [name, value] : material->params) {
        const int loc = p.uniform(name);
        // Parameters that the shader does not declare, or that were optimised away, are skipped.
        if (loc < 0) continue;
        if (const float* f = std::get_if<float>(&value)) {
            glUniform1f(loc, *f);
        } else if (const int* i = std::get_if<int>(&value)) {
            glUniform1i(loc, *i);
        } else if (const Vector2* v = std::get_if<Vector2>(&value)) {
            glUniform2f(loc, v->x, v->y);
        } else if (const Color* c = std::get_if<Color>(&value)) {
            glUniform4f(loc, c->r, c->g, c->b, c->a);
        } else if (const TextureHandle* t = std::get_if<TextureHandle>(&value)) {
            // Units 2 to 15 leave room for 14 parameter textures; further ones are skipped. OpenGL
            // 3.3 guarantees 16 units to a fragment shader.
            if (unit >= 16) continue;
            const unsigned id = _cache.gl_texture(*t);
            glActiveTexture(GL_TEXTURE0 + unit);
            // A texture without a GL name reads as white, so multiplying by it changes nothing.
            glBindTexture(GL_TEXTURE_2D, id ? id : _white);
            glBindSampler(unit, _sampler(true, false));
            glUniform1i(loc, unit);
            ++unit;
            glActiveTexture(GL_TEXTURE0);
        } else if (const auto* a = std::get_if<std::vector<float>>(&value)) {
            if (!a->empty()) glUniform1fv(loc, static_cast<GLsizei>(a->size()), a->data());
        }
    }
}

void GlCanvasRenderer::_set_state(const BatchState& s) {
    glBindVertexArray(_vao);
    glEnable(GL_BLEND);
    // ADD leaves the target's alpha alone, while MIX accumulates coverage: alpha 0.5 drawn over
    // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The separate alpha factors keep a render target's alpha
    // usable when it is drawn later.
    if (s.blend == BlendMode::ADD)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (s.clip.on) {
        glEnable(GL_SCISSOR_TEST);
        // Clips count y from the top, the window's scissor from the bottom: with height 600, y =
        // 20 and h = 100 give 480. Render targets store the top row first and need no change.
        const int y = _to_screen ? _height - (s.clip.y + s.clip.h) : s.clip.y;
        // A negative size would be a GL error and leave the previous scissor in force.
        glScissor(s.clip.x, y, std::max(s.clip.w, 0), std::max(s.clip.h, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    _apply_material(*_program_for(s.material), s.material, s.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.gl_texture ? s.gl_texture : _white);
    glBindSampler(0, _sampler(s.linear, s.repeat));
}

// Draws the waiting batch with the state recorded for it, then empties the vector. Without a
// successful init() the vertices are dropped. An empty batch costs no GL call, so calling this
// freely is cheap.
void GlCanvasRenderer::flush() {
    if (_vertices.empty() || !_vao) {
        _vertices.clear();
        return;
    }
    _set_state(_state);
    // The array buffer binding is not part of the vertex array, so it has to be set before the
    // upload. Each batch replaces the buffer's whole contents.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(CanvasVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_vertices.size()));
    ++_stats.draw_calls;
    _stats.vertices += _vertices.size();
    _vertices.clear();
}

// --- lists --------------------------------------------------------------

void GlCanvasRenderer::draw_frame(const CanvasFrame& frame) {
    // Items are drawn in the order given, later ones over earlier ones. An item without commands
    // is skipped.
    for (const CanvasDrawItem& item : frame.items)
        if (item.commands) draw_list(*item.commands, item.transform, item.modulate, item.blend, item.material);
}

// Points go through the item's transform first and the view second. The last batch may still be
// waiting on return, so the next list can join it. A null pointer and an empty optional both mean
// no material.
void GlCanvasRenderer::draw_list(const CanvasCommandList& list, const Transform2D& transform, Color modulate,
                                 BlendMode blend, const std::optional<ShaderMaterial>* material) {
    if (!_vao) return;
    ListState st;
    st.base = _view * transform;
    st.xf = st.base;
    // Starts from the content area when there are bars, so an item without a clip of its own
    // cannot draw on them.
    st.clip = _within_bounds({});
    st.modulate = modulate;
    st.blend = blend;
    st.material = material && *material ? &**material : nullptr;
    for (const CanvasCommand& c : list.commands()) _draw_command(c, st);
}

void GlCanvasRenderer::_draw_command(const CanvasCommand& command, ListState& st) {
    if (const auto* b = std::get_if<canvas::SetBlend>(&command)) {
        st.blend = b->mode;
    } else if (const auto* m = std::get_if<canvas::SetMaterial>(&command)) {
        // Without a material this switches to plain drawing; it does not go back to the one the
        // item started with.
        st.material = m->material ? &*m->material : nullptr;
    } else if (const auto* c = std::get_if<canvas::SetClip>(&command)) {
        // A new clip replaces the former one instead of narrowing it, and a command without a
        // rectangle just returns to the content area.
        st.clip = _within_bounds({});
        if (!c->rect) return;
        const Rect2& r = *c->rect;
        // Takes the box around the four transformed corners, so a rotated rectangle clips to its
        // upright bounding box. The transform in force now is used; a later SetTransform does not
        // move the clip.
        const Rect2 box = Rect2{st.xf.xform(r.position), {}}
                              .expand(st.xf.xform({r.end().x, r.position.y}))
                              .expand(st.xf.xform(r.end()))
                              .expand(st.xf.xform({r.position.x, r.end().y}));
        st.clip.on = true;
        // Rounds outwards so partly covered pixels stay in: 10.2 to 20.5 becomes x = 10 and w = 21
        // - 10 = 11.
        st.clip.x = static_cast<int>(std::floor(box.position.x));
        st.clip.y = static_cast<int>(std::floor(box.position.y));
        st.clip.w = static_cast<int>(std::ceil(box.end().x)) - st.clip.x;
        st.clip.h = static_cast<int>(std::ceil(box.end().y)) - st.clip.y;
        st.clip = _within_bounds(st.clip);
    } else if (const auto* t = std::get_if<canvas::SetTransform>(&command)) {
        // Starts from base each time, so a second SetTransform replaces the first rather than
        // adding to it.
        st.xf = st.base * t->transform;
    } else {
        // Set just for the duration of add(), whose calls to vertices() read the blend mode,
        // material, clip and transform from it.
        _list = &st;
        CanvasGeometry(*this, _fonts).add(command, st.xf, st.modulate);
        _list = nullptr;
    }
}

// Called back by CanvasGeometry and valid just while _draw_command() has _list set. It combines
// the list's current state with the requested texture and sampling, and the result may flush the
// previous batch.
std::vector<CanvasVertex>& GlCanvasRenderer::vertices(TextureHandle texture, bool linear, bool repeat) {
    BatchState s;
    s.blend = _list->blend;
    s.material = _list->material;
    // Shaders may read LOCAL, the point in the drawing item's own space.
    if (s.material) s.to_local = _list->xf.affine_inverse();
    s.clip = _list->clip;
    s.texture = texture;
    // Name 0 stands for no texture, and _set_state() binds the white texel for it.
    s.gl_texture = texture.valid() ? _cache.gl_texture(texture) : 0;
    s.linear = linear;
    s.repeat = repeat;
    return _geometry(s);
}

Vector2 GlCanvasRenderer::texture_size(TextureHandle texture) {
    if (!_textures.is_valid(texture)) return {};
    int w = _textures.width(texture), h = _textures.height(texture);
    _cache.size_of(texture, w, h);  // render targets are larger than their registry stand-in
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace qel
