/*
 * Hangs a trap at a fixed point and, once it has settled, looks for units and land near it.
 * place() fills in the caster and position and hands the field over, begin() adds the lens and
 * picks the rune, and step() advances the pulse and decides between a blast and a quiet end.
 * _detonate() builds the blast as a shot of its own and explodes it within the same call.
 */
#include "spells/arcane/ArcaneGlyph.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/gfx/CanvasCommandList.h"
#include "spells/LensSpot.h"
#include "spells/ChildLaunch.h"
#include "spells/effects/Energiser.h"
#include "spells/effects/MatchUnits.h"

namespace qel {

ArcaneGlyph::ArcaneGlyph() : LastingField("ArcaneGlyph") {
    add_to_group("hold_emitters");
    set_z_index(4);
    set_z_as_relative(false);
}

ArcaneGlyph* ArcaneGlyph::place(Combat& game, const UnitRef& caster, Point2 at) {
    auto g = std::make_unique<ArcaneGlyph>();
    g->caster = caster;
    g->place(at);
    return static_cast<ArcaneGlyph*>(LastingField::add_to(game, std::move(g)));
}

int ArcaneGlyph::rune_of(Point2 at) {
    const int64_t x = static_cast<int64_t>(std::floor(at.x));
    const int64_t y = static_cast<int64_t>(std::floor(at.y));
    // The mask gives 0 to 7 for negative sums too: x = -1, y = 0 gives 7.
    return static_cast<int>((x + 3 * y) & 7);
}

int ArcaneGlyph::shown_counter() const {
    // Hold steps are added only to the shown value, which wraps into -128 to 127; a counter of 128
    // shows as -128.
    int v = (counter + 8 * hold_ticks() + 128) % 256;
    if (v < 0) v += 256;
    return v - 128;
}

void ArcaneGlyph::begin() {
    auto lens = std::make_unique<LensSpot>();
    lens->set_radius(static_cast<float>(LENS_RADIUS));
    _lens = ObjectRef<LensSpot>(add(std::move(lens)));
    rune = rune_of(centre);
}

void ArcaneGlyph::step() {
    counter += 8;
    if (counter > 128) counter -= 256;
    // Neither units nor land are tested while settling: the 25th step raises age to 25 and
    // returns, so the 26th is the first to test.
    if (age < SETTLE) {
        ++age;
        return;
    }
    if (!game) return;
    // Units come before land, so a unit in reach still sets off the blast on a step where land
    // would end the glyph.
    for (const UnitRef& u : MatchUnits::all(*game, true)) {
        if (DetMath::dist(u.position(), centre) < RADIUS + u.size() / 2.0) {
            _detonate();
            return;
        }
    }
    const PixelTerrain* t = game->terrain();
    if (!t) return;
    const int x = static_cast<int>(std::floor(centre.x)), y = static_cast<int>(std::floor(centre.y));
    if (t->is_solid(x, y) || t->is_solid_circle(x, y, static_cast<int>(RADIUS))) end();
}

void ArcaneGlyph::_detonate() {
    end();
    Combat* g = game;
    SpellPtr record = ChildLaunch::record(BLAST_RECORD);
    if (!g || !record) return;
    // A dead caster leaves the blast unowned, and the boost is then worked out for an empty
    // reference.
    const UnitRef owner = caster.alive() ? caster : UnitRef{};
    record = Energiser::boosted(record, g, owner);
    Projectile* p = g->_make_projectile(centre);
    if (!p) return;
    p->setup_with_spell(record, Point2{0.0, 1.0}, 0.0, g->terrain(), owner);
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    p->game_ref = g;
    // Connected before _explode(), or the match would miss the explosion.
    p->exploded.connect([g](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
        g->_on_projectile_exploded(at, r, s, hit, v);
    });
    p->_explode();
}

void ArcaneGlyph::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(caster) : -1, age, counter, rune});
}

void ArcaneGlyph::redraw() {
    if (LensSpot* l = _lens.get()) l->set_intensity(static_cast<float>(256 - std::abs(shown_counter())));
    queue_redraw();
}

void ArcaneGlyph::on_draw(CanvasCommandList& canvas) {
    if (field_gone()) return;
    // The rune art's stand-in: a diamond, a stroke turned by the rune, a dot.
    const Color c{0.85f, 0.55f, 1.0f, 0.95f};
    canvas.draw_polyline({{0, -9}, {7, 0}, {0, 9}, {-7, 0}, {0, -9}}, c, 1.5f);
    // Each rune turns the stroke 45 degrees; it runs both ways from the centre, so runes 1 and 5
    // look alike.
    const float a = static_cast<float>(rune) * 3.14159265f / 4.0f;
    const Vector2 d{5.0f * std::cos(a), 5.0f * std::sin(a)};
    canvas.draw_line(Vector2{-d.x, -d.y}, d, c, 1.5f);
    canvas.draw_circle(Vector2{0, 0}, 1.5f, c);
}

}  // namespace qel
