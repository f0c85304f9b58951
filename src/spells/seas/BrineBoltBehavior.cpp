/*
 * Moves the stream's starting point from the caster's aim origin out along the shot's direction,
 * after the base class has done its own first step.
 */
#include "spells/seas/BrineBoltBehavior.h"

#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

void BrineBoltBehavior::first_step(Projectile& p) {
    StreamCarrier::first_step(p);
    const double len = DetMath::sqrt(_shot.x * _shot.x + _shot.y * _shot.y);
    // A zero length would divide by zero below, and without a living caster there is no body to
    // measure, so the position stays as it was.
    if (!p.owner_player.alive() || len == 0.0) return;
    const Player* player = p.owner_player.player();
    const Creature* minion = p.owner_player.creature();
    const AimBody body = player ? player->aim_body() : minion->aim_body();
    const Vec2 o = AimMeter::origin(body);
    const double reach = AimMeter::launch_distance(body, 102);
    p.position = {o.x + _shot.x / len * reach, o.y + _shot.y / len * reach};
}

}  // namespace qel
