/*
 * Keeps lightning entries in seven parallel vectors and draws them as jagged, glowing lines. New
 * entries go through _push, which filters and converts the input; advance turns elapsed time into
 * whole steps, step ages and drops entries, and on_draw rebuilds each line from the stored
 * integers. One index means one entry in all seven vectors, so code that adds, moves or drops an
 * entry must touch every one.
 */
#include "presentation/LightningField.h"

#include <algorithm>
#include <cmath>

#include "presentation/FxFieldOf.h"
#include "presentation/FxInput.h"
#include "presentation/GlowBlob.h"
#include "presentation/OriginalBolt.h"

namespace qel {

LightningField::LightningField() : FxNode("LightningField", Clock::FIXED) {
    GlowBlob::use_material(*this);
    set_z_index(Z);
}

LightningField* LightningField::of(Node* game) { return fx_field_of<LightningField>(game, "LightningField"); }

void LightningField::_push(int kind, Vector2 at, Vector2 vec16, int age, int life) {
    if (!FxInput::finite(at, "lightning position") || !FxInput::finite(vec16, "lightning vector")) return;
    // A full pool drops the new entry and keeps those already showing.
    if (count() >= MAX_ENTRIES) return;
    _kind.push_back(kind);
    // Floor rather than a plain cast, so -0.5 lands on -1 and not on 0.
    _x.push_back(static_cast<int>(std::floor(at.x)));
    _y.push_back(static_cast<int>(std::floor(at.y)));
    _vx.push_back(static_cast<int>(std::lround(vec16.x)));
    _vy.push_back(static_cast<int>(std::lround(vec16.y)));
    _age.push_back(age);
    _life.push_back(life);
}

void LightningField::add_crackle(Vector2 at, Vector2 vel16) { _push(CRACKLE, at, vel16, 0, CRACKLE_LIFE); }

void LightningField::add_bolt(Vector2 from, Vector2 to, int life_ticks, int kind, int start_age) {
    if (!FxInput::finite(from, "bolt start")) return;
    life_ticks = std::clamp(life_ticks, 0, MAX_LIFE);
    start_age = std::clamp(start_age, -MAX_LIFE, MAX_LIFE);
    // The entry is placed at the end point with the start-to-end vector times 16: (10, 10) to (14,
    // 10) stores (64, 0). Life counts on from start_age, so the bolt lasts life_ticks steps
    // whatever age it starts at.
    _push(kind, to, Vector2{(to.x - from.x) * 16.0f, (to.y - from.y) * 16.0f}, start_age, start_age + life_ticks);
}

void LightningField::step() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < count(); ++i) {
        // Life 50 from age 0 survives 50 steps and goes on the 51st.
        if (++_age[i] > _life[i]) continue;
        if (out != i) {
            _kind[out] = _kind[i], _x[out] = _x[i], _y[out] = _y[i], _vx[out] = _vx[i], _vy[out] = _vy[i];
            _age[out] = _age[i], _life[out] = _life[i];
        }
        ++out;
    }
    for (auto* v : {&_kind, &_x, &_y, &_vx, &_vy, &_age, &_life}) v->resize(out);
}

void LightningField::advance(double delta) {
    const int steps = _steps.advance(delta);
    for (int i = 0; i < steps; ++i) step();
    // The step that drops the last entry leaves count() at 0, and its redraw is what wipes the
    // line.
    if (steps > 0 || count() > 0) queue_redraw();
}

// The glow starts at 15 at point 0 and fades along the line, faster with age. For a bolt of age
// 10, point 5 of 10 gives 255 - 125 = 130, shifted to 8. Breath stays at 15 along its whole length
// at age 20 and fades after that.
int LightningField::glow_of(int kind, int age, int i, int n) {
    if (n <= 0) return 0;
    switch (kind) {
        case CRACKLE: return (255 - age * 5 * i / n) >> 4;
        case BREATH: return (255 - i * (age * 25 - 500) / n) >> 4;
        default: return (255 - 25 * age * i / n) >> 4;
    }
}

float LightningField::line_opacity(int kind, int g) { return kind == CRACKLE ? g / 256.0f : 1.0f; }

void LightningField::on_draw(CanvasCommandList& canvas) {
    std::vector<Vector2> seg;
    std::vector<Color> colors;
    for (std::size_t e = 0; e < count(); ++e) {
        const std::vector<PointI> pts = OriginalBolt::points(_x[e], _y[e], _vx[e], _vy[e]);
        const int n = static_cast<int>(pts.size());
        for (int i = 0; i < n; ++i) {
            const int g = glow_of(_kind[e], _age[e], i, n);
            const Vector2 p{pts[static_cast<std::size_t>(i)].x + 0.5f, pts[static_cast<std::size_t>(i)].y + 0.5f};
            if (g > 1) GlowBlob::draw_blob(canvas, p, GLOW_RADIUS, static_cast<float>(g));
            const float op = line_opacity(_kind[e], g);
            // The last point has no successor, so n points give n - 1 segments: two entries in seg
            // and one in colors for each.
            if (i < n - 1 && op > 0.0f) {
                const PointI q = pts[static_cast<std::size_t>(i) + 1];
                seg.push_back(p);
                seg.push_back(Vector2{q.x + 0.5f, q.y + 0.5f});
                colors.push_back(Color(1, 1, 1, op));
            }
        }
    }
    if (!seg.empty()) canvas.draw_multiline_colors(std::move(seg), std::move(colors));
}

}  // namespace qel
