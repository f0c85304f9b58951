#pragma once
// Ring fills at a blast: mud round the blast point (the mud ball, and the
// disruption fragment, which also trails stone dust), or vines and flowers
// (the vine bomb, which trails vines flying or stuck). The fills run after
// the host has applied the record's blast, crater included.

#include <vector>

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"

namespace qel {

class MudBallBehavior : public ProjectileBehavior {
public:
    void on_explode(Projectile& p, Point2 position, double radius) override;
};

// A dust puff every 4th step from the 5th (drawing only; the count is kept).
class TrailCount {
public:
    bool step() {
        if (++_counter <= 4) return false;
        _counter -= 4;
        ++puffs;
        return true;
    }
    int puffs = 0;

private:
    int _counter = 0;
};

class DisruptionFragmentBehavior : public ProjectileBehavior {
public:
    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;
    TrailCount trail;
};

class VineBombBehavior : public ProjectileBehavior {
public:
    static constexpr int RINGS = 8;
    static constexpr double RING_STEP = 8.0;
    static constexpr int ANGLES = 128;
    static constexpr double BODY_MARGIN = 12.0;
    static constexpr const char* SPRITES[3] = {"Spells/Spell Texture/Vine Bomb Vine.png",
                                               "Spells/Spell Texture/Vine Bomb Flower.png",
                                               "Spells/Spell Texture/Vine Bomb Flower2.png"};

    VineBombBehavior();
    void tick(Projectile& p, double delta) override;
    void stuck_tick(Projectile& p) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;
    TrailCount trail;
    // Stamps the vine fill placed, by sprite index, in placing order.
    std::vector<int> placed;

private:
    void _trail(Projectile& p);
    Pcg32 _jitter;
};

}  // namespace qel
