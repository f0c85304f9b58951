#pragma once
// Instant lightning marched along a line: from an origin beside the caster
// (or in the sky, for a tagged strike) the line is stepped until a cross
// probe meets land or a unit; the bolt is drawn to that point and the hit
// leaves a strike shot there (and, from an ownerless sky strike, a chain
// ball). Ten bolts, one every 5 steps, plus the storm cloud familiar's
// extra; the stream stops when its caster is hurt. The march velocity is
// rounded to half pixels, so a diagonal marches 8.5 px a step on each axis.
//
// The storm dragon's breath is one such bolt after 20 steps, blasting where
// it stopped.

#include <vector>

#include "combat/ProjectileBehavior.h"
#include "core/Spell.h"

namespace qel {

class PixelTerrain;

class ThundershockBehavior : public ProjectileBehavior {
public:
    static constexpr int NUM_BOLTS = 10;
    static constexpr int TICKS_PER_BOLT = 5;
    static constexpr double MARCH_SPEED = 24.0;
    static constexpr int PROBE_OFFSET = 2;
    static constexpr int MAX_MARCH_STEPS = 512;
    static constexpr double START_DIG = 16.0;
    static constexpr double SKY_TOP = -480.0;
    static constexpr double SIDE_MARGIN = 640.0;
    static constexpr int BOLT_LIFE_TICKS = 10;
    static constexpr const char* CHAIN_RECORD = "Spells/Book of Storm/Spells/chain_lightning";

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_unit_contact(Projectile& p, const UnitRef& unit) override {
        (void)p;
        (void)unit;
        return true;
    }

    Point2 direction{1.0, 0.0};
    Point2 march_step;
    Point2 origin;
    int bolts_fired = 0;
    int steps = 0;
    struct Bolt {
        Point2 from, to;
        bool hit;
    };
    std::vector<Bolt> bolts;

private:
    void _fire(Projectile& p);
    bool _in_box(const PixelTerrain* t, Point2 at) const;
    SpellPtr _strike;
    int _extra = -1;
    int _caster_hp = -1;
};

class StormDragonBreathBehavior : public ProjectileBehavior {
public:
    static constexpr int HOLD = 20;
    static constexpr double BOLT_STEP = 12.0;
    static constexpr int PROBE = 2;
    static constexpr int MAX_STEPS = 512;
    static constexpr int BEAM_LIFE = 10;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    int steps = 0;
    bool fired = false;
    bool hit = false;
    Point2 end_point;

private:
    void _fire(Projectile& p);
    Point2 _direction{1.0, 0.0};
    Point2 _origin;
    int _since = 0;
};

}  // namespace qel
