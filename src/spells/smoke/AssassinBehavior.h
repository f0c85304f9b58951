#pragma once
// The assassin starts vanished for its owner's next two turn starts; the
// smoke rules count the vanish down and a hit ends it at once.

#include "combat/MinionBehavior.h"

namespace qel {

class AssassinBehavior : public MinionBehavior {
public:
    static constexpr int TURNS = 2;
    void attached() override;
};

}  // namespace qel
