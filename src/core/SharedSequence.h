#pragma once
// The shared random sequence of one simulation: a PCG32 generator that the
// match reseeds at the start of every tick from the deterministic hash of
// [simulation seed, tick]. Every simulation draw takes from it, through
// DetMath::randf_range; presentation and bots keep private generators.

#include <cstdint>

#include "core/SharedRandom.h"
#include "platform/det/Pcg32.h"

namespace qel {

class SharedSequence final : public SharedRandom {
public:
    // One uniform real in [0, 1): one output of the generator.
    double randf() override { return generator.next_real(); }
    void reseed(uint64_t seed) { generator.seed(seed); }

    Pcg32 generator;
};

}  // namespace qel
