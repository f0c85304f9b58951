#pragma once
// The reticles' animation clock: a 16-bit phase that advances once per 1/50 s
// of time accumulated in the fixed-rate callback, the wobble triangle, and
// the bracket's turn and breathing scale derived from it.

#include <cstdint>

namespace qel {

class ReticlePhase {
public:
    static constexpr double TICK = 1.0 / 50.0;
    // At most this many steps for one call (a long stall does not spin).
    static constexpr int MAX_STEPS = 1000;

    void step(double delta);
    int phase() const { return _p; }
    void set_phase(int p) { _p = p & 0xFFFF; }
    // |(p mod 32) − 16|.
    static int wobble(int p);
    // ((p × 256) mod 65536) / 65536 × 2π.
    static double angle(int p);
    // The bracket's scale for a spot of this size: size × (4096 − 64 × wobble) / 32 / 4096.
    static double scale(double size, int p);

private:
    int _p = 0;
    double _acc = 0.0;
};

}  // namespace qel
