#pragma once
// A cloud of choking gas: at every live seat's turn start it bites every unit
// within its radius (rim included) for 5, as a direct hit with no caster;
// it ends at its owner's third turn start without biting, or when a
// sanctuary dispels it. No 50 Hz step: its picture runs on display time.

#include <vector>

#include "core/Spell.h"
#include "fields/LastingField.h"
#include "platform/gfx/GfxHandles.h"

namespace qel {

class ChokeCloud : public LastingField {
public:
    static constexpr int DAMAGE = 5;
    static constexpr int ACH_SPELL = 198;
    static constexpr int GAS_FRAMES = 8;
    static constexpr int BUBBLE_FRAMES = 6;

    ChokeCloud() : LastingField("ChokeCloud") {
        add_to_group("turn_start_listeners");
        add_to_group("hold_emitters");
        add_to_group("choke_gas");
        set_z_index(4);
        set_z_as_relative(false);
    }

    int owner_index = -1;
    double radius = 80.0;
    int turns = 3;
    int _turns_seen = 0;
    double _age = 0.0;

    struct Puff {
        double home_x, home_y, period, phase, drift;
    };
    struct Bubble {
        double x, period, phase;
        uint32_t number;
    };
    std::vector<Puff> puffs;
    std::vector<Bubble> bubbles;

    // Ends the cloud at once.
    void dispel() { end(); }
    bool sanctuary_dispel(Point2 at, double reach) override;
    // The damage record of one bite.
    static Spell bite_record();

    static void set_sheets(TextureHandle gas, TextureHandle bubbles) {
        _gas_sheet = gas;
        _bubble_sheet = bubbles;
    }
    // Advances the picture by display time (also while the match is frozen).
    void advance_picture(double delta);

protected:
    bool has_step() const override { return false; }
    void begin() override;
    void turn_start(int seat) override;
    int64_t kind_code() const override { return 2; }
    void hash_own(std::vector<int64_t>& out) const override;
    void hold_visual(double delta) override { advance_picture(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _bite();
    static inline TextureHandle _gas_sheet{};
    static inline TextureHandle _bubble_sheet{};
};

}  // namespace qel
