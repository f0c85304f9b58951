/*
 * Builds the practice target's body mask and hands the shape made from it to the minion, once,
 * together with its view.
 */
#include "practice/PracticeTarget.h"

#include "core/BehaviorRegistry.h"
#include "practice/TargetView.h"
#include "units/Creature.h"

namespace qel {

const Image& PracticeTarget::body_mask() {
    static const Image mask = [] {
        Image m(SIZE, SIZE);
        const Color8 solid{255, 255, 255, 255};
        // A pixel belongs when its squared distance is at most 100: (42, 32) gives exactly 100 and
        // is in, (42, 33) gives 101 and is out.
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if ((x - 32) * (x - 32) + (y - 32) * (y - 32) <= BODY_RADIUS * BODY_RADIUS) m.set_pixel(x, y, solid);
        m.set_pixel(32, 63, solid);
        return m;
    }();
    return mask;
}

TowerShapePtr PracticeTarget::body_shape() {
    static const TowerShapePtr shape = TowerShape::for_texture(body_mask());
    return shape;
}

void PracticeTarget::register_behavior() {
    BehaviorRegistry::add(BehaviorKind::MINION, BEHAVIOR_NAME, [] { return std::make_unique<PracticeTarget>(); });
}

void PracticeTarget::on_fixed_process(double delta) {
    (void)delta;
    // The flag is set only once a live creature has its mover; until then each tick tries again.
    if (body_given) return;
    Creature* c = creature.get();
    if (!c || c->is_being_freed() || !c->mover) return;
    body_given = true;
    c->set_silhouette_body(body_shape());
    c->add(std::make_unique<TargetView>());
}

}  // namespace qel
