#pragma once
// The elves' ballistic solver and their bursts. The solver finds the slowest
// of 64, 72, ..., 768 sixteenths of a pixel a step that reaches a point 16
// pixels below the target under a gravity of 4 sixteenths a step a step,
// and the flatter of the two launch slopes, in binary64 with the written
// operation order and the correctly rounded square root.

#include <optional>

#include "combat/Point2.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;
class Creature;

class ElfArchery {
public:
    static constexpr double V_START = 64.0;
    static constexpr double V_STEP = 8.0;
    static constexpr double V_MAX = 768.0;
    static constexpr int CARRIER_END_AGE = 25;
    static constexpr int CARRIER_EVERY = 5;
    static constexpr int SPREAD = 15;
    static constexpr int ELF_STATE = 33;
    static constexpr const char* ARROW_RECORD = "Spells/Book of Nature/Spells/elf_arrow";

    struct Shot {
        double vx = 0.0;
        double vy = 0.0;
        double v = 0.0;
    };

    static std::optional<Shot> solve(Point2 from_feet, double from_x, Point2 target);
    // Starts a burst from the elf toward the point; false when there is no shot.
    static bool fire(Combat& game, Creature& elf, Point2 target, int start_age);
    // The Fungus familiar level of a seat (0 without familiars).
    static int fungus_level(const Combat& game, int seat);
};

}  // namespace qel
