/*
 * Checks and caps the request at once, then queues a closure that draws the angles and launches
 * the children later. The closure copies its arguments, so it does not need the shot that asked
 * for it. A null match or record, or a count below one, queues nothing.
 */
#include "spells/frost/FrostBurst.h"

#include <algorithm>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "spells/ChildLaunch.h"
#include "spells/SpellAngles.h"
#include "units/UnitMatch.h"

namespace qel {

void FrostBurst::burst(Combat* game, Point2 point, const SpellPtr& child, int count, double speed, PixelTerrain* map,
                       UnitRef owner, double vertical_offset, double vertical_scale) {
    if (!game || !child) return;
    if (count > MAX_COUNT) {
        Log::warn("Burst of ", count, " children cut to ", MAX_COUNT);
        count = MAX_COUNT;
    }
    if (count <= 0) return;
    game->defer([=] {
        UnitRef who = owner;
        // The owner can die before the closure runs; the children then launch with an empty owner.
        if (!who.alive()) who = UnitRef();
        for (int i = 0; i < count; ++i) {
            const double a = game->match().shared_randf() * SpellAngles::TWO_PI;
            ChildLaunch::Child c;
            c.record = child;
            c.at = point;
            c.velocity = {DetMath::sin(a) * speed, DetMath::cos(a) * speed * vertical_scale + vertical_offset};
            c.owner = who;
            c.map = map;
            ChildLaunch::launch(game, c, ChildLaunch::Register::SELF);
        }
    });
}

}  // namespace qel
