/*
 * Turns one explosion into up to 64 child projectiles, each launched by the blast's scatter
 * pattern. For each child the pattern is worked out first, then the projectile is made, set up,
 * given its replacement velocity if there is one, moved ahead, wired to Combat's handlers and put
 * on the active list. The order of children and of draws is part of the result, because the draws
 * come from the match's shared sequence.
 */
#include "combat/SecondaryShots.h"

#include <cstdint>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "units/UnitMatch.h"

namespace qel {

namespace {

constexpr double PI = 3.141592653589793;

}  // namespace

SecondaryShots::Launch SecondaryShots::scatter(ScatterPattern pattern, int i, int n, Point2 parent_velocity,
                                               double child_speed, const std::function<double(double, double)>& draw) {
    Launch l;
    // Even spacing around the circle: with n = 4 the children sit at 0, 90, 180 and 270 degrees. n
    // must be above zero, which the spawning method checks before it calls.
    const double theta = 2.0 * PI * i / n;
    switch (pattern) {
        case ScatterPattern::UNIFORM_CIRCLE:
            l.sets_velocity = true;
            l.vx = 8.0 * DetMath::cos(theta);
            // Negative y is up, so the -4 lifts the whole ring: vy runs from -10 to 2.
            l.vy = 6.0 * DetMath::sin(theta) - 4.0;
            break;
        case ScatterPattern::RANDOM_SCATTER: {
            const double t = draw(0.0, 2.0 * PI);
            l.sets_velocity = true;
            l.vx = 8.0 * DetMath::cos(t);
            l.vy = 6.0 * DetMath::sin(t) - 4.0;
            break;
        }
        case ScatterPattern::INHERIT_SOFT: {
            // Drawn into named values to fix the order; swapping the two would give each peer
            // different children from the same sequence.
            const double dx = draw(-7.75, 7.75);
            const double vy = draw(-16.7, -5.0);
            l.sets_velocity = true;
            l.vx = parent_velocity.x + dx;
            l.vy = vy;
            break;
        }
        case ScatterPattern::UNIFORM_BURST:
            l.angle = draw(0.0, 2.0 * PI);
            l.power = child_speed;
            break;
        case ScatterPattern::BRINE_RING: {
            // The sine and cosine become integers in 1/65536 first, so the rest is integer work.
            // At theta 0, c = 65536 gives (196608 >> 11) = 96 and vy = 2; a sine of 1 gives 65536
            // >> 9 = 128 and vx = 8.
            const int64_t s = static_cast<int64_t>(DetMath::floor(DetMath::sin(theta) * 65536.0));
            const int64_t c = static_cast<int64_t>(DetMath::floor(DetMath::cos(theta) * 65536.0));
            // Arithmetic shifts: they round toward minus infinity.
            l.sets_velocity = true;
            l.vx = static_cast<double>(s >> 9) / 16.0;
            l.vy = static_cast<double>(-64 + ((3 * c) >> 11)) / 16.0;
            break;
        }
        case ScatterPattern::RANDOM_UPWARD:
        default: {
            // Angles from -PI to 0 cover the upper half. The angle is drawn before the power.
            l.angle = draw(-PI, 0.0);
            l.power = child_speed * draw(0.75, 1.25);
            break;
        }
    }
    return l;
}

int SecondaryShots::count_of(const Spell& spell) {
    if (spell.secondary_count > MAX_SECONDARY_COUNT) {
        Log::warn("Secondary count ", spell.secondary_count, " of ", spell.spell_name, " capped at ",
                  MAX_SECONDARY_COUNT);
        return MAX_SECONDARY_COUNT;
    }
    return spell.secondary_count;
}

int SecondaryShots::_spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity) {
    // 1.
    const SpellPtr child = spell.secondary_spell;
    if (!child) return 0;
    const int n = count_of(spell);
    if (n <= 0) return 0;
    UnitMatch& m = _combat.match();
    const auto draw = [&m](double p, double q) { return m.randf_range(p, q); };
    UnitRef owner;
    // The owner stays empty when the parent is gone or already due to be freed.
    if (spell.secondary_inherits_owner)
        if (Projectile* parent = _combat.ach_projectile.get(); parent && !parent->due_free())
            owner = parent->owner_player;
    int made = 0;
    // 2.
    for (int i = 0; i < n; ++i) {
        // Comes before the projectile is made, so a child that cannot be made still uses up its
        // draws and the later ones are unchanged.
        const Launch l = scatter(spell.sub_projectile_pattern, i, n, parent_velocity, child->base_speed, draw);
        // 3.
        Projectile* p = _combat._make_projectile(explosion_pos);
        if (!p) continue;
        // 4.
        p->setup_with_spell(child, Point2{DetMath::cos(l.angle), DetMath::sin(l.angle)}, l.power, _combat.terrain(),
                            owner);
        // Must follow setup_with_spell, whose launch these values replace; such patterns leave
        // angle and power at 0.
        if (l.sets_velocity) {
            p->vel_x = l.vx;
            p->vel_y = l.vy;
        }
        // 5.
        const int k = spell.secondary_pre_advance_ticks;
        // A straight jump along the final velocity: 2 ticks at (8, -4) move the child by (16, -8).
        if (k > 0) {
            p->position.x += k * p->vel_x;
            p->position.y += k * p->vel_y;
        }
        // 6.
        p->game_ref = &_combat;
        // The handlers hold Combat and not this object, so a child's own blast goes back through
        // Combat.
        p->exploded.connect([c = &_combat](Point2 at, double r, const Spell* s, UnitRef hit, Point2 v) {
            c->_on_projectile_exploded(at, r, s, hit, v);
        });
        if (child->sticks_to_terrain)
            p->became_mine.connect([c = &_combat](Projectile* mine) { c->_on_became_mine(mine); });
        _combat.active_projectiles.emplace_back(p);
        ++made;
    }
    return made;
}

}  // namespace qel
