#pragma once
// A black hole: bends flying shots within 384 px toward its centre at every
// step; at every live seat's turn start it bites the units in its growing
// core (24 at the blast, then 40, 56, 64), digs the core and throws the units
// in reach toward it in a short hop. It ends at its owner's third turn start
// without biting, or at the first turn start after its owner is gone.

#include "core/Spell.h"
#include "fields/LastingField.h"

namespace qel {

class BlackHoleField : public LastingField {
public:
    static constexpr double REACH = 384.0;
    static constexpr double HOP = 96.0;
    static constexpr double HOP_TICKS = 16.0;
    static constexpr double PULL = 0.35;
    static constexpr double CORE_RADII[4] = {24.0, 40.0, 56.0, 64.0};
    static constexpr int TURNS = 3;
    static constexpr const char* CORE_SPELL_PATH = "Spells/Book of Void/Spells/black_hole_core";

    BlackHoleField() : LastingField("BlackHoleField") {
        add_to_group("hold_emitters");
        add_to_group("turn_start_listeners");
        set_z_index(1);
        set_z_as_relative(false);
    }

    UnitRef owner_player;
    int turn_count = 0;
    int turns_seen = 0;
    double _phase = 0.0;

    double core_radius() const { return CORE_RADII[turns_seen < 3 ? turns_seen : 3]; }

    // The core damage record; null when the content lacks it (logged once:
    // the bites deal nothing, the rest of the rule runs).
    static SpellPtr core_spell();
    static void set_core_spell(SpellPtr spell);

protected:
    void begin() override;
    void step() override;
    void turn_start(int seat) override;
    int64_t kind_code() const override { return 5; }
    void hash_own(std::vector<int64_t>& out) const override;
    void hold_visual(double delta) override { _phase += 50.0 * delta; }
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
