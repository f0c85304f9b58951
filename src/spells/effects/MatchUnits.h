#pragma once
// The units of a match in the order the unit rules walk them: the wendrels in
// seat order, then the minions in list order, as weak handles taken now (a
// unit freed between the listing and its use answers null and is skipped).

#include <vector>

#include "combat/Combat.h"
#include "combat/UnitRef.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

struct MatchUnits {
    // Alive handles only; `living` also drops units with no health left.
    static std::vector<UnitRef> all(const Combat& game, bool living) {
        std::vector<UnitRef> out;
        for (Player* p : game.players()) {
            if (!p || p->is_being_freed()) continue;
            if (living && p->hp <= 0) continue;
            out.emplace_back(p);
        }
        for (Creature* c : game.creatures()) {
            if (!c || c->is_being_freed()) continue;
            if (living && c->creature_hp <= 0) continue;
            out.emplace_back(c);
        }
        return out;
    }

    // A unit that stands for no one: missing, freed or out of health.
    static bool dead(const UnitRef& u) { return !u.alive() || u.hp() <= 0; }

    // The wendrel of a seat, or null.
    static Player* wendrel(const Combat& game, int seat) {
        const std::vector<Player*> ps = game.players();
        if (seat < 0 || seat >= static_cast<int>(ps.size())) return nullptr;
        Player* p = ps[static_cast<size_t>(seat)];
        return (p && !p->is_being_freed()) ? p : nullptr;
    }
};

}  // namespace qel
