/*
 * Pushes units and shots by writing to their velocities. A sweep handles players, then creatures,
 * then shots, and a unit's puff draws from the match's random sequence, so the order of units is
 * part of the result.
 */
#include "fields/Whirlwind.h"

#include <cmath>
#include <vector>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "fields/FieldEffects.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

void Whirlwind::sweep(Combat& combat, const Projectile& self, Point2 centre, int64_t age, const UnitRef& skip,
                      bool skip_minion, bool puffs) {
    for (Player* w : combat.players()) {
        const UnitRef u(w);
        if (!w || !u.alive() || (skip.alive() && u == skip)) continue;
        push_unit(combat, u, centre, age, puffs);
    }
    for (Creature* c : combat.creatures()) {
        const UnitRef u(c);
        if (!c || !u.alive() || (skip_minion && skip.alive() && u == skip)) continue;
        push_unit(combat, u, centre, age, puffs);
    }
    // Works on a copy of the list; references that no longer resolve are skipped, as is the
    // sweeping shot itself.
    std::vector<ObjectRef<Projectile>> shots = combat.active_projectiles;
    for (const ObjectRef<Projectile>& ref : shots) {
        Projectile* p = ref.get();
        if (!p || p == &self) continue;
        push_shot(*p, centre);
    }
}

bool Whirlwind::push_unit(Combat& combat, const UnitRef& unit, Point2 centre, int64_t age, bool puffs) {
    Player* w = unit.player();
    Creature* c = unit.creature();
    PixelMover* mover = w ? w->mover.get() : (c ? c->mover.get() : nullptr);
    if (!mover) return false;
    // 1.
    const bool grounded = mover->on_ground;
    const Point2 at = unit.position();
    const double dx = centre.x - at.x;
    const double dy = centre.y - at.y;
    // 2.
    if (DetMath::vlen(Point2{dx, dy}) >= REACH && grounded) return false;
    // v is subtracted from the velocity, so this default lifts straight up, while the side case
    // below moves the unit toward the centre column.
    Point2 v{0.0, 32.0};
    if (std::fabs(dx) > SIDE_THRESHOLD && age < SCATTER_UNTIL_AGE) v = Point2{-dx, -dy + 128.0};
    // 3.
    const double d = DetMath::vlen(v);
    if (d <= MIN_D || d >= MAX_D) return false;
    // 4.
    const double f = d > FALLOFF_START ? FALLOFF_NUMERATOR / d : ENTITY_FORCE;
    // 5.
    if (grounded) mover->vel_y -= f * FORCE_SCALE;
    // 6.
    mover->vel_x -= v.x * f / d * FORCE_SCALE;
    // Straight lift, v = (0, 32): (64 + 8) / 16 = 4.5 upward, plus 4 from the extra kick if the
    // unit was grounded.
    mover->vel_y -= (f * v.y / d + FLAT_LIFT) * FORCE_SCALE;
    // 7.
    mover->frozen = false;
    // Once airborne, the unit is no longer held to REACH by the next sweep, only to the limits on
    // d.
    mover->on_ground = false;
    if (w) w->is_jumping = true;
    if (c) c->is_jumping = true;
    // 8.
    if (puffs) {
        const double half = (c ? static_cast<double>(c->creature_size()) : 32.0) / 2.0;
        // Drawn after the early returns, so a unit that was not pushed uses up no random number.
        const double off = combat.match().randf_range(-half, half);
        FieldEffects::puff(combat, FieldEffects::Puff::STORM, Point2{at.x + off, at.y + unit.size() / 2.0});
    }
    return true;
}

void Whirlwind::push_shot(Projectile& p, Point2 centre) {
    const double dx = centre.x - p.position.x;
    const double dy = centre.y - p.position.y;
    const double d = DetMath::vlen(Point2{dx, dy});
    if (d <= MIN_D || d >= MAX_D) return;
    const double f = d > FALLOFF_START ? FALLOFF_NUMERATOR / d : PROJECTILE_FORCE;
    p.vel_x -= dx * f / d * FORCE_SCALE;
    // A shot level with the centre and 100 px away gains 8 outward and 4 downward.
    p.vel_y -= (f * dy / d - f / 2.0) * FORCE_SCALE;
}

}  // namespace qel
