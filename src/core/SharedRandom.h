#pragma once
// A source of the simulation's shared random sequence, as DetMath sees it.
// The world's SharedSequence is the one a match uses; tests may hand DetMath
// a source of their own.

namespace qel {

class SharedRandom {
public:
    virtual ~SharedRandom() = default;
    // One uniform real in [0, 1) from the sequence; every call advances it.
    virtual double randf() = 0;
};

}  // namespace qel
