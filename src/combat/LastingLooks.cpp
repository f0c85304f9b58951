/*
 * Turns combat records into canvas commands: sheet frames, fading bolts, pulsing effects with a
 * motif per type, aura discs and the seed picture. Nothing is kept between calls, so the caller
 * supplies the age or time and the same arguments give the same commands. Positions stay in the
 * match's doubles until a command is built and are narrowed to float there. Within an effect the
 * ring and disc are issued before the motif.
 */
#include "combat/LastingLooks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qel {

namespace {

Vector2 v2(Point2 p) { return Vector2{static_cast<float>(p.x), static_cast<float>(p.y)}; }

constexpr double TAU = 6.283185307179586;

}  // namespace

void LastingLooks::draw_burst_frame(CanvasCommandList& canvas, TextureHandle sheet, int frame, Point2 at, double size) {
    // A frame outside the row shows its nearest end, so 9 draws frame 7 and -1 draws frame 0, and
    // the source rectangle stays inside the sheet.
    const int f = std::clamp(frame, 0, BURST_FRAMES - 1);
    // The size is a scale, not a pixel count: 0.5 draws the 100-pixel frame 50 wide.
    const float side = static_cast<float>(BURST_FRAME * size);
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect_region(
        sheet,
        Rect2{Vector2{static_cast<float>(at.x) - side / 2, static_cast<float>(at.y) - side / 2}, Vector2{side, side}},
        Rect2{Vector2{static_cast<float>(f * BURST_FRAME), 0.0f}, Vector2{BURST_FRAME, BURST_FRAME}}, o);
}

void LastingLooks::draw_bolt(CanvasCommandList& canvas, const ChainLightning::Bolt& bolt, Color colour, double age_s) {
    // The fade is linear: with a fade of 0.3 s, a bolt aged 0.15 s keeps half its alpha. At zero
    // or below nothing is issued, so the alpha never turns negative.
    const double left = 1.0 - age_s / ChainLightning::BOLT_FADE_S;
    if (left <= 0.0) return;
    std::vector<Vector2> pts;
    for (const Point2& p : bolt.points) pts.push_back(v2(p));
    // The book colour lightened by 0.3.
    Color c{colour.r + (1.0f - colour.r) * 0.3f, colour.g + (1.0f - colour.g) * 0.3f,
            colour.b + (1.0f - colour.b) * 0.3f, static_cast<float>(colour.a * left)};
    canvas.draw_polyline(std::move(pts), c, 3.0f);
}

void LastingLooks::draw_effect(CanvasCommandList& canvas, const PersistentEffect& e, double t) {
    const double strength = e.strength();
    // The shown radius swings between 0.70 and 1.00 of the effect's own, so the look never reaches
    // past the radius in the record. A radius of 100 moves between 70 and 100, about once in 2.1
    // s.
    const double r = e.radius * (0.85 + 0.15 * std::sin(3.0 * t));
    // The effect colour's own alpha is dropped; each command below sets its opacity from the
    // strength.
    const Color base{e.effect_color.r, e.effect_color.g, e.effect_color.b, 1.0f};
    const Vector2 at = v2(e.position);
    canvas.draw_arc(at, static_cast<float>(r), 0.0f, static_cast<float>(TAU), RING_SEGMENTS + 1,
                    Color{base.r, base.g, base.b, static_cast<float>(0.6 * strength)}, 2.0f);
    canvas.draw_circle(at, static_cast<float>(r), Color{base.r, base.g, base.b, static_cast<float>(0.2 * strength)});
    switch (e.effect_type) {
        case PersistentEffect::FIRE:
            for (int i = 0; i < 5; ++i) {
                // Five dots stand 72 degrees apart at 0.6 of the pulsing radius and circle at 2
                // radians per second, a full turn in about 3.1 s.
                const double a = 2.0 * t + i * TAU / 5.0;
                canvas.draw_circle(Vector2{static_cast<float>(e.position.x + std::cos(a) * r * 0.6),
                                           static_cast<float>(e.position.y + std::sin(a) * r * 0.6)},
                                   4.0f, Color{1.0f, 0.7f, 0.2f, static_cast<float>(0.4 * strength)});
            }
            break;
        case PersistentEffect::HEAL: {
            // This is the half-length of each arm: at a pulsing radius of 100 it is 15, so the
            // cross spans 30.
            const float h = static_cast<float>(r * 0.15);
            const Color g{0.3f, 1.0f, 0.3f, static_cast<float>(0.5 * strength)};
            canvas.draw_line(Vector2{at.x - h, at.y}, Vector2{at.x + h, at.y}, g, 3.0f);
            canvas.draw_line(Vector2{at.x, at.y - h}, Vector2{at.x, at.y + h}, g, 3.0f);
            break;
        }
        case PersistentEffect::DAMAGE_AURA:
            canvas.draw_circle(at, static_cast<float>(r / 2.0),
                               Color{0.3f, 0.0f, 0.4f, static_cast<float>(0.3 * strength)});
            break;
        case PersistentEffect::WEATHER:
            for (int i = 0; i < 14; ++i) {
                // The fraction of a large sine gives each index its own fixed column, so a drop
                // does not jump sideways between frames and no random generator is touched.
                const double s = 43758.5453 * std::sin(12.9898 * i);
                const double f = s - std::floor(s);
                const double x = (2.0 * f - 1.0) * r;
                // Drops fall 40 units per second and wrap over the height 2r, with 23 units
                // between neighbours. For r = 50, t = 1 and i = 2, 86 wraps to 86 and lands 36
                // below the centre.
                const double y = std::fmod(40.0 * t + 23.0 * i, 2.0 * r) - r;
                canvas.draw_circle(Vector2{static_cast<float>(e.position.x + x), static_cast<float>(e.position.y + y)},
                                   2.0f, Color{0.85f, 0.95f, 1.0f, static_cast<float>(0.7 * strength)});
            }
            break;
        case PersistentEffect::NONE: break;
    }
}

void LastingLooks::draw_aura(CanvasCommandList& canvas, const DamageAuras::Aura& a, Point2 centre, Color colour) {
    // The radius is read through the spell, so a record without one must leave before the draw.
    if (!a.spell || centre.is_none()) return;
    // The two alphas multiply: an aura at 0.5 in a colour of alpha 0.8 is drawn at 0.4.
    canvas.draw_circle(v2(centre), static_cast<float>(a.spell->aura_radius),
                       Color{colour.r, colour.g, colour.b, static_cast<float>(DamageAuras::alpha_of(a)) * colour.a});
}

void LastingLooks::draw_seed_preview(CanvasCommandList& canvas, TextureHandle picture, Vector2 picture_size,
                                     const TreeSeeds::Preview& p) {
    if (!p.visible) return;
    TextureDrawOptions o;
    o.filter = TextureFilter::NEAREST;
    o.modulate = Color{p.r, p.g, p.b, p.a};
    // The picture keeps its own size and is centred on the point: a 64 x 32 picture at (100, 100)
    // starts at (68, 84).
    canvas.draw_texture_rect(
        picture,
        Rect2{Vector2{static_cast<float>(p.at.x) - picture_size.x / 2, static_cast<float>(p.at.y) - picture_size.y / 2},
              picture_size},
        o);
}

}  // namespace qel
