/*
 * Draws light discs from one cached texture and rings from a shader over a white texture, both as
 * squares of side 2 * radius centred on the point. The intensity decides what can appear: discs
 * need more than 1, rings less than 0. The caller prepares the item first, with the additive blend
 * mode for glows and a ring material for draw_ring().
 */
#include "presentation/GlowBlob.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"

namespace qel {

namespace {
// Alpha rises from the centre to the rim. With m = 2 it reaches zero at u2 = 0.5, so everything
// inside about 0.71 of the radius is discarded.
const char* RING_SHADER = R"(uniform float m;
void fragment() {
    vec2 p = UV * 2.0 - 1.0;
    float u2 = dot(p, p);
    if (u2 >= 1.0) discard;
    float a = 1.0 - m * (1.0 - u2);
    if (a <= 0.0) discard;
    COLOR = vec4(1.0, 1.0, 1.0, min(a, 1.0)) * v_color;
}
)";
}  // namespace

Image GlowBlob::disc_image() {
    Image img(TEX_SIZE, TEX_SIZE);
    // Half is 31.5, so pixels 0 and 63 map to exactly -1 and 1 and the whole border gets alpha 0.
    const double half = (TEX_SIZE - 1) / 2.0;
    for (int y = 0; y < TEX_SIZE; ++y)
        for (int x = 0; x < TEX_SIZE; ++x) {
            const double s = (x - half) / half, t = (y - half) / half;
            const double d2 = s * s + t * t;
            const double a = d2 < 1.0 ? 1.0 - d2 : 0.0;
            img.set_pixel(x, y, Color8{255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255.0))});
        }
    return img;
}

TextureHandle GlowBlob::texture() {
    static TextureHandle tex = TextureRegistry::shared().create(disc_image());
    return tex;
}

TextureHandle GlowBlob::white() {
    static TextureHandle tex = TextureRegistry::shared().create(Image(2, 2, Color8{255, 255, 255, 255}));
    return tex;
}

bool GlowBlob::_radius_ok(float radius) {
    if (std::isfinite(radius) && radius <= MAX_RADIUS) return true;
    // One flag serves all glows, so only the first refused radius is logged.
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::warn("GLOW ", "glow radius ", radius, " refused");
    }
    return false;
}

void GlowBlob::draw_blob(CanvasCommandList& ci, Vector2 at, float radius, float intensity) {
    draw_tinted(ci, at, radius, intensity, Color::white());
}

void GlowBlob::draw_tinted(CanvasCommandList& ci, Vector2 at, float radius, float intensity, Color tint) {
    // The negated comparisons also reject NaN, which fails every ordering test.
    if (!(radius > 0.5f) || !(intensity > 1.0f) || !_radius_ok(radius)) return;
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
    // Intensity 128 gives 0.5, and 256 or more gives 1. It replaces the tint's own alpha.
    const float k = std::clamp(intensity / 256.0f, 0.0f, 1.0f);
    TextureDrawOptions o;
    o.modulate = Color(tint.r, tint.g, tint.b, k);
    ci.draw_texture_rect(texture(), Rect2{{at.x - radius, at.y - radius}, {2 * radius, 2 * radius}}, o);
}

ShaderHandle GlowBlob::ring_shader() {
    static ShaderHandle shader = ShaderRegistry::shared().add("glow_ring", RING_SHADER);
    return shader;
}

ShaderMaterial GlowBlob::ring_material() {
    ShaderMaterial m;
    m.shader = ring_shader();
    m.set_param("m", 2.0f);
    return m;
}

void GlowBlob::draw_ring(CanvasItem& item, CanvasCommandList& ci, Vector2 at, float radius, float intensity) {
    if (!(radius > 0.5f) || !(intensity < 0.0f) || !_radius_ok(radius)) return;
    if (!item.material() || !item.material()->shader.valid()) return;
    // The material is copied, changed and set back. Intensity -256 gives m = 2 and -128 gives 1.5,
    // so a stronger ring is also a narrower one.
    ShaderMaterial mat = *item.material();
    mat.set_param("m", (256.0f - intensity) / 256.0f);
    item.set_material(std::move(mat));
    TextureDrawOptions o;
    ci.draw_texture_rect(white(), Rect2{{at.x - radius, at.y - radius}, {2 * radius, 2 * radius}}, o);
}

}  // namespace qel
