#include "presentation/EnergiserAura.h"

#include <cmath>

#include "combat/Combat.h"
#include "match/Game.h"
#include "platform/gfx/ShaderRegistry.h"
#include "presentation/GlowBlob.h"
#include "presentation/WendrelLook.h"
#include "presentation/WendrelTickLook.h"
#include "units/Player.h"

namespace qel {

namespace {
// Opacity k rises from the clear centre to full at 16 px and falls to nothing
// at 46 px; the noise is two octaves of value noise over a sine hash of the
// lattice corners (taken modulo 64), drifting with t. A black layer of
// (1 - n) k under a magenta one of n k.
const char* AURA_SHADER = R"(uniform float t;
float corner(vec2 c) {
    c = mod(c, 64.0);
    return fract(sin(dot(c, vec2(127.1, 311.7))) * 43758.5453);
}
float value_noise(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = corner(i), b = corner(i + vec2(1.0, 0.0));
    float c = corner(i + vec2(0.0, 1.0)), d = corner(i + vec2(1.0, 1.0));
    return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}
void fragment() {
    vec2 p = (UV - 0.5) * 92.0;
    float d2 = dot(p, p);
    if (d2 > 2116.0) discard;
    float k = d2 < 256.0 ? d2 / 256.0 : 1.0 - (d2 - 256.0) / (2116.0 - 256.0);
    vec2 q = p * 0.5 + vec2(t, t);
    float n = 0.65 * value_noise(q * 0.25) + 0.35 * value_noise(q * 0.5);
    float black = (1.0 - n) * k;
    float magenta = n * k;
    float a = 1.0 - (1.0 - black) * (1.0 - magenta);
    vec3 rgb = a > 0.0 ? vec3(1.0, 0.0, 1.0) * (magenta / a) : vec3(0.0);
    COLOR = vec4(rgb, a);
}
)";

ShaderHandle aura_shader() {
    static ShaderHandle shader = ShaderRegistry::shared().add("energiser_aura", AURA_SHADER);
    return shader;
}
}  // namespace

EnergiserAura::EnergiserAura(const Game& game, const Combat& combat, int seat)
    : Node2D(NAME), _game(game), _combat(combat), _seat(seat) {
    set_z_index(Z);
    ShaderMaterial m;
    m.shader = aura_shader();
    m.set_param("t", 0.0f);
    set_material(std::move(m));
}

int EnergiserAura::aura_count(const Game& game, const Combat& combat, int seat) {
    if (!game.player(seat)) return 0;
    return combat.seat_tables.energiser_count(seat);
}

void EnergiserAura::on_enter_tree() {
    add_to_group(HOLD_SCENERY_GROUP);
    set_process(true);
}

void EnergiserAura::frame(double delta) {
    const Player* p = _game.player(_seat);
    if (!p || _game.player_dead(_seat) || aura_count(_game, _combat, _seat) <= 0) {
        queue_free();
        return;
    }
    // The middle of the aim body (a tower's middle in a tower), carried along
    // with the figure where it is drawn between ticks.
    const Vec2 origin = AimMeter::origin(p->aim_body());
    const WendrelLook* figure = WendrelTickLook::figure_of(*p);
    const Vector2 lead = figure ? figure->position() - Vector2{p->position.x, p->position.y} : Vector2{};
    set_position({origin.x + lead.x, origin.y + lead.y});
    if (std::isfinite(delta) && delta > 0.0) _t += TIME_RATE * delta;
    ShaderMaterial m = material() ? *material() : ShaderMaterial{};
    m.set_param("t", static_cast<float>(_t));
    set_material(std::move(m));
    queue_redraw();
}

void EnergiserAura::on_draw(CanvasCommandList& canvas) {
    canvas.draw_texture_rect(GlowBlob::white(), Rect2{{-SIDE / 2, -SIDE / 2}, {SIDE, SIDE}}, TextureDrawOptions{});
}

}  // namespace qel
