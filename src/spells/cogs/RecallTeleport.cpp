/*
 * Finds a usable recall device and moves a unit onto it. Using the device sets its health to zero,
 * which also stops first_device from returning it again.
 */
#include "spells/cogs/RecallTeleport.h"

#include "combat/Combat.h"
#include "core/PixelMover.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

Creature* RecallTeleport::first_device(const Combat& game) {
    for (Creature* c : game.creatures())
        if (c && !c->is_being_freed() && c->creature_type_id == RECALL_DEVICE_STATE && c->creature_hp > 0) return c;
    return nullptr;
}

void RecallTeleport::teleport_onto(Combat& game, const UnitRef& unit, Creature& device) {
    if (!unit.alive() || device.is_being_freed()) return;
    // Positions are centres. A device at y 100 of size 20 has its feet at 110, so a unit of size
    // 30 is centred at 95.
    const double feet = device.position.y + device.creature_size() / 2.0;
    const double half = unit.size() / 2.0;
    const Point2 c{device.position.x, feet - half};
    PixelMover* m = nullptr;
    if (Player* p = unit.player()) {
        p->position = c.narrow();
        m = p->mover.get();
    } else if (Creature* k = unit.creature()) {
        k->position = c.narrow();
        m = k->mover.get();
    }
    // The mover holds its own position and speed; both are set so that the old motion does not
    // carry on from the new place.
    if (m) {
        m->set_position(c.x, c.y);
        m->vel_x = 0.0;
        m->vel_y = 0.0;
    }
    device.creature_hp = 0;
    game._remove_dead_creatures({&device});
}

}  // namespace qel
