#pragma once
// The brine goblin leaves a brine bomb where it died, placed at the end of
// the tick, ownerless and still, its fuse run out so it bursts on its first
// step.

#include "combat/MinionBehavior.h"

namespace qel {

class BrineGoblinBehavior : public MinionBehavior {
public:
    static constexpr const char* BOMB_RECORD = "Spells/Book of Seas/Spells/brine_bomb";
    void on_death() override;
};

}  // namespace qel
