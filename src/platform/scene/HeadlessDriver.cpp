/*
 * Steps the tree one tick per frame. run_until asks done only after a frame, so a max_ticks of 0
 * returns false without asking.
 */
#include "platform/scene/HeadlessDriver.h"

#include "platform/scene/SceneTree.h"

namespace qel {

void HeadlessDriver::run_ticks(std::int64_t ticks) {
    for (std::int64_t i = 0; i < ticks; ++i) _tree.run_frame_ticks(1, _tree.fixed_step());
}

bool HeadlessDriver::run_until(const std::function<bool()>& done, std::int64_t max_ticks) {
    for (std::int64_t i = 0; i < max_ticks; ++i) {
        _tree.run_frame_ticks(1, _tree.fixed_step());
        if (done()) return true;
    }
    return false;
}

}  // namespace qel
