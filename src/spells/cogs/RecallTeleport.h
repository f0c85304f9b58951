#pragma once
// Recall devices: the first living one of the match (whatever its seat) and
// the teleport that stands a unit's feet on a device's feet and uses the
// device up as a dead minion.

#include "combat/UnitRef.h"

namespace qel {

class Combat;
class Creature;

class RecallTeleport {
public:
    static constexpr int RECALL_DEVICE_STATE = 37;

    static Creature* first_device(const Combat& game);
    static void teleport_onto(Combat& game, const UnitRef& unit, Creature& device);
};

}  // namespace qel
