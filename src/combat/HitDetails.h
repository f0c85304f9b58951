#pragma once
// What a hit tells the achievement tally of the shot and the unit that made
// it (its kind and mount, a portal passage, a skim, the arc's rise and
// drop), read at the moment of the hit. Nothing reads it back into a rule.

#include <nlohmann/json.hpp>

namespace qel {

class Node;
class Projectile;

class HitDetails {
public:
    // An object; empty for no attacker and no shot.
    static nlohmann::json of(const Node* attacker, const Projectile* shot);
    // The shot's owner (its minion before its wendrel) as the attacker.
    static nlohmann::json of_shot(const Projectile* shot);
};

}  // namespace qel
