/*
 * Adds frame time to a running clock and, when that reaches a new picture number, gives each track
 * with a live sprite its picture for it.
 */
#include "presentation/OutfitAnimator.h"

#include <cmath>

#include "platform/gfx/SpriteNode.h"

namespace qel {

OutfitAnimator::OutfitAnimator() : Node("OutfitAnimator") {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
}

void OutfitAnimator::advance(double dt) {
    // The negated test also refuses NaN, which would otherwise stay in `_t` for good.
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    _t += dt;
    const int k = static_cast<int>(_t * ANIM_FPS);
    if (k == _shown) return;
    _shown = k;
    for (Track& tr : tracks) {
        SpriteNode* s = tr.sprite.get();
        if (!s || tr.pictures.empty()) continue;
        // The remainder loops each track by its own length: at k = 7, three pictures show number
        // 1.
        s->set_texture(tr.pictures[k % tr.pictures.size()], tr.size);
    }
}

}  // namespace qel
