#pragma once
// What the settings record says about the map events; start-up fills it and
// hands it to the map events object when that is made.

#include <cstdint>

namespace qel {

struct MapEventSettings {
    bool enabled = true;
    bool zombie_monkeys = false;
    // The turn (all seats' turns counted) from which events strike; below 0
    // the events' own start.
    int64_t start_from = -1;
};

}  // namespace qel
