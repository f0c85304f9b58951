#include "platform/gfx/gl/GlCanvasRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/gfx/gl/CanvasTessellator.h"
#include "platform/gfx/text/FontLibrary.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

const char* VERTEX_SHADER = R"(#version 330 core
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_viewport;
uniform float u_flip;
out vec2 UV;
out vec4 v_color;
out vec2 SCREEN_UV;
void main() {
    vec2 t = a_position / u_viewport;
    SCREEN_UV = vec2(t.x, u_flip > 0.5 ? 1.0 - t.y : t.y);
    gl_Position = vec4(t.x * 2.0 - 1.0, (t.y * 2.0 - 1.0) * (u_flip > 0.5 ? -1.0 : 1.0), 0.0, 1.0);
    UV = a_uv;
    v_color = a_color;
}
)";

const char* FRAGMENT_PRELUDE = R"(#version 330 core
in vec2 UV;
in vec4 v_color;
in vec2 SCREEN_UV;
uniform sampler2D TEXTURE;
uniform sampler2D SCREEN_TEXTURE;
uniform vec2 TEXTURE_PIXEL_SIZE;
uniform vec2 SCREEN_PIXEL_SIZE;
out vec4 qel_out_color;
vec4 COLOR;
#line 1
)";

const char* FRAGMENT_MAIN = R"(
void main() {
    COLOR = texture(TEXTURE, UV) * v_color;
    fragment();
    qel_out_color = COLOR;
}
)";

const char* DEFAULT_FRAGMENT = "void fragment() {}\n";

constexpr int SCREEN_UNIT = 1;
constexpr int FIRST_PARAM_UNIT = 2;

Color tinted(Color c, Color modulate) { return c * modulate; }

float scale_of(const Transform2D& t) { return std::sqrt(std::fabs(t.determinant())); }

CanvasVertex vtx(Vector2 p, Vector2 uv, Color c) { return {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a}; }

}  // namespace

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
    const GLsizei stride = sizeof(CanvasVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CanvasVertex, r)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);

    glGenSamplers(4, _samplers);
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

void GlCanvasRenderer::set_content_scale(float scale) {
    if (std::isfinite(scale) && scale > 0) _scale = scale;
}

void GlCanvasRenderer::begin_screen(int width_px, int height_px, Color clear) {
    flush();
    _stats = {};
    _stats.uploaded_bytes = _cache.sync();
    _to_screen = true;
    _width = std::max(width_px, 1);
    _height = std::max(height_px, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    _state = {};
}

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
    flush();
    glDeleteFramebuffers(1, &it->second.framebuffer);
    glDeleteTextures(1, &it->second.texture);
    _cache.unbind_external(target);
    _targets.erase(it);
    _textures.release(target);
}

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
    if (a.gl_texture != b.gl_texture || a.linear != b.linear || a.repeat != b.repeat || a.blend != b.blend ||
        !(a.clip == b.clip))
        return false;
    if (!a.material || !b.material) return a.material == b.material;
    return *a.material == *b.material;
}

