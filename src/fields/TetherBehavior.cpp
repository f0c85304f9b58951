/*
 * On a blast, picks the nearest unit in reach, writes the tether into the caster's own fields and
 * adds the line that draws it. When no unit is in reach, a tether the caster already has stays as
 * it was.
 */
#include "fields/TetherBehavior.h"

#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "fields/TetherLine.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

UnitRef TetherBehavior::nearest(Combat& combat, const UnitRef& caster, Point2 at, double radius) {
    UnitRef best;
    double best_d = 0.0;
    auto consider = [&](const UnitRef& u) {
        if (!u.alive() || u == caster || u.under_water()) return;
        const double d = DetMath::dist(u.position(), at);
        // Half the unit's size extends the reach: with radius 40 and size 20, a unit 49 px away is
        // taken and one at 50 is not.
        if (d >= radius + u.size() / 2.0) return;
        // Strictly nearer only: a tie keeps the earlier unit.
        if (best.empty() || d < best_d) {
            best = u;
            best_d = d;
        }
    };
    // Players come first and in seat order, which is what settles ties.
    const std::vector<Player*> players = combat.players();
    for (size_t s = 0; s < players.size(); ++s)
        if (players[s] && !combat.match().player_dead(static_cast<int>(s))) consider(UnitRef(players[s]));
    for (Creature* c : combat.creatures())
        if (c) consider(UnitRef(c));
    return best;
}

void TetherBehavior::on_explode(Projectile& p, Point2 position, double radius) {
    // 1. Only wendrels can tether.
    Player* caster = p.owner_player.player();
    if (!p.game_ref || !caster || !p.owner_player.alive()) return;
    // 2., 3.
    const UnitRef target = nearest(*p.game_ref, p.owner_player, position, radius);
    if (target.empty()) return;
    // 4.
    caster->tethered_to = target.id();
    caster->tether_turns = TURNS;
    // 5.
    p.game_ref->container_node().add(std::make_unique<_TetherLine>(p.owner_player, target));
}

}  // namespace qel
