#pragma once
// A thorn ball trails vines and, at its first touch of land, stamps a thorn
// picture there and plants a mine of its secondary record instead of
// blasting. On a unit it blasts through the host as usual.

#include <string_view>

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"
#include "spells/nature/VineTrail.h"

namespace qel {

class ThornBallBehavior : public ProjectileBehavior {
public:
    static constexpr std::string_view PICTURE = "Spells/Spell Texture/Thorn Ball.png";

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_terrain_contact(Projectile& p, Point2 at) override;
    VineTrail trail;

private:
    SpellPtr _mine;
};

// Trails vines flying or stuck; its blast leaves a ring layer that plants
// mines in the ground around the blast point.
class ThornBombBehavior : public ProjectileBehavior {
public:
    void tick(Projectile& p, double delta) override;
    void stuck_tick(Projectile& p) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;
    VineTrail trail;
};

}  // namespace qel
