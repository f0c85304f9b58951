/*
 * Supplies a stream carrier with its duration, random spread and per-shot setup. The duration is
 * worked out once and kept, so later familiar changes do not alter a running stream.
 */
#include "spells/flame/NapalmLauncher.h"

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "units/Familiars.h"
#include "units/UnitMatch.h"

namespace qel {

int NapalmLauncher::window(Projectile& p) {
    if (_window < 0) {
        int level = 0;
        if (p.game_ref && p.game_ref->_familiars_on() && p.owner_player.alive())
            level = p.game_ref->_familiar_level(p.owner_player.seat(), Familiars::HARPY);
        // Whole-number division: level 4 gives 61 steps, level 10 gives 63.
        _window = 60 + (3 * level) / 10;
    }
    return _window;
}

Point2 NapalmLauncher::spread(Combat& game) {
    // Shared draws must stay in this order, x before y, to keep the sequence in step.
    const double x = static_cast<double>(game.match().shared_range_int(-15, 15)) / 16.0;
    const double y = static_cast<double>(game.match().shared_range_int(-15, 15)) / 16.0;
    return {x, y};
}

void NapalmLauncher::dress(Projectile& child) { child.owner_grace_timer = GLOB_GRACE; }

}  // namespace qel
