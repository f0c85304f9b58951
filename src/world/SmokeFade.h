#pragma once
// How the smoke view fades one item (a unit or an effect that follows units):
// its base opacity is remembered while it is dimmed, taken afresh when
// something else changed the opacity since the view last set it, and
// forgotten once the item is fully visible again.

#include <map>

namespace qel {

class SmokeFade {
public:
    static constexpr double CHANGED = 0.001;

    // The opacity the item gets for this frame's factor (0, 0.42 or 1).
    double apply(const void* item, double current_opacity, double factor);
    bool remembers(const void* item) const { return _memory.count(item) != 0; }
    void forget(const void* item) { _memory.erase(item); }

private:
    struct Memory {
        double base = 1.0;
        double set = 1.0;
    };
    // Keyed by the item only to find it again; never iterated, never part of
    // the simulation.
    std::map<const void*, Memory> _memory;
};

}  // namespace qel
