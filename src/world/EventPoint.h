#pragma once
// A binary64 point of the map events' rules (the projectiles' own precision).

namespace qel {

struct EventPoint {
    double x = 0.0;
    double y = 0.0;
};

}  // namespace qel
