#pragma once
// The Man-Trap's Vine Bloom primes its trap (once, however often cast): at
// the trap's owner's next turn start the prime throws five thorn bombs and
// five vine bombs, one shared real draw each, then kills the trap with a
// radius-1 blast that also hits any other unit in that reach.

#include <cstdint>

#include "combat/MinionBehaviorHooks.h"
#include "platform/gfx/Node2D.h"
#include "platform/scene/ObjectRef.h"
#include "spells/effects/OneShotSpell.h"

namespace qel {

class Combat;
class Creature;

class VineBloomPrime : public Node2D, public MinionBehaviorHooks {
public:
    static constexpr const char* NODE_NAME = "VineBloomPrime";
    static constexpr int BOMBS = 5;
    static constexpr int KILL_DAMAGE = 99999;
    static constexpr const char* THORN_RECORD = "Spells/Book of Nature/Spells/thorn_bomb";
    static constexpr const char* VINE_RECORD = "Spells/Book of Nature/Spells/vine_bomb";

    VineBloomPrime();
    ObjectRef<Creature> trap;
    Combat* game = nullptr;

    void on_owner_turn_start() override;
};

class VineBloom : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

}  // namespace qel
