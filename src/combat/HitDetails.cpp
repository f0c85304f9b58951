/*
 * Builds a JSON object of facts about a hit, where a key is left out when its fact does not apply;
 * of_shot finds the attacker through the shot's owner and hands both to of.
 */
#include "combat/HitDetails.h"

#include <cmath>
#include <cstdint>

#include "combat/Projectile.h"
#include "core/RidingUnit.h"
#include "units/Creature.h"
#include "units/Player.h"

namespace qel {

nlohmann::json HitDetails::of(const Node* attacker, const Projectile* shot) {
    nlohmann::json d = nlohmann::json::object();
    const RidingUnit* mount = nullptr;
    if (const auto* c = dynamic_cast<const Creature*>(attacker)) {
        d["state"] = c->creature_type_id;
        mount = c->mount();
    } else if (const auto* p = dynamic_cast<const Player*>(attacker)) {
        mount = p->mount();
    }
    if (mount && mount->creature_type_id()) d["mount_state"] = *mount->creature_type_id();
    if (shot) {
        if (shot->has_tag("through_portal")) d["portal"] = true;
        if (shot->has_tag("skimmed")) d["skimmed"] = true;
        // Y grows downward, so the peak is the smaller number: a start at 300, a peak at 180 and a
        // hit at 350 give a rise of 120 and a drop of 170. A NaN start or a peak that is not
        // finite leaves both keys out.
        if (!std::isnan(shot->ach_start_y) && std::isfinite(shot->ach_peak_y)) {
            d["rise"] = static_cast<int64_t>(std::lround(shot->ach_start_y - shot->ach_peak_y));
            d["drop"] = static_cast<int64_t>(std::lround(shot->position.y - shot->ach_peak_y));
        }
    }
    return d;
}

nlohmann::json HitDetails::of_shot(const Projectile* shot) {
    if (!shot) return nlohmann::json::object();
    const Node* attacker = shot->owner_player.creature();
    if (!attacker) attacker = shot->owner_player.player();
    return of(attacker, shot);
}

}  // namespace qel
