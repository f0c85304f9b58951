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

    // The picture: thorn swirls round the trap on display time, through holds
    // too (it is scenery).
    static constexpr int SWIRLS = 16;
    static constexpr const char* SWIRL_PICTURE = "Spells/Spell Texture/Thorn Ball.png";
    static constexpr double CLOCK_RATE = 50.0;

    VineBloomPrime();
    ObjectRef<Creature> trap;
    Combat* game = nullptr;

    void on_owner_turn_start() override;
    void advance(double delta);
    double clock() const { return _clock; }

    struct Swirl {
        Vector2 at;  // from the trap
        float angle = 0.0f;
        float scale = 1.0f;
    };
    // Swirl n of a trap of `size` px at time t (units of 1/50 s).
    static Swirl swirl(int n, double t, double size);

protected:
    void on_enter_tree() override { set_process(true); }
    void on_process(double delta) override { advance(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _clock = 0.0;
};

class VineBloom : public OneShotSpell {
protected:
    void effect(Projectile& p) override;
};

}  // namespace qel
