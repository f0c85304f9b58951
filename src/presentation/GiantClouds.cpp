/*
 * Keeps one cloud bank for each live frost giant in the combat's creature list. animate() adds,
 * then removes, then moves, and the order matters: the moving loop dereferences giant and bank
 * unchecked, relying on the removal before it.
 */
#include "presentation/GiantClouds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/MinionBehavior.h"
#include "presentation/CloudBank.h"
#include "spells/frost/FrostGiantBehavior.h"
#include "units/Creature.h"

namespace qel {

namespace {

// A giant is recognised by its behaviour child, and it must still be in the creature list.
bool is_live_giant(const Combat& combat, const Creature* c) {
    if (!c || c->creature_hp <= 0) return false;
    const auto& list = combat.creatures();
    if (std::find(list.begin(), list.end(), c) == list.end()) return false;
    return dynamic_cast<const FrostGiantBehavior*>(c->find_child(MinionBehavior::NODE_NAME)) != nullptr;
}

}  // namespace

// Top level with absolute depth, so a parent's transform and z do not shift the banks.
GiantClouds::GiantClouds(Combat& combat) : Node2D(NAME), _combat(combat) {
    set_top_level(true);
    set_z_as_relative(false);
}

void GiantClouds::animate(double delta) {
    for (Creature* c : _combat.creatures()) {
        if (!is_live_giant(_combat, c)) continue;
        const bool known =
            std::any_of(_clouds.begin(), _clouds.end(), [c](const Cloud& k) { return k.giant.get() == c; });
        if (known) continue;
        auto bank = std::make_unique<CloudBank>();
        bank->style = CloudBank::Style::GIANT;
        bank->set_z_index(Z);
        bank->set_z_as_relative(false);
        _clouds.push_back({c, add(std::move(bank)), 0});
    }
    // An entry also goes when its bank has vanished; a giant still alive then gets a new one next
    // call.
    std::erase_if(_clouds, [this](const Cloud& k) {
        if (is_live_giant(_combat, k.giant.get()) && k.bank.get()) return false;
        if (CloudBank* b = k.bank.get()) b->queue_free();
        return true;
    });
    // A delta of 0.1 adds 5, taking a new bank from k = 0 to 5 and its y to -240 - 2 * 95 = -430.
    const int grow = static_cast<int>(std::lround(delta * 50.0));
    for (Cloud& k : _clouds) {
        k.k = std::min(SETTLED, k.k + grow);
        const double x = k.giant->position.x;
        const double y = TOP_Y - 2.0 * (SETTLED - k.k);
        k.bank->set_position(Vector2{static_cast<float>(x), static_cast<float>(y)});
    }
}

}  // namespace qel
