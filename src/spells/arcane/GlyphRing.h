#pragma once
// The Arcane Glyph's ring: one glyph a step round where its caster stands
// now, 8192 angle units to a turn, the start angle taken from the caster's
// whole-pixel coordinates; ten glyphs 36 degrees apart, or twenty on a ring
// widened with the caster in arcane form. Ends with its caster.

#include <cstdint>
#include <vector>

#include "combat/UnitRef.h"
#include "fields/LastingField.h"

namespace qel {

class GlyphRing : public LastingField {
public:
    static constexpr double RING = 64.0;
    static constexpr int AGE_STEP = 20;
    static constexpr int ARCANE_FORM_AGE_STEP = 10;
    static constexpr int LAST_AGE = 200;

    GlyphRing() : LastingField("GlyphRing") {}

    UnitRef caster;
    int age = 0;

    static GlyphRing* cast(Combat& game, const UnitRef& caster);
    // Where the glyph of this age goes round a caster centre (radius given).
    static Point2 spot(Point2 c, int age, double radius);
    // The angle units of that spot: 4096 (age + floor cx + floor cy) / 100, truncated.
    static int64_t units(Point2 c, int age);

protected:
    void step() override;
    int64_t kind_code() const override { return 42; }
    void hash_own(std::vector<int64_t>& out) const override;
};

}  // namespace qel
