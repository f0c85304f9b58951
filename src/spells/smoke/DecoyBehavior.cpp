/*
 * Ties a decoy to its seat's wendrel and computes limb offsets for its picture. If creature, game,
 * seat or wendrel is missing, attached() returns early with no tag set and copied still false. The
 * air pose starts from the walking pose and replaces only the y values.
 */
#include "spells/smoke/DecoyBehavior.h"

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "core/DetMath.h"
#include "spells/effects/MatchUnits.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

namespace {

// x >> n rounding toward minus infinity, also for negative x.
int shr(int x, int n) { return x >= 0 ? x >> n : -((-x + (1 << n) - 1) >> n); }

}  // namespace

void DecoyBehavior::attached() {
    Creature* c = creature.get();
    if (!c || !game) return;
    const int seat = c->owner_player_index;
    if (seat < 0 || seat >= static_cast<int>(game->players().size())) return;
    Player* w = MatchUnits::wendrel(*game, seat);
    if (!w) return;
    c->set_tag(TAG, seat);
    c->facing_right = w->facing_right;
    copied_facing_right = w->facing_right;
    copied = true;
}

DecoyBehavior::Pose DecoyBehavior::pose(double p, bool walking) {
    const int C = static_cast<int>(std::trunc(DetMath::cos(p) * 8.0));
    const int S = static_cast<int>(std::trunc(DetMath::sin(p) * 8.0));
    Pose out;
    // Phase 0 gives C 8 and S 0: staff (4, 0), glove (-4, 0), back foot (0, -8), front foot (0,
    // 0). The sign of C picks the foot to lift, so the two are never up together.
    out[STAFF] = {shr(C, 1), shr(S, 2)};
    out[GLOVE] = {-shr(C, 1), -shr(S, 2)};
    out[BACK] = {S, C > 0 ? -C : 0};
    out[FRONT] = {-S, C < 0 ? C : 0};
    if (!walking)
        for (Offset& o : out) o.y = 0;
    return out;
}

DecoyBehavior::Pose DecoyBehavior::air_pose(double p, double vel_y) {
    Pose out = pose(p, true);
    // Rising at 0.5 gives w 8, so hands go up 2 px and feet down 2.
    const int w = std::clamp(static_cast<int>(std::trunc(vel_y * -16.0)), -16, 16);
    out[STAFF].y = -shr(w, 2);
    out[GLOVE].y = -shr(w, 2);
    out[BACK].y = shr(w, 2);
    out[FRONT].y = shr(w, 2);
    return out;
}

}  // namespace qel
