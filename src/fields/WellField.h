#pragma once
// A gravity well: bends flying shots within 160 px toward its centre at
// every step, and at every live seat's turn start throws the units within
// 160 px toward it in a short hop. It neither hurts nor digs, and ends as a
// black hole does.

#include "fields/LastingField.h"

namespace qel {

class WellField : public LastingField {
public:
    static constexpr double RADIUS = 160.0;
    static constexpr double PULL = 0.22;
    static constexpr double HOP = 40.0;
    static constexpr double HOP_TICKS = 12.0;
    static constexpr int TURNS = 3;

    WellField() : LastingField("WellField") {
        add_to_group("hold_emitters");
        add_to_group("turn_start_listeners");
        set_z_index(1);
        set_z_as_relative(false);
    }

    UnitRef owner_player;
    int turn_count = 0;
    double _phase = 0.0;

protected:
    void step() override;
    void turn_start(int seat) override;
    int64_t kind_code() const override { return 6; }
    void hash_own(std::vector<int64_t>& out) const override;
    void hold_visual(double delta) override { _phase += 50.0 * delta; }
    void on_draw(CanvasCommandList& canvas) override;
};

}  // namespace qel
