#pragma once
// The simulation's one shared random sequence, as DetMath sees it. The match
// controller owns the generator, reseeds it every tick and installs it here;
// DetMath only scales the draws.

namespace qel {

class SharedRandom {
public:
    virtual ~SharedRandom() = default;
    // One uniform real in [0, 1) from the sequence; every call advances it.
    virtual double randf() = 0;
};

}  // namespace qel
