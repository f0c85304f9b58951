#pragma once
// A falling cog that meets land and units with its picture's shape: it
// bounces and skids until the age machine settles it and is then stamped
// into the land, or explodes on the first unit it touches and is stamped
// too. The comet, likewise shaped, bursts into ten ice fragments at its
// first contact of any kind, tested in sub-steps of at most 4 px.

#include <vector>

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"
#include "core/Vec2.h"
#include "spells/AgeMachine.h"

namespace qel {

class CogFallBehavior : public ProjectileBehavior {
public:
    static constexpr double GRAVITY = 0.25;
    static constexpr int OWNER_MASK_AGES = 25;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int age() const { return _age.age; }
    void set_age(int a) { _age.age = a; }
    bool stamped = false;

private:
    void _stamp(Projectile& p);
    void _unit_hit(Projectile& p, const UnitRef& u);
    AgeMachine _age;
    std::vector<Vec2i> _shape;
};

class CometBehavior : public ProjectileBehavior {
public:
    static constexpr double GRAVITY = 0.25;
    static constexpr double STEP = 4.0;
    static constexpr int OWNER_MASK_AGES = 25;
    static constexpr int FRAGMENTS = 10;
    static constexpr double FRAGMENT_SPEED = 8.0;
    static constexpr const char* FRAGMENT = "Spells/Book of Frost/Spells/ice_ball_fragment_icebomb";

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_explode(Projectile& p, Point2 position, double radius) override;

    int age = 0;
    Point2 burst_centre = Point2::none();
    // The silhouette of a picture cut to the record's region (shared with
    // the map events' comets).
    static std::vector<Vec2i> _silhouette(const Spell& record);

private:
    std::vector<Vec2i> _shape;
};

}  // namespace qel
