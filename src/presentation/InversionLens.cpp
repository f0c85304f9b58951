/*
 * Draws a square over the lens and lets a shader recolour the screen pixels under it, discarding
 * those outside the disc. The setters clamp a value and push it into the material. fold and
 * threshold repeat the shader's arithmetic on the CPU, so a change to one side needs the same
 * change on the other.
 */
#include "presentation/InversionLens.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/ShaderRegistry.h"
#include "platform/log/Log.h"
#include "presentation/GlowBlob.h"

namespace qel {

namespace {
// p is the offset from the centre in lens units. The output is opaque because the screen colour is
// already folded into it.
const char* LENS_SHADER = R"(uniform float intensity;
uniform float radius;
float fold(float c, float t) {
    if (t <= 0.0) return 255.0 - c;
    if (t >= 256.0) return c;
    if (c < t) return min(255.0, c + 256.0 - t);
    return t - t * (c - t) / (256.0 - t);
}
void fragment() {
    vec2 p = (UV * 2.0 - 1.0) * radius;
    float d2 = dot(p, p);
    float r2 = radius * radius;
    if (d2 >= r2) discard;
    float t = 256.0 - intensity * (1.0 - d2 / r2);
    vec3 c = floor(texelFetch(SCREEN_TEXTURE, ivec2(gl_FragCoord.xy), 0).rgb * 255.0 + 0.5);
    COLOR = vec4(fold(c.r, t) / 255.0, fold(c.g, t) / 255.0, fold(c.b, t) / 255.0, 1.0);
}
)";

bool finite_or_log(float v, const char* what) {
    if (std::isfinite(v)) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::warn("GLOW ", "lens ", what, " is not a number; kept as it was");
    }
    return false;
}
}  // namespace

InversionLens::InversionLens() : Node2D("InversionLens") {
    ShaderMaterial m;
    m.shader = shader();
    set_material(m);
    _push();
}

ShaderHandle InversionLens::shader() {
    static ShaderHandle s = ShaderRegistry::shared().add("inversion_lens", LENS_SHADER);
    return s;
}

// With t = 128, c = 28 gives 156 and c = 192 gives 128 - 128 * 64 / 128 = 64. The early return at
// 256 also keeps the divisor above zero.
int InversionLens::fold(int c, float t) {
    if (t <= 0.0f) return 255 - c;
    if (t >= 256.0f) return c;
    const float cf = static_cast<float>(c);
    if (cf < t) return static_cast<int>(std::min(255.0f, cf + 256.0f - t));
    return static_cast<int>(t - t * (cf - t) / (256.0f - t));
}

float InversionLens::threshold(float intensity, float radius, float d2) {
    const float r2 = radius * radius;
    if (!(r2 > 0.0f) || d2 >= r2) return 256.0f;
    return 256.0f - intensity * (1.0f - d2 / r2);
}

void InversionLens::set_intensity(float intensity) {
    if (!finite_or_log(intensity, "intensity")) return;
    _intensity = std::clamp(intensity, 0.0f, 256.0f);
    _push();
}

void InversionLens::set_radius(float radius) {
    if (!finite_or_log(radius, "radius")) return;
    _radius = std::clamp(radius, 0.0f, MAX_RADIUS);
    _push();
    // The square's size comes from the radius, so it has to be drawn again; intensity lives in the
    // material alone.
    queue_redraw();
}

void InversionLens::_push() {
    // Edits a copy of the current material, so the constructor must set one before its first push.
    ShaderMaterial m = *material();
    m.set_param("intensity", _intensity);
    m.set_param("radius", _radius);
    set_material(std::move(m));
}

void InversionLens::on_draw(CanvasCommandList& canvas) {
    if (_radius <= 0.0f) return;
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect(GlowBlob::white(), Rect2{{-_radius, -_radius}, {2 * _radius, 2 * _radius}}, o);
}

}  // namespace qel
