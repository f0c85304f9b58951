#pragma once
// A vine puff every 4th step behind a thorn shot (drawing only: the count
// is kept so the puffs fall on the same steps everywhere).

namespace qel {

class VineTrail {
public:
    static constexpr int TRAIL_EVERY = 4;
    // One step; true when a puff is due.
    bool step() {
        if (++_counter <= TRAIL_EVERY) return false;
        _counter -= TRAIL_EVERY;
        ++puffs;
        return true;
    }
    int puffs = 0;

private:
    int _counter = 0;
};

}  // namespace qel
