/*
 * Drives a burning glob from flight through bounces to a planted mine, and the smoke of a bomb. In
 * flight, tick brakes and ages the glob while on_terrain_contact bounces it and decides when to
 * plant. Once planted, mine_tick checks support, units and burial before puffing, and a relay
 * keeps the puffs going through hold_tick. Both end paths take the mine off the match's list
 * before it explodes or is removed.
 */
#include "spells/flame/NapalmGlobSmoke.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "match/ShotEvents.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/WaterRules.h"
#include "spells/DrawingRandom.h"
#include "spells/GroupRelays.h"
#include "spells/UnitPick.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {
namespace {

// Stops at zero instead of crossing it: 0.05 braked by 0.0625 gives 0, not a small speed
// backwards.
double toward_zero(double v, double by) { return v > 0.0 ? std::max(0.0, v - by) : std::min(0.0, v + by); }

}  // namespace

NapalmGlobSmoke::NapalmGlobSmoke() : NapalmGlobSmoke(false) {}
NapalmGlobSmoke::NapalmGlobSmoke(bool firewalk) : _firewalk(firewalk), _puffs(DrawingRandom::make()) {}

void NapalmGlobSmoke::_puff_rule(Projectile& p, int& counter) {
    // Without a match there is no puff field: the counter stands still.
    if (!p.game_ref) return;
    ++counter;
    if (counter > FIRE_EVERY) {
        // At 65 the counter drops to between 1 and 4, so later fire puffs come 61 to 64 steps
        // apart. Smoke shows at 64, one step before the fire.
        counter -= FIRE_EVERY - static_cast<int>(_puffs.next_u32() % 4u);
        ++fire_puffs;
        ShotEvents::puff(p, PuffShown::FIRE, p.position, Point2{0.0, -1.0 / 16.0});
    }
    if ((counter & SMOKE_MASK) == 0) {
        ++smoke_puffs;
        ShotEvents::puff(p, PuffShown::SMOKE, p.position, Point2{0.0, -1.0}, SMOKE_FIRST_FRAME);
    }
}

void NapalmGlobSmoke::tick(Projectile& p, double delta) {
    (void)delta;
    if (p.has_exploded) return;
    // A firewalk glob does not age here.
    if (!_firewalk) ++_age;
    p.vel_x = toward_zero(p.vel_x, DRAG_X);
    _puff_rule(p, _counter);
}

// Returning false leaves the contact to the host; true means the bounce was handled here.
bool NapalmGlobSmoke::on_terrain_contact(Projectile& p, Point2 at) {
    (void)at;
    const PixelTerrain* t = p.map_ref.get();
    if (p.has_exploded || p.is_mine || !t) return false;
    const int fx = static_cast<int>(std::floor(p.position.x));
    const int fy = static_cast<int>(std::floor(p.position.y));
    constexpr int PROBES[4][2] = {{-3, 0}, {3, 0}, {0, -5}, {0, 5}};
    int sx = 0, sy = 0, hits = 0;
    for (const auto& o : PROBES) {
        if (!t->is_solid(fx + o[0], fy + o[1])) continue;
        sx += o[0];
        sy += o[1];
        ++hits;
    }
    // With no solid probe there is no surface direction to bounce from.
    if (hits == 0) return false;
    // Whole-number means, truncated toward zero.
    double nx = -static_cast<double>(sx / hits);
    // The normal points away from the solid probes. Left and bottom solid give sums (-3, 5) over 2
    // hits, truncated to (-1, 2), so the normal is (1, -2) before scaling.
    double ny = -static_cast<double>(sy / hits);
    double len = DetMath::sqrt(nx * nx + ny * ny);
    // Opposite probes cancel to zero; straight up then stands in and avoids a division by zero.
    if (len < 1.0) {
        nx = 0.0;
        ny = -1.0;
        len = 1.0;
    }
    nx /= len;
    ny /= len;
    const double vx = p.vel_x, vy = p.vel_y;
    double vn = nx * vx + ny * vy;
    double vt = ny * vx - nx * vy;
    if (vn < 0.0) {
        vn = -vn;
        vt = -vt;
        nx = -nx;
        ny = -ny;
    }
    // The normal speed is reversed and quartered, the sliding speed halved. On flat ground (2, 4)
    // becomes (1, -1).
    vn = -vn / 4.0;
    vt = vt / 2.0;
    bool plant = false;
    // Measured after halving, so a slide below 1 counts as slow. A slow landing before age 50 just
    // bounces; a faster one digs if it can and jumps the age to 50, letting the next slow landing
    // plant.
    if (std::fabs(vt) < 0.5) {
        plant = _age >= LANDING_AGE;
    } else if (_age < LANDING_AGE) {
        if (!_dug && p.spell && p.spell->dig_radius > 0) {
            if (Combat* g = p.game_ref) g->_dig_circle(p.position, p.spell->dig_radius);
            _dug = true;
        }
        _age = LANDING_AGE;
    }
    // Steps back to the last tick's place so the bounce does not start inside the ground.
    if (!p._prev_tick_pos.is_none()) p.position = p._prev_tick_pos;
    p.vel_x = nx * vn + ny * vt;
    p.vel_y = ny * vn - nx * vt;
    if (plant) _plant(p);
    ++p.tick_count;
    return true;
}

