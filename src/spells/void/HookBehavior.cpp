/*
 * Moves two void casts along a straight line by their own stepping, with the shot's velocity
 * zeroed. Both begin in StraightStart::place, which fixes direction and start point, and then
 * advance in tick until they run out of reach or leave the terrain's bounds. The hook stops at the
 * first unit or solid pixel and throws a caught unit toward the caster; the rift keeps going,
 * digging and damaging as it passes. Both gather their candidates through targets and deal damage
 * inside with_shot.
 */
#include "spells/void/HookBehavior.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "match/ShotEvents.h"
#include "spells/TerrainBite.h"
#include "spells/stone/RingContact.h"
#include "spells/void/HookChain.h"
#include "units/AimMeter.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

// Wendrels in seat order still in the match and not under water, then the
// valid minions not under water; the caster left out.
std::vector<UnitRef> targets(Combat& game, const UnitRef& caster, bool wendrels_in_match_only) {
    // Candidates are copied out before any damage is dealt, so the callers do not walk the game's
    // own lists while hurting units.
    std::vector<UnitRef> out;
    for (Player* w : game.players()) {
        UnitRef u(w);
        if (!w || u == caster || w->is_being_freed()) continue;
        if (wendrels_in_match_only && !game.in_match(u)) continue;
        out.push_back(u);
    }
    for (Creature* c : game.creatures()) {
        UnitRef u(c);
        if (!c || c->is_being_freed() || u == caster) continue;
        out.push_back(u);
    }
    return out;
}

// Names the shot behind the damage for the length of the call. The field is cleared afterwards,
// not restored, so these calls must not nest.
void with_shot(Combat& game, Projectile& p, const std::function<void()>& fn) {
    game.ach_projectile = ObjectRef<Projectile>(&p);
    fn();
    game.ach_projectile = nullptr;
}

}  // namespace

void StraightStart::place(Projectile& p, Point2& direction, Point2& point) {
    const double len = DetMath::sqrt(p.vel_x * p.vel_x + p.vel_y * p.vel_y);
    // A near-zero velocity falls back to aiming right instead of dividing by zero.
    direction = len < 0.001 ? Point2{1.0, 0.0} : Point2{p.vel_x / len, p.vel_y / len};
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    point = p.position;
    const int spell_id = p.spell ? p.spell->spell_id : -1;
    if (Player* w = p.owner_player.player()) {
        const Vec2 o = AimMeter::origin(w->aim_body());
        const double d = AimMeter::launch_distance(w->aim_body(), spell_id);
        point = {o.x + direction.x * d, o.y + direction.y * d};
    } else if (Creature* c = p.owner_player.creature()) {
        const Vec2 o = AimMeter::origin(c->aim_body());
        const double d = AimMeter::launch_distance(c->aim_body(), spell_id);
        point = {o.x + direction.x * d, o.y + direction.y * d};
    }
    p.position = point;
}

void HookBehavior::setup(Projectile& p) {
    StraightStart::place(p, direction, point);
    p.monitoring = false;
}

void HookBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    Combat* game = p.game_ref;
    PixelTerrain* t = p.map_ref.get();
    if (!game || !t) {
        p.remove_silently();
        return;
    }
    // The chain hangs on the shot's parent, so it can outlast the hook. The flag guards creation
    // because the reference empties once the chain frees itself, and testing it would make a
    // second chain.
    if (!_chain_made && p.parent()) {
        _chain_made = true;
        _chain = p.parent()->add(std::make_unique<HookChain>(ObjectRef<Projectile>(&p), p.owner_player));
    }
    for (int half = 0; half < 2; ++half) {
        point = {point.x + direction.x * HALF_STEP, point.y + direction.y * HALF_STEP};
        travelled += HALF_STEP;
        p.position = point;
        // Units are tested before land at each half step, so a unit touching a wall is caught
        // rather than missed. Units under water are passed over.
        for (const UnitRef& u : targets(*game, p.owner_player, true)) {
            if (u.under_water()) continue;
            if (DetMath::dist(u.position(), point) < u.size() / 2.0 + HEAD) {
                _yank(p, u);
                p.remove_silently();
                return;
            }
        }
        if (t->is_solid(static_cast<int>(std::floor(point.x)), static_cast<int>(std::floor(point.y)))) {
            if (p.spell) game->_impact_sound(point, *p.spell);
            p.remove_silently();
            return;
        }
    }
    // There is no bound at the top: a hook thrown upward ends by its reach, after 20 ticks.
    if (travelled >= REACH || point.x < -64.0 || point.x > t->width + 64.0 || point.y > t->height) p.remove_silently();
}

