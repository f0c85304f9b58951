/*
 * Turns displayed frames into run_frame calls. The measuring overload stores its time point before
 * the tree runs, so time spent inside run_frame counts towards the next delta.
 */
#include "platform/scene/FrameDriver.h"

#include "platform/scene/SceneTree.h"

namespace qel {

double FrameDriver::frame() {
    const auto now = std::chrono::steady_clock::now();
    double delta = _tree.fixed_step();
    if (_started) delta = std::chrono::duration<double>(now - _last).count();
    _started = true;
    _last = now;
    if (delta > MAX_FRAME_GAP || delta < 0.0) delta = _tree.fixed_step();
    _tree.run_frame(delta);
    return delta;
}

void FrameDriver::frame(double wall_delta) {
    if (wall_delta > MAX_FRAME_GAP || wall_delta < 0.0) wall_delta = _tree.fixed_step();
    _tree.run_frame(wall_delta);
}

}  // namespace qel