void NapalmGlobSmoke::_plant(Projectile& p) {
    p.vel_x = 0.0;
    p.vel_y = 0.0;
    p.is_mine = true;
    p.fuse_armed = true;
    if (p.spell && p.spell->mine_lifetime_turns > 0) p.mine_turns_remaining = p.spell->mine_lifetime_turns;
    p.became_mine.emit(&p);
}

void NapalmGlobSmoke::mine_tick(Projectile& p) {
    if (p.has_exploded) return;
    // Adds the relay on the first mine tick; later ticks find the reference set and do not add a
    // second.
    if (!_planted.get()) {
        _planted = ObjectRef<Projectile>(&p);
        p.add(std::make_unique<HoldRelay>([this](double dt) { hold_tick(dt); }));
    }
    // The check may have ended the glob, so no puff may follow.
    if (_planted_check(p)) return;
    _puff_rule(p, _counter);
}

void NapalmGlobSmoke::hold_tick(double delta) {
    Projectile* p = _planted.get();
    if (!p || p->has_exploded) return;
    _hold_time += delta;
    // Turns uneven frame times into fixed steps: 0.05 runs two and keeps 0.01. The separate
    // counter leaves the match's own puff count alone.
    while (_hold_time >= HOLD_STEP) {
        _hold_time -= HOLD_STEP;
        _puff_rule(*p, _hold_counter);
    }
}

bool NapalmGlobSmoke::_spares(const UnitRef& u) const { return _firewalk && u.player() && u.player()->flame_form; }

// Support is probed one pixel lower than burial. At position y 100 the lowest support probe is 101
// and the lowest burial probe is 100, so a glob resting on the surface is held but not buried.
bool NapalmGlobSmoke::_planted_check(Projectile& p) {
    const PixelTerrain* t = p.map_ref.get();
    Combat* game = p.game_ref;
    if (!t) return false;
    const int x = static_cast<int>(std::floor(p.position.x));
    const int y = static_cast<int>(std::floor(p.position.y)) - REST_SHIFT;
    const Water* water = game ? game->match().water() : nullptr;
    const double floor_line = water ? WaterRules::floor_y(*water) : static_cast<double>(t->height);
    auto unit_at = [&](int px, int py) -> UnitRef {
        return game ? UnitPick::unit_at(*game, {static_cast<double>(px), static_cast<double>(py)}) : UnitRef{};
    };

    const int support[4][2] = {{x - 3, y + 1}, {x + 3, y + 1}, {x, y - 4}, {x, y + 6}};
    bool held = false;
    for (const auto& q : support) {
        if (t->is_solid(q[0], q[1])) {
            held = true;
            continue;
        }
        const UnitRef u = unit_at(q[0], q[1]);
        if (u.empty()) continue;
        if (_spares(u)) {
            held = true;
            continue;
        }
        // Bursts even if an earlier probe found ground.
        _burst(p, u);
        return true;
    }
    if (!held) {
        _fall_speed = std::min(_fall_speed + GRAVITY, MAX_FALL);
        _fall_carry += _fall_speed;
        // Moves whole pixels and looks for land after each, so a fast fall cannot skip thin
        // ground. From rest the carry goes 0.25, 0.75, 1.5, giving the first pixel on the third
        // step.
        while (_fall_carry >= 1.0) {
            _fall_carry -= 1.0;
            p.position.y += 1.0;
            if (t->is_solid(x, static_cast<int>(std::floor(p.position.y)) + 1)) {
                _fall_speed = 0.0;
                _fall_carry = 0.0;
                break;
            }
        }
        if (p.position.y > floor_line) {
            _go_out(p);
            return true;
        }
        return false;
    }
    _fall_speed = 0.0;
    const int buried_probes[4][2] = {{x - 3, y}, {x + 3, y}, {x, y - 5}, {x, y + 5}};
    bool buried = false;
    UnitRef found;
    for (const auto& q : buried_probes) {
        if (t->is_solid(q[0], q[1])) {
            buried = true;
            continue;
        }
        if (!found.empty()) continue;
        const UnitRef u = unit_at(q[0], q[1]);
        if (!u.empty() && !_spares(u)) found = u;
    }
    // A touching unit wins over burial, so the glob bursts rather than going out.
    if (!found.empty()) {
        _burst(p, found);
        return true;
    }
    if (y > floor_line - SEA_MARGIN || buried) {
        _go_out(p);
        return true;
    }
    return false;
}

void NapalmGlobSmoke::_burst(Projectile& p, const UnitRef& u) {
    if (Combat* g = p.game_ref) std::erase(g->persistent_mines, ObjectRef<Projectile>(&p));
    // Set before the explosion so that the blast can know whom it struck.
    p.direct_hit_player = u;
    p._explode();
}

void NapalmGlobSmoke::_go_out(Projectile& p) {
    p.has_exploded = true;
    if (Combat* g = p.game_ref) std::erase(g->persistent_mines, ObjectRef<Projectile>(&p));
    p.remove_silently();
}

void NapalmBombSmoke::tick(Projectile& p, double delta) {
    (void)delta;
    _trail(p);
}

void NapalmBombSmoke::stuck_tick(Projectile& p) { _trail(p); }

void NapalmBombSmoke::_trail(Projectile& p) {
    if (p.has_exploded) return;
    // The first puff comes on step 5, then on 9, 13 and so on.
    if (++_counter > 4) {
        _counter -= 4;
        ++smoke_puffs;
        ShotEvents::puff(p, PuffShown::SMOKE, p.position, Point2{0.0, -1.0});
    }
}

}  // namespace qel
