/*
 * Heals a minion at its owner's turn start and throws four diagonal shots after its death. The
 * death handler copies what it needs and defers the launch, so the deferred work never touches the
 * dying creature.
 */
#include "spells/cogs/SteamDragonBehavior.h"

#include <algorithm>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/effects/MatchUnits.h"
#include "units/Creature.h"

namespace qel {

void SteamDragonBehavior::on_owner_turn_start() {
    Creature* c = creature.get();
    // Health above CAP must return here, since the min below would lower it to 100. From 90 the
    // repair stops at 100.
    if (!c || c->is_being_freed() || c->creature_hp <= 0 || c->creature_hp >= CAP) return;
    c->creature_hp = std::min(c->creature_hp + REPAIR, CAP);
    c->hp_changed.emit(c->creature_hp, c->creature_max_hp);
}

void SteamDragonBehavior::on_death() {
    Creature* c = creature.get();
    Combat* g = game;
    if (!c || !g) return;
    const Point2 at = Point2::of(c->position);
    Player* w = MatchUnits::wendrel(*g, c->owner_player_index);
    const UnitRef summoner = w ? UnitRef(w) : UnitRef{};
    g->defer([g, at, summoner] {
        SpellPtr record = ChildLaunch::record(BIT_RECORD);
        if (!record) return;
        // Scales the diagonals to length 1 for the direction. The velocity is unscaled: 1.25 on
        // each axis, about 1.77 along the diagonal.
        const double unit = 1.0 / DetMath::sqrt(2.0);
        constexpr double DIRS[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& d : DIRS) {
            ChildLaunch::Child ch;
            ch.record = record;
            ch.at = {at.x + BIT_OFFSET * d[0], at.y + BIT_OFFSET * d[1]};
            ch.direction = {d[0] * unit, d[1] * unit};
            ch.power = 0.0;
            // Checked again at launch, as the summoner may have gone since the death.
            ch.owner = summoner.alive() ? summoner : UnitRef{};
            ch.map = g->terrain();
            ch.velocity = {d[0] * BIT_SPEED, d[1] * BIT_SPEED};
            ChildLaunch::launch(g, ch, ChildLaunch::Register::SELF);
        }
    });
}

}  // namespace qel