void HookBehavior::_yank(Projectile& p, const UnitRef& u) {
    Combat& game = *p.game_ref;
    if (p.spell) {
        with_shot(game, p, [&] { game._apply_damage_to_entity(u, point, HEAD, *p.spell, u, p.owner_player); });
        game._impact_sound(point, *p.spell);
    }
    const UnitRef& caster = p.owner_player;
    // The damage above may have killed the unit or taken it out of the match, so this is tested
    // after it.
    if (caster.empty() || !game.in_match(u) || u.hp() <= 0) return;
    const Point2 to{caster.position().x - u.position().x, caster.position().y - u.position().y};
    const double len = DetMath::sqrt(to.x * to.x + to.y * to.y);
    // The throw aims to stop 40 px short of the caster, and the boost raises just the cap. With a
    // boost of 1, a unit 300 px away is pulled 192 px, one at 100 px is pulled 60, and one at 42
    // px is not thrown.
    const double pull = std::min(PULL * game.void_pull_boost(caster), std::max(0.0, len - CLOSE));
    if (pull < 4.0) return;
    const Point2 n = RingContact::norm(to);
    const Point2 d{n.x * pull, n.y * pull};
    // The upward part cancels gravity over 24 steps: 0.25 * 24 / 2 = 3. A level pull of 192 px
    // gives (8, -3), which is back at its starting height after 24 steps.
    const Point2 v{d.x / THROW_STEPS, d.y / THROW_STEPS - UNIT_GRAVITY * THROW_STEPS / 2.0};
    const double vl = DetMath::sqrt(v.x * v.x + v.y * v.y);
    const Point2 vn = RingContact::norm(v);
    thrown = v;
    const Vec2 dir{static_cast<float>(vn.x), static_cast<float>(vn.y)};
    if (Player* w = u.player()) w->apply_knockback(dir, vl);
    else if (Creature* c = u.creature()) c->apply_knockback(dir, vl);
}

void RiftBehavior::setup(Projectile& p) {
    StraightStart::place(p, direction, point);
    p.monitoring = false;
    // Seeding from the start point makes a rift from the same pixel puff the same smoke.
    _smoke.seed(static_cast<uint64_t>(static_cast<int64_t>(std::trunc(point.x)) * 7919 +
                                      static_cast<int64_t>(std::trunc(point.y))));
}

void RiftBehavior::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    Combat* game = p.game_ref;
    PixelTerrain* t = p.map_ref.get();
    if (!game || !t) {
        p.remove_silently();
        return;
    }
    // Cutting before moving puts the first cut at the start point; the 25th falls at 384 px, and
    // the move after it reaches the length and ends the rift.
    _cut(p);
    travelled += STEP;
    point = {point.x + direction.x * STEP, point.y + direction.y * STEP};
    p.position = point;
    if (travelled >= LENGTH || point.x < -64.0 || point.x > t->width + 64.0 || point.y > t->height + 32.0)
        p.remove_silently();
}

void RiftBehavior::_cut(Projectile& p) {
    Combat& game = *p.game_ref;
    ++cuts;
    game._dig_circle(point, WIDTH / 2.0);
    // The empty reference leaves nobody out, so the rift can hurt its own caster.
    for (const UnitRef& u : targets(game, UnitRef{}, true)) {
        // Cuts are 16 px apart but reach 16 px plus half the unit's size, so neighbouring cuts
        // overlap and would otherwise damage the same unit again.
        if (_hit.count(u.id())) continue;
        if (DetMath::dist(u.position(), point) >= WIDTH / 2.0 + u.size() / 2.0) continue;
        _hit.insert(u.id());
        if (p.spell)
            with_shot(game, p,
                      [&] { game._apply_damage_to_entity(u, point, WIDTH / 2.0, *p.spell, u, p.owner_player); });
    }
    // Runs after the dig, so footing is judged on terrain with this cut already removed.
    TerrainBite::recheck_footing(game);
    // Two smoke puffs from the rift's own generator (drawing only).
    for (int i = 0; i < 2; ++i) {
        const double a = -12.0 + 24.0 * _smoke.next_real();
        const double b = -12.0 + 24.0 * _smoke.next_real();
        ShotEvents::puff(p, PuffShown::SMOKE, Point2{point.x + a, point.y + b}, Point2{0.0, -0.5});
    }
}

}  // namespace qel
