#pragma once
// A bouncing ball of lightning that moves itself in sixteenths of a pixel,
// strikes with a radius-64 blast whenever it touches land or a unit,
// bounces off land, passes through units and ends once its strikes have
// aged it past 1000. Every number on its road is an integer: `_asr` shifts
// toward minus infinity, `_jdiv` truncates toward zero, products are 64-bit.
//
// A ball with no match, map or terrain would hold the turn open for ever, so
// it expires at once instead of waiting.

#include <cstdint>

#include "combat/ProjectileBehavior.h"
#include "platform/det/Pcg32.h"
#include "spells/storm/ChainContactMask.h"

namespace qel {

class Combat;
class ChainBallGlow;

class ChainLightningBehavior : public ProjectileBehavior {
public:
    static constexpr int RADIUS = 7;
    static constexpr int SPRITE_W = 15;
    static constexpr int OWNER_SAFE_AGE = 25;
    static constexpr int AGE_PER_HIT = 50;
    // The Storm book's second impact sound of the classic spell bank, heard at every terrain bounce.
    static constexpr int BOUNCE_SOUND = 35;
    static constexpr int AGE_LIMIT = 1000;
    static constexpr int HIT_REFRACTORY = 5;
    static constexpr double BLAST_RADIUS = 64.0;
    static constexpr double BLAST_DIG = 21.0;
    static constexpr int BALL_BLOBS = 5;
    static constexpr int BALL_SPREAD = 32;
    static constexpr int64_t SIDE_MARGIN = 640;

    static int64_t _asr(int64_t v, int n) { return v >> n; }
    static int64_t _jdiv(int64_t a, int64_t b) { return a / b; }
    static int64_t _jint(double x) { return static_cast<int64_t>(x); }
    static const ChainContactMask::Rows& disc_rows(int cx, int cy, int r, int w, int h) {
        return ChainContactMask::disc_rows(cx, cy, r, w, h);
    }

    ChainLightningBehavior();

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    bool on_unit_contact(Projectile& p, const UnitRef& unit) override {
        (void)p;
        (void)unit;
        return true;
    }

    // Spawners preset the strike age before the first step.
    int age = 0;
    int64_t fx = 0, fy = 0;
    int64_t vel_x = 0, vel_y = 0;
    int counter = 0;
    bool started() const { return _started; }
    // Strike points so far (whole pixels), in order.
    std::vector<Vec2i> strikes;

private:
    void _commit(Projectile& p) const;
    void _expire(Projectile& p, Combat* game);
    void _strike(Projectile& p, Combat& game, int64_t x, int64_t y);

    bool _started = false;
    Pcg32 _crackle;
    ChainBallGlow* _glow = nullptr;
};

}  // namespace qel
