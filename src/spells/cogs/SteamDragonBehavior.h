#pragma once
// The steam dragon repairs itself by 25 at its owner's turn start, never past
// 100 whatever its maximum, and scatters four mechanical bits when it dies
// (thrown at the end of the tick, so they join the turn that is resolving).

#include "combat/MinionBehavior.h"

namespace qel {

class SteamDragonBehavior : public MinionBehavior {
public:
    static constexpr int REPAIR = 25;
    static constexpr int CAP = 100;
    static constexpr double BIT_OFFSET = 10.0;
    static constexpr double BIT_SPEED = 20.0 / 16.0;
    static constexpr const char* BIT_RECORD = "Spells/Book of Cogs/Spells/mechanical_bit";

    void on_owner_turn_start() override;
    void on_death() override;
};

}  // namespace qel
