#pragma once
// The blizzard: a cloud that lets fall 100 frost flakes a burst, one a step,
// sinking from −440 to −240 over its first 100 and climbing back over its
// last 100; between bursts it blows nearby shots aside. Five bursts at most.

#include "platform/det/Pcg32.h"
#include "spells/OverheadEmitter.h"

namespace qel {

class Combat;

class BlizzardBehavior : public OverheadEmitter {
public:
    static constexpr int FLAKES_PER_BURST = 100;
    static constexpr int FLAKES = 500;
    static constexpr double GUST_REACH2 = 65536.0;  // 256 px squared
    static constexpr int FROST_TYPE = 46;

    BlizzardBehavior();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void begin_burst(int burst) override;
    void finish() override { _last = true; }

    // The cloud's height after `age` flakes.
    static double height(int age);
    // One gust over every live shot but the blizzard's own.
    static void gust(Combat& game, const Projectile& blizzard);

    int age() const { return _age; }
    int burst() const { return _burst; }

private:
    void _flake(Projectile& p);

    int _age = 0;
    int _burst = 1;
    bool _last = false;
    Pcg32 _frost;
};

}  // namespace qel
