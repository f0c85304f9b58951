#pragma once
// A rune trap hung in the air: it settles for 25 steps, then the first unit
// of any side (its caster too) whose centre comes within 12 + size / 2 sets
// it off, and land at or round its centre puts it out without a blast. The
// blast is the glyph blast record strengthened by the caster's energiser
// buffs; its shot explodes at once and never joins the live shots, so no
// turn waits for it.

#include <cstdint>
#include <vector>

#include "combat/UnitRef.h"
#include "fields/LastingField.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class LensSpot;

class ArcaneGlyph : public LastingField {
public:
    static constexpr int SETTLE = 25;
    static constexpr double RADIUS = 12.0;
    static constexpr double LENS_RADIUS = 16.0;
    static constexpr const char* BLAST_RECORD = "Spells/Book of Arcane/Spells/arcane_glyph_blast";

    ArcaneGlyph();

    UnitRef caster;
    int age = 0;
    int counter = 0;
    int rune = 0;

    // A new glyph at a point in the match's projectile container.
    using LastingField::place;
    static ArcaneGlyph* place(Combat& game, const UnitRef& caster, Point2 at);
    // The rune picture of a point: (floor x + 3 floor y) AND 7.
    static int rune_of(Point2 at);
    // The pulse shown, with the hold steps on top of the counter.
    int shown_counter() const;

protected:
    void begin() override;
    void step() override;
    int64_t kind_code() const override { return 41; }
    void hash_own(std::vector<int64_t>& out) const override;
    void redraw() override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _detonate();
    ObjectRef<LensSpot> _lens;
};

}  // namespace qel
