/*
 * Follows the caster and drops one glyph per step on a circle round it. step() moves the ring,
 * asks spot() for the place and then advances age, which both sets the angle through units() and
 * ends the ring.
 */
#include "spells/arcane/GlyphRing.h"

#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "spells/SpellAngles.h"
#include "spells/arcane/ArcaneGlyph.h"
#include "units/Player.h"

namespace qel {

GlyphRing* GlyphRing::cast(Combat& game, const UnitRef& caster) {
    auto r = std::make_unique<GlyphRing>();
    r->caster = caster;
    r->place(caster.position());
    return static_cast<GlyphRing*>(LastingField::add_to(game, std::move(r)));
}

int64_t GlyphRing::units(Point2 c, int age) {
    const int64_t sum = age + static_cast<int64_t>(std::floor(c.x)) + static_cast<int64_t>(std::floor(c.y));
    // With coordinates summing to 0, age 20 gives 4096 * 20 / 100 = 819 units, about 36 degrees.
    return 4096 * sum / 100;
}

Point2 GlyphRing::spot(Point2 c, int age, double radius) {
    const double a = static_cast<double>(units(c, age)) / 8192.0 * SpellAngles::TWO_PI;
    return Point2{c.x + DetMath::sin(a) * radius, c.y + DetMath::cos(a) * radius};
}

void GlyphRing::step() {
    if (!caster.alive() || !game) {
        end();
        return;
    }
    const Point2 c = caster.position();
    const Player* p = caster.player();
    const bool form = p && p->arcane_form;
    const double radius = form ? RING * p->CHARACTER_SIZE / 32.0 : RING;
    place(c);
    ArcaneGlyph::place(*game, caster, spot(c, age, radius));
    age += form ? ARCANE_FORM_AGE_STEP : AGE_STEP;
    // Tested after placing, so in steps of 20 the last glyph is the one at age 180.
    if (age >= LAST_AGE) end();
}

void GlyphRing::hash_own(std::vector<int64_t>& out) const {
    out.insert(out.end(), {game ? game->hash_key(caster) : -1, age});
}

}  // namespace qel
