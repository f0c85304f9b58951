#pragma once
// The practice target's minion behaviour: at the first fixed-rate tick with a
// mover it gives the minion its body (a 21-px disc whose centre is 31 px
// above the feet, on a one-pixel stalk) and adds the swaying view. It never
// moves or casts; hit points and death are the minion's own.

#include <memory>

#include "combat/MinionBehavior.h"
#include "core/TowerShape.h"
#include "platform/image/Image.h"

namespace qel {

class PracticeTarget : public MinionBehavior {
public:
    static constexpr const char* BEHAVIOR_NAME = "practice_target_behavior";
    static constexpr int BODY_RADIUS = 10;
    static constexpr int SIZE = 64;

    // The 64 x 64 body mask (the disc round (32, 32) and the pixel (32, 63)).
    static const Image& body_mask();
    static TowerShapePtr body_shape();
    static void register_behavior();

    PracticeTarget() { set_fixed_process(true); }

    bool body_given = false;

protected:
    void on_fixed_process(double delta) override;
};

}  // namespace qel
