#pragma once
// The frost giant snows on the arena: 50 flakes are due at each of its
// owner's turn starts and fall one a 1/50 s step of its own binary64
// accumulator, each from three shared draws (angle, x, y offset) taken in
// that order. A dead giant drops the flakes still due. The accumulator keeps
// its remainder between snowfalls. Its cloud bank is drawn elsewhere.

#include <cstdint>
#include <vector>

#include "combat/MinionBehavior.h"

namespace qel {

class FrostGiantBehavior : public MinionBehavior {
public:
    static constexpr int FLAKES_PER_TURN = 50;
    static constexpr double TICK = 1.0 / 50.0;
    static constexpr double TOP_Y = -240.0;
    static constexpr const char* FLAKE_RECORD = "Spells/Book of Frost/Spells/snow_drop";

    int flakes_due = 0;
    double accum = 0.0;

    void on_owner_turn_start() override { flakes_due = FLAKES_PER_TURN; }
    // One controller tick of game time.
    void frame(double delta);
    void hash(std::vector<int64_t>& out) const;
    void on_fixed_step(double delta) override { frame(delta); }

private:
    void _flake(Creature& giant);
};

}  // namespace qel