std::vector<CanvasVertex>& GlCanvasRenderer::_geometry(const BatchState& s) {
    if (!_same(_state, s)) {
        flush();
        _state = s;
        if (s.material) {
            _state_material = *s.material;
            _state.material = &*_state_material;
        } else {
            _state_material.reset();
        }
    }
    return _vertices;
}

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
    int tw = 1, th = 1;
    if (texture.valid()) _cache.size_of(texture, tw, th);
    if (int loc = p.uniform("TEXTURE_PIXEL_SIZE"); loc >= 0) glUniform2f(loc, 1.0f / tw, 1.0f / th);
    if (int loc = p.uniform("SCREEN_PIXEL_SIZE"); loc >= 0)
        glUniform2f(loc, 1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    if (int loc = p.uniform("SCREEN_TEXTURE"); loc >= 0) {
        _copy_screen();
        glUniform1i(loc, SCREEN_UNIT);
    }
    if (!material) return;
    int unit = FIRST_PARAM_UNIT;
    for (const auto& [name, value] : material->params) {
        const int loc = p.uniform(name);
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
            if (unit >= 16) continue;
            const unsigned id = _cache.gl_texture(*t);
            glActiveTexture(GL_TEXTURE0 + unit);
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
    if (s.blend == BlendMode::ADD)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (s.clip.on) {
        glEnable(GL_SCISSOR_TEST);
        const int y = _to_screen ? _height - (s.clip.y + s.clip.h) : s.clip.y;
        glScissor(s.clip.x, y, std::max(s.clip.w, 0), std::max(s.clip.h, 0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    _apply_material(*_program_for(s.material), s.material, s.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.gl_texture ? s.gl_texture : _white);
    glBindSampler(0, _sampler(s.linear, s.repeat));
}

void GlCanvasRenderer::flush() {
    if (_vertices.empty() || !_vao) {
        _vertices.clear();
        return;
    }
    _set_state(_state);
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
    for (const CanvasDrawItem& item : frame.items)
        if (item.commands) draw_list(*item.commands, item.transform, item.modulate, item.blend, item.material);
}

void GlCanvasRenderer::draw_list(const CanvasCommandList& list, const Transform2D& transform, Color modulate,
                                 BlendMode blend, const std::optional<ShaderMaterial>* material) {
    if (!_vao) return;
    ListState st;
    st.base = Transform2D::scaling({_scale, _scale}) * transform;
    st.xf = st.base;
    st.modulate = modulate;
    st.blend = blend;
    st.material = material && *material ? &**material : nullptr;
    for (const CanvasCommand& c : list.commands()) _draw_command(c, st);
}

void GlCanvasRenderer::_draw_command(const CanvasCommand& command, ListState& st) {
    BatchState plain;
    plain.blend = st.blend;
    plain.material = st.material;
    plain.clip = st.clip;
    const Transform2D& xf = st.xf;
    const float px_scale = scale_of(xf);
    auto line_px = [&](float width) { return width < 0 ? 1.0f : width * px_scale; };
    auto textured = [&](TextureHandle tex, TextureFilter filter, bool repeat) {
        BatchState s = plain;
        s.texture = tex;
        s.gl_texture = tex.valid() ? _cache.gl_texture(tex) : 0;
        s.linear = filter == TextureFilter::LINEAR;
        s.repeat = repeat;
        return s;
    };
    auto points_px = [&](const std::vector<Vector2>& pts) {
        std::vector<Vector2> out;
        out.reserve(pts.size());
        for (Vector2 p : pts) out.push_back(xf.xform(p));
        return out;
    };
    auto colors_tinted = [&](const std::vector<Color>& colors) {
        std::vector<Color> out;
        out.reserve(colors.size());
        for (Color c : colors) out.push_back(tinted(c, st.modulate));
        return out;
    };
    // A quad of texture pixels `src` drawn over the item-space rectangle `dst`.
    auto texture_quad = [&](std::vector<CanvasVertex>& out, Rect2 dst, Rect2 src_uv, Color color, float rotation,
                            bool flip_h, bool flip_v) {
        Vector2 corners[4] = {dst.position, {dst.end().x, dst.position.y}, dst.end(), {dst.position.x, dst.end().y}};
        if (rotation != 0.0f) {
            const Vector2 c = dst.center();
            const float cs = std::cos(rotation), sn = std::sin(rotation);
            for (Vector2& p : corners) {
                const Vector2 d = p - c;
                p = c + Vector2{d.x * cs - d.y * sn, d.x * sn + d.y * cs};
            }
        }
        float u0 = src_uv.position.x, v0 = src_uv.position.y, u1 = src_uv.end().x, v1 = src_uv.end().y;
        if (flip_h) std::swap(u0, u1);
        if (flip_v) std::swap(v0, v1);
        const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        CanvasVertex q[4];
        for (int i = 0; i < 4; ++i) q[i] = vtx(xf.xform(corners[i]), uvs[i], color);
        CanvasTessellator(out).quad(q);
    };
    auto uv_of = [&](TextureHandle tex, Rect2 px) {
        int w = 1, h = 1;
        if (!_cache.size_of(tex, w, h)) {
            w = std::max(_textures.width(tex), 1);
            h = std::max(_textures.height(tex), 1);
        }
        return Rect2{px.position.x / w, px.position.y / h, px.size.x / w, px.size.y / h};
    };

    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, canvas::Line>) {
                CanvasTessellator(_geometry(plain))
                    .segment(xf.xform(c.from), xf.xform(c.to), tinted(c.color, st.modulate),
                             tinted(c.color, st.modulate), line_px(c.width), c.antialiased);
            } else if constexpr (std::is_same_v<T, canvas::Polyline>) {
                CanvasTessellator(_geometry(plain))
                    .polyline(points_px(c.points), colors_tinted(c.colors), line_px(c.width), c.antialiased);
            } else if constexpr (std::is_same_v<T, canvas::Multiline>) {
                auto pts = points_px(c.points);
                auto cols = colors_tinted(c.colors);
                CanvasTessellator t(_geometry(plain));
                for (size_t i = 0; i + 1 < pts.size(); i += 2) {
                    const Color col = cols.size() == 1 ? cols[0] : cols[std::min(i / 2, cols.size() - 1)];
                    t.segment(pts[i], pts[i + 1], col, col, line_px(c.width), c.antialiased);
                }
            } else if constexpr (std::is_same_v<T, canvas::Arc>) {
                std::vector<Vector2> pts;
                const int n = std::max(c.point_count, 2);
                for (int i = 0; i < n; ++i) {
                    const float a = c.start_angle + (c.end_angle - c.start_angle) * i / static_cast<float>(n - 1);
                    pts.push_back(xf.xform(c.center + Vector2{std::cos(a), std::sin(a)} * c.radius));
                }
                CanvasTessellator(_geometry(plain))
                    .polyline(pts, {tinted(c.color, st.modulate)}, line_px(c.width), c.antialiased);
            } else if constexpr (std::is_same_v<T, canvas::Circle>) {
                const Color col = tinted(c.color, st.modulate);
                const float r_px = c.radius * px_scale;
                CanvasTessellator t(_geometry(plain));
                if (c.filled) {
                    const Vector2 centre = xf.xform(c.center);
                    if (std::fabs(xf.x.length() - xf.y.length()) < 1e-3f * xf.x.length()) {
                        t.filled_circle(centre, r_px, col, c.antialiased);
                    } else {  // stretched: a polygon in item space
                        std::vector<Vector2> pts;
                        const int n = CanvasTessellator::circle_segments(r_px);
                        for (int i = 0; i < n; ++i) {
                            const float a = 6.28318530718f * i / n;
                            pts.push_back(xf.xform(c.center + Vector2{std::cos(a), std::sin(a)} * c.radius));
                        }
                        t.polygon(pts, {col}, {});
                    }
                } else {
                    std::vector<Vector2> pts;
                    const int n = CanvasTessellator::circle_segments(r_px);
                    for (int i = 0; i < n; ++i) {
                        const float a = 6.28318530718f * i / n;
                        pts.push_back(xf.xform(c.center + Vector2{std::cos(a), std::sin(a)} * c.radius));
                    }
                    t.polyline(pts, {col}, line_px(c.width), c.antialiased, true);
                }
            } else if constexpr (std::is_same_v<T, canvas::RectShape>) {
                const Color col = tinted(c.color, st.modulate);
                const Vector2 p0 = c.rect.position, p1 = c.rect.end();
                std::vector<Vector2> pts = {xf.xform(p0), xf.xform({p1.x, p0.y}), xf.xform(p1), xf.xform({p0.x, p1.y})};
                CanvasTessellator t(_geometry(plain));
                if (c.filled) {
                    CanvasVertex q[4];
                    for (int i = 0; i < 4; ++i) q[i] = vtx(pts[i], {}, col);
                    t.quad(q);
                } else {
                    t.polyline(pts, {col}, line_px(c.width), c.antialiased, true);
                }
            } else if constexpr (std::is_same_v<T, canvas::Polygon>) {
                BatchState s = c.texture.valid() ? textured(c.texture, TextureFilter::LINEAR, false) : plain;
                std::vector<Vector2> uvs;
                if (c.texture.valid() && !c.uvs.empty())
                    for (Vector2 uv : c.uvs) uvs.push_back(uv_of(c.texture, Rect2{uv, {}}).position);
                CanvasTessellator(_geometry(s)).polygon(points_px(c.points), colors_tinted(c.colors), uvs);
            } else if constexpr (std::is_same_v<T, canvas::TextureRect>) {
                if (!_textures.is_valid(c.texture)) return;
                int tw = _textures.width(c.texture), th = _textures.height(c.texture);
                _cache.size_of(c.texture, tw, th);  // render targets are larger than their registry stand-in
                const Rect2 src_px = c.source ? *c.source : Rect2{0, 0, static_cast<float>(tw), static_cast<float>(th)};
                Rect2 uv = uv_of(c.texture, src_px);
                if (c.tile && src_px.size.x > 0 && src_px.size.y > 0)
                    uv.size = Vector2{uv.size.x * c.rect.size.x / src_px.size.x, uv.size.y * c.rect.size.y / src_px.size.y};
                texture_quad(_geometry(textured(c.texture, c.filter, c.tile)), c.rect, uv,
                             tinted(c.modulate, st.modulate), c.rotation, c.flip_h, c.flip_v);
            } else if constexpr (std::is_same_v<T, canvas::NineSlice>) {
                if (!_textures.is_valid(c.texture)) return;
                auto& out = _geometry(textured(c.texture, c.filter, false));
                const Color col = tinted(c.modulate, st.modulate);
                // Margins shrink evenly when the box is smaller than its corners.
                float l = c.margin_left, r = c.margin_right, t = c.margin_top, b = c.margin_bottom;
                const float kx = (l + r) > c.rect.size.x && l + r > 0 ? c.rect.size.x / (l + r) : 1.0f;
                const float ky = (t + b) > c.rect.size.y && t + b > 0 ? c.rect.size.y / (t + b) : 1.0f;
                const float dx[4] = {c.rect.position.x, c.rect.position.x + l * kx, c.rect.end().x - r * kx,
                                     c.rect.end().x};
                const float dy[4] = {c.rect.position.y, c.rect.position.y + t * ky, c.rect.end().y - b * ky,
                                     c.rect.end().y};
                const float sx[4] = {c.source.position.x, c.source.position.x + l, c.source.end().x - r,
                                     c.source.end().x};
                const float sy[4] = {c.source.position.y, c.source.position.y + t, c.source.end().y - b,
                                     c.source.end().y};
                for (int row = 0; row < 3; ++row)
                    for (int col_i = 0; col_i < 3; ++col_i) {
                        if (row == 1 && col_i == 1 && !c.draw_center) continue;
                        const Rect2 d{dx[col_i], dy[row], dx[col_i + 1] - dx[col_i], dy[row + 1] - dy[row]};
                        if (!(d.size.x > 0) || !(d.size.y > 0)) continue;
                        const Rect2 s{sx[col_i], sy[row], sx[col_i + 1] - sx[col_i], sy[row + 1] - sy[row]};
                        texture_quad(out, d, uv_of(c.texture, s), col, 0.0f, false, false);
                    }
            } else if constexpr (std::is_same_v<T, canvas::Text>) {
                std::vector<GlyphQuad> quads;
                auto draw_pass = [&](int outline, Color color, Vector2 offset) {
                    quads.clear();
                    _fonts.layout_quads(c.font, c.size, c.text, c.align, c.max_width, outline, quads);
                    for (const GlyphQuad& g : quads) {
                        Rect2 dst = g.dest;
                        dst.position += c.position + offset;
                        texture_quad(_geometry(textured(g.texture, TextureFilter::LINEAR, false)), dst,
                                     uv_of(g.texture, g.source), tinted(color, st.modulate), 0.0f, false, false);
                    }
                };
                if (c.shadow_color.a > 0 && (c.shadow_offset.x != 0 || c.shadow_offset.y != 0))
                    draw_pass(c.outline_size, c.shadow_color, c.shadow_offset);
                if (c.outline_size > 0 && c.outline_color.a > 0) draw_pass(c.outline_size, c.outline_color, {});
                draw_pass(0, c.color, {});
            } else if constexpr (std::is_same_v<T, canvas::SetBlend>) {
                st.blend = c.mode;
            } else if constexpr (std::is_same_v<T, canvas::SetMaterial>) {
                st.material = c.material ? &*c.material : nullptr;
            } else if constexpr (std::is_same_v<T, canvas::SetClip>) {
                if (!c.rect) {
                    st.clip = {};
                    return;
                }
                Rect2 box{xf.xform(c.rect->position), {}};
                box = box.expand(xf.xform({c.rect->end().x, c.rect->position.y}));
                box = box.expand(xf.xform(c.rect->end()));
                box = box.expand(xf.xform({c.rect->position.x, c.rect->end().y}));
                st.clip.on = true;
                st.clip.x = static_cast<int>(std::floor(box.position.x));
                st.clip.y = static_cast<int>(std::floor(box.position.y));
                st.clip.w = static_cast<int>(std::ceil(box.end().x)) - st.clip.x;
                st.clip.h = static_cast<int>(std::ceil(box.end().y)) - st.clip.y;
            } else if constexpr (std::is_same_v<T, canvas::SetTransform>) {
                st.xf = st.base * c.transform;
            }
        },
        command);
}

}  // namespace qel
