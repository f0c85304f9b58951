#pragma once
// What the flame shield and the flame wall share: a flame-sheet deflector
// that steps at 50 Hz on its own binary64 accumulator within the fields'
// clock, counts held ticks for its picture while the match holds, and is
// spent once its age reaches the spent age.

#include "combat/DeflectionEntity.h"
#include "combat/HeldDeflector.h"
#include "combat/UnitRef.h"

namespace qel {

class FlameSheetEntity : public DeflectionEntity, public HeldDeflector {
public:
    static constexpr double STEP = 1.0 / 50.0;
    static constexpr int SPENT_AGE = 250;
    static constexpr int SPENT_ALPHA = 64;

    void frame_step(double delta) override;
    void hold_tick(double dt) override;
    // One 50 Hz step of the sheet's own rule.
    virtual void step() = 0;

    bool spent() const { return _age >= SPENT_AGE; }
    int alpha() const { return spent() ? SPENT_ALPHA : 256; }

    UnitRef owner_entity;
    const UnitRef* followed_unit() const override { return follows_owner ? &owner_entity : nullptr; }
    Combat* game_ref = nullptr;
    SpellPtr _spell;
    int _age = 0;
    int _counter = 0;
    int _hold_ticks = 0;
    double _accum = 0.0;
    double _hold_accum = 0.0;
};

}  // namespace qel
