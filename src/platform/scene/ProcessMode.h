#pragma once

namespace qel {

// Whether an object's frame and fixed-rate callbacks run, relative to the
// tree's pause. INHERIT takes the parent's mode (PAUSABLE at the root).
enum class ProcessMode {
    INHERIT = 0,
    PAUSABLE = 1,     // runs while the tree is not paused
    WHEN_PAUSED = 2,  // runs only while the tree is paused
    ALWAYS = 3,       // runs whether paused or not
    DISABLED = 4,     // never runs
};

// The decision itself, for a mode already resolved (never INHERIT).
constexpr bool process_mode_runs(ProcessMode resolved, bool paused) {
    switch (resolved) {
        case ProcessMode::PAUSABLE: return !paused;
        case ProcessMode::WHEN_PAUSED: return paused;
        case ProcessMode::ALWAYS: return true;
        case ProcessMode::DISABLED: return false;
        case ProcessMode::INHERIT: return !paused;
    }
    return false;
}

}  // namespace qel
