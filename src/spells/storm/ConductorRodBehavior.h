#pragma once
// The conductor rod flies by its own step, plants itself where its pixel disc
// first meets terrain or another unit's body, and then calls down sky
// strikes on a fixed schedule at offsets closing in on it. Its life and
// strikes grow with its distance from the caster and the caster's Storm
// Cloud familiar; it never explodes.

#include <array>
#include <bitset>
#include <utility>

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"
#include "core/UnitMask.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class RodVisual;

class ConductorRodBehavior : public ProjectileBehavior {
public:
    static constexpr int SCHEDULE_SIZE = 10;
    // (planted age, x offset from the rod) in firing order.
    static constexpr std::array<std::pair<int, int>, SCHEDULE_SIZE> SCHEDULE = {{{50, -128},
                                                                                 {100, 128},
                                                                                 {175, -64},
                                                                                 {200, 64},
                                                                                 {225, 1},
                                                                                 {250, -32},
                                                                                 {275, 32},
                                                                                 {300, 1},
                                                                                 {310, -16},
                                                                                 {325, 16}}};
    static constexpr int BASE_LIFE = 225;
    static constexpr double MIN_DIST = 50.0;
    static constexpr double SKY_Y = -480.0;
    static constexpr int BOLTS_ALREADY_FIRED = 9;
    static constexpr int STRIKE_SOUND = 100;
    // The arena a rod flies over when the match has no terrain.
    static constexpr int BARE_WIDTH = 1920;
    static constexpr int BARE_HEIGHT = 960;
    static constexpr double LOST_MARGIN = 640.0;

    ConductorRodBehavior();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_terrain_contact(Projectile& p, Point2 at) override;
    bool on_unit_contact(Projectile& p, const UnitRef& unit) override;

    bool landed() const { return _landed; }
    int age() const { return _age; }
    double caster_x() const { return _caster_x; }

private:
    int _storm_cloud(const Projectile& p) const;
    void _fly(Projectile& p);
    bool _meets(const Projectile& p, Point2 at, const UnitMask::Bodies& bodies) const;
    void _plant(Projectile& p);
    void _strike(Projectile& p, double x);
    void _crackles(Projectile& p, double dist);

    SpellPtr _strike_record;
    double _caster_x = 0.0;
    bool _landed = false;
    Point2 _rest;
    int _age = 0;
    std::bitset<SCHEDULE_SIZE> _fired;
    ObjectRef<RodVisual> _visual;
    Pcg32 _sparks;
};

}  // namespace qel
