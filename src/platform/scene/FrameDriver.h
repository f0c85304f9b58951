#pragma once
// Feeds a tree with wall time for a windowed run: call frame() once per
// displayed frame. The first frame and any gap longer than MAX_FRAME_GAP
// (a debugger stop, a dragged window) count as one fixed step, so a stall
// never turns into a burst of catch-up ticks.

#include <chrono>

namespace qel {

class SceneTree;

class FrameDriver {
public:
    static constexpr double MAX_FRAME_GAP = 0.25;

    explicit FrameDriver(SceneTree& tree) : _tree(tree) {}

    // Measures the wall time since the previous call and runs one frame.
    // Returns the wall delta used.
    double frame();
    // Same with a given wall delta (for backends with their own clock).
    void frame(double wall_delta);

private:
    SceneTree& _tree;
    std::chrono::steady_clock::time_point _last{};
    bool _started = false;
};

}  // namespace qel
