#pragma once
// The private generator of a behaviour's drawing-only jitter (dust, sparks).
// Never the shared sequence: each behaviour object gets its own stream from
// a running number, so drawing may differ between machines without touching
// the match.

#include <cstdint>

#include "platform/det/Pcg32.h"

namespace qel {

class DrawingRandom {
public:
    static Pcg32 make() {
        static uint64_t next = 1;
        return Pcg32(0x9e3779b97f4a7c15ULL * next++);
    }
};

}  // namespace qel
