#pragma once
// Runs a tree without a window: every frame runs exactly one tick and its
// frame callbacks see one fixed step of time, as fast as the machine goes.
// Match hosts, re-simulation and tests drive the game through it.

#include <cstdint>
#include <functional>

namespace qel {

class SceneTree;

class HeadlessDriver {
public:
    explicit HeadlessDriver(SceneTree& tree) : _tree(tree) {}

    // Runs `ticks` frames of one tick each.
    void run_ticks(std::int64_t ticks);
    // Runs until `done` answers true (checked after every frame) or
    // `max_ticks` frames ran. Returns whether `done` was met.
    bool run_until(const std::function<bool()>& done, std::int64_t max_ticks);

private:
    SceneTree& _tree;
};

}  // namespace qel
