/*
 * Sets the tree's time scale and raises its step cap to match.
 */
#include "match/SimSpeed.h"

#include <algorithm>

#include "match/Game.h"
#include "platform/scene/SceneTree.h"

namespace qel {

void SimSpeed::set(double k) {
    SceneTree* t = _game.tree();
    // Written as a negation so that NaN is refused too.
    if (!t || !(k > 0.0)) return;
    t->set_fixed_rate(Game::TICK_RATE);
    t->set_time_scale(k);
    // A k of 2 doubles the cap; below 1 it stays at the default.
    t->set_max_steps_per_frame(
        std::max(SceneTree::DEFAULT_MAX_STEPS, static_cast<int>(SceneTree::DEFAULT_MAX_STEPS * k + 0.5)));
}

}  // namespace qel
