// How a shot moves in one tick: gravity, damping, bounces, the minimum speed
// and the rise ceiling, homing, rolling and the arena exits.

#include <algorithm>
#include <cmath>

#include "combat/Combat.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SolidPixels.h"
#include "core/Water.h"
#include "core/WaterRules.h"
#include "units/Creature.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

// Falls back to 1920 while there is no terrain or no terrain image, so the side exits work in both
// cases.
double Projectile::_arena_width() const {
    const PixelTerrain* t = map_ref.get();
    return (t && t->terrain_image) ? t->width : 1920.0;
}

// Both tests are strict, so a shot exactly on the margin is still inside. Height plays no part
// here.
bool Projectile::_is_out_of_bounds_x() const {
    const double w = _arena_width();
    return position.x < -ARENA_DESPAWN_MARGIN || position.x > w + ARENA_DESPAWN_MARGIN;
}

// Without a game or without water there is nothing to measure against, and the answer is false:
// the shot counts as not gone.
bool Projectile::_out_of_arena_start() {
    if (!game_ref) return false;
    const Water* water = game_ref->match().water();
    if (!water) return false;
    return WaterRules::projectile_gone(position.x, position.y, *water, _arena_width());
}

// Advances position and velocity by one tick. Velocities are in pixels per tick, since they are
// added to the position unscaled, and y grows downward. Damping comes before gravity, so the
// gravity gained this tick is not damped until the next one.
void Projectile::_flight_step() {
    PixelTerrain* t = map_ref.get();
    // 1. no terrain: no damping, no contacts
    if (!t || !t->terrain_image) {
        position.x += vel_x;
        position.y += vel_y;
        vel_y += GRAVITY;
        return;
    }
    // 2. damping
    if (spell && spell->physics_damping) {
        // The subtraction stops at zero, so drag can bring a slow shot to rest but cannot push it
        // backwards. The sign is tested per axis, and the multiplication afterwards shrinks
        // whatever is left.
        auto toward_zero = [](double v) {
            if (v > 0.0) return std::max(0.0, v - MODE_B_DRAG);
            if (v < 0.0) return std::min(0.0, v + MODE_B_DRAG);
            return v;
        };
        vel_x = toward_zero(vel_x) * MODE_B_DAMPING;
        vel_y = toward_zero(vel_y) * MODE_B_DAMPING;
    }
    // 3. gravity
    double g = GRAVITY;
    if (spell) {
        // A strength of exactly zero wins over any override. A negative override means none is set
        // and leaves GRAVITY in place, while an override of zero is valid and also gives
        // weightless flight.
        if (spell->gravity_strength == 0.0)
            g = 0.0;
        else if (spell->gravity_override >= 0.0)
            g = spell->gravity_override;
        // This withholds further pull and does not clamp: with a limit of 10 and g of 0.5, a shot
        // at 9.8 still goes to 10.3 and then stays there.
        if (spell->terminal_velocity > 0.0 && vel_y >= spell->terminal_velocity) g = 0.0;
    }
    // 4.
    vel_y += g;
    // 5. no bouncing
    if (!spell || !spell->bounce_enabled || bounces_left <= 0) {
        // vel_y already contains this tick's g, and g is added once more to the move: from rest
        // with g of 0.5 the shot drops 1 pixel and keeps a speed of 0.5. The bounce loop moves by
        // the same sum, so both paths advance alike.
        position.y += vel_y + g;
        position.x += vel_x;
        return;
    }
    // 6.
    _bounce_loop(g);
}

// Averages the solid points, rock or body, that the shot would touch with its centre at px, py. A
// shot with a footprint tests its own cells and others test a disc. On false, cx and cy are left
// untouched.
bool Projectile::_centroid(int px, int py, double& cx, double& cy) {
    double sx = 0.0, sy = 0.0;
    int64_t n = 0;
    const SolidPixels rock(map_ref.get());
    if (has_footprint()) {
        const Silhouette::Cells& cells = _footprint_cells();
        // The mask may be null, and then rock alone counts. The box handed over spans the whole
        // footprint.
        const UnitMask* mask = _bodies_near(px + cells.x0, py + cells.y0, px + cells.x1, py + cells.y1);
        for (const Vec2i& o : cells.offsets) {
            const int x = px + o.x, y = py + o.y;
            if (rock.solid(x, y) || (mask && mask->solid(_bodies, x, y))) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    } else {
        // Rounds the scan's corner down to an even coordinate, so the sampled grid stays fixed to
        // the world and does not shift with the shot. floor keeps this true left of zero: 95 gives
        // 94, and -3 gives -4.
        const int x0 = static_cast<int>(std::floor((px - CONTACT_RADIUS) / 2.0)) * 2;
        const int y0 = static_cast<int>(std::floor((py - CONTACT_RADIUS) / 2.0)) * 2;
        const UnitMask* mask = _bodies_near(x0, y0, px + CONTACT_RADIUS, py + CONTACT_RADIUS);
        for (int y = y0; y <= py + CONTACT_RADIUS; y += CONTACT_STEP) {
            for (int x = x0; x <= px + CONTACT_RADIUS; x += CONTACT_STEP) {
                const int dx = x - px, dy = y - py;
                if (dx * dx + dy * dy > CONTACT_RADIUS * CONTACT_RADIUS) continue;
                if (rock.solid(x, y) || (mask && mask->solid(_bodies, x, y))) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
    }
    if (n == 0) return false;
    cx = sx / static_cast<double>(n);
    cy = sy / static_cast<double>(n);
    return true;
}

// Moves the shot and, on contact, reflects its velocity and tries the move again, until a pass
// ends free of contact or the passes run out. A contact normally puts the shot back at the tick's
// start, so each retry sets out from there with the new velocity. However many passes bounce, one
// charge at most is made per tick.
void Projectile::_bounce_loop(double g) {
    PixelTerrain* t = map_ref.get();
    // 1.
    const Point2 start = position;
    // Must be read before the first move. A shot already touching something at the start gets a
    // single pass, and with ignores_terrain_stop it keeps its moved position, which lets it work
    // its way out.
    const bool pre_contact = _sample_cross(static_cast<int>(std::floor(start.x)),
                                           static_cast<int>(std::floor(start.y)), t);
    int k = 0;
    bool bounced = false;
    for (;;) {
        // 2. move
        position.y += vel_y + g;
        position.x += vel_x;
        // Has to come before the casts below, because converting NaN or a value beyond int's range
        // to int is undefined.
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || std::fabs(position.x) > SANE_LIMIT ||
            std::fabs(position.y) > SANE_LIMIT)
            return;  // the tick's sanity check removes it
        // 3.
        const int sx = static_cast<int>(std::floor(position.x)), sy = static_cast<int>(std::floor(position.y));
        double cx = 0.0, cy = 0.0;
        // 4.
        if (!_centroid(sx, sy, cx, cy)) {
            if (bounced) _charge_bounce();
            return;
        }
        // 5. normal
        double nx = sx - cx, ny = sy - cy;
        double d = DetMath::vlen(Point2{nx, ny});
        // With the solid centred on the shot there is no usable direction, so the normal becomes
        // straight up. This also keeps d away from zero for the divisions that follow.
        if (d < MIN_NORMAL_DIST) {
            nx = 0.0;
            ny = -1.0;
            d = 1.0;
        }
        // 6.
        double vn = (nx * vel_x + ny * vel_y) / d;
        // vn is the speed along the normal and vt the speed along the surface. nx and ny are not
        // unit length, hence the division by d here and again when the velocity is rebuilt.
        double vt = (ny * vel_x - nx * vel_y) / d;
        // 7.
        if (vn > 0.0) {
            // The shot is moving along the normal, away from the centroid. Negating all four
            // values describes the same velocity against the opposite normal, so the reflection
            // below always reverses the normal part.
            vn = -vn;
            vt = -vt;
            nx = -nx;
            ny = -ny;
        }
        // 8.
        const double impact = std::fabs(vn);
        // Half the normal speed survives. Falling at (3, 4) on a flat floor gives normal (0, -1),
        // vn -4 and vt -3; vn becomes 2 and the rebuilt velocity is (3, -2), before any slow
        // damping or kick.
        vn = -vn * 0.5;
        // 9.
        const double threshold = spell->bounce_elastic_tangent_threshold;
        // A threshold of zero or less makes every bounce slow. With a threshold of 3, a tangent
        // speed of 2.9 is slow and 3 is not.
        const bool slow = threshold <= 0.0 || std::fabs(vt) < threshold;
        // 10.
        last_bounce_v_t = vt;
        last_bounce_vel_in = Point2{vel_x, vel_y};
        // 11.
        if (slow && !spell->bounce_slow_damping_off) {
            vn *= BOUNCE_TANGENT;
            vt *= BOUNCE_TANGENT;
        }
        // 12.
        if (!(spell->ignores_terrain_stop && pre_contact)) position = start;
        // 13.
        vel_x = (ny * vt + nx * vn) / d;
        vel_y = (ny * vn - nx * vt) / d;
        // 14.
        const bool hop = _kick_hop && impact <= spell->bounce_slow_kick + 0.5;
        // hop has to be worked out before this block changes _kick_hop. It recognises a landing
        // from the shot's own kick: with a kick of 2, an impact up to 2.5 makes no sound. A slow
        // bounce without a kick leaves the flag as it was.
        if (slow && spell->bounce_slow_kick > 0.0) {
            vel_y -= spell->bounce_slow_kick;
            _kick_hop = true;
        } else if (!slow) {
            _kick_hop = false;
        }
        // 15.
        if (behavior_node) behavior_node->on_bounce(*this, Point2{static_cast<double>(sx), static_cast<double>(sy)});
        // 16.
        if (k == 0 && impact >= BOUNCE_SOUND_MIN_SPEED && !hop && _still_ticks < 2) _play_bounce_sound();
        // 17.
        bounced = true;
        _bounced_this_tick = true;
        ++k;
        // 18.
        if (pre_contact || k >= BOUNCE_MAX_ITERS) {
            _charge_bounce();
            return;
        }
    }
}

void Projectile::_play_bounce_sound() {
    if (Combat* g = _find_game_node()) g->_bounce_sound(position, spell.get());
}

// Uses up one bounce. A bounce_count of zero or less means bounces are never charged.
void Projectile::_charge_bounce() {
    if (!spell || spell->bounce_count <= 0) return;
    // With an interval of 5 and a charge at tick 10, bounces at ticks 11 to 14 are free and tick
    // 15 charges again.
    if (spell->bounce_cost_interval_ticks > 0 &&
        tick_count - _last_bounce_charge_tick < spell->bounce_cost_interval_ticks)
        return;
    if (_last_bounce_charge_tick == tick_count) return;
    _last_bounce_charge_tick = tick_count;
    --bounces_left;
}

// Raises a slow shot to the minimum speed and keeps its direction. The setting is divided by 50 to
// get pixels per tick, so 100 means 2.
void Projectile::_min_speed() {
    const double floor_speed = spell->min_travel_speed / 50.0;
    const double speed = DetMath::sqrt(vel_x * vel_x + vel_y * vel_y);
    if (speed >= floor_speed) return;
    if (speed > 0.001) {
        vel_x = vel_x / speed * floor_speed;
        vel_y = vel_y / speed * floor_speed;
        return;
    }
    // A shot that is almost at rest has no direction of its own to scale, so the last move's
    // direction is used, or straight down if that is near zero too.
    const Point2 d = _last_move_dir;
    if (d.x * d.x + d.y * d.y < 0.0001) {
        vel_x = 0.0;
        vel_y = floor_speed;
        return;
    }
    const Vec2 n = DetMath::norm(d);
    vel_x = n.x * floor_speed;
    vel_y = n.y * floor_speed;
}

// Smaller y is higher: spawned at 500 with a rise of 200, the shot is held at 300. Only upward
// speed is removed, so it slides along the ceiling until gravity takes it down. A spawn_y that is
// not finite switches the limit off.
void Projectile::_rise_ceiling() {
    if (!std::isfinite(spawn_y)) return;
    const double ceiling = spawn_y - spell->max_rise_height_px;
    if (position.y < ceiling) {
        position.y = ceiling;
        if (vel_y < 0.0) vel_y = 0.0;
    }
}

// Picks the nearest unit strictly inside homing_radius, leaving out the owner and the owner's
// creatures. The old target is cleared first, so one that has moved out of range is lost. On equal
// distances the earlier candidate stays, and players are looked at before creatures.
void Projectile::_find_homing_target() {
    homing_target = UnitRef{};
    Combat* g = _find_game_node();
    if (!g) return;
    double best = spell->homing_radius;
    UnitMatch& m = g->match();
    for (int seat = 0; seat < m.seat_count(); ++seat) {
        Player* p = m.player(seat);
        if (!p || m.player_dead(seat) || p->is_being_freed()) continue;
        UnitRef u(p);
        if (u.same(owner_player)) continue;
        const double d = DetMath::dist(u.position(), position);
        if (d < best) {
            best = d;
            homing_target = u;
        }
    }
    // Without an owning player the index is -1, and no creature is excluded.
    const int owner_index = owner_player.player() ? owner_player.player()->player_index() : -1;
    for (Creature* c : g->creatures()) {
        if (!c || c->is_being_freed()) continue;
        if (owner_index >= 0 && c->owner_player_index == owner_index) continue;
        UnitRef u(c);
        const double d = DetMath::dist(u.position(), position);
        if (d < best) {
            best = d;
            homing_target = u;
        }
    }
}

// Turns the velocity towards the target by a limited angle and adjusts its speed, within a tick
// window that includes both ends. A fixed target position takes precedence over searching for
// units.
void Projectile::_homing_step() {
    if (tick_count < HOMING_START_TICK || tick_count > HOMING_END_TICK) return;
    Point2 target;
    if (!homing_target_pos.is_none()) {
        target = homing_target_pos;
        if (spell->homing_uses_decoy_target && tick_count <= spell->homing_decoy_until_tick)
            target = Point2{homing_target_pos.x, spell->homing_decoy_y};
    } else {
        // The search runs on every tenth tick. If the target dies in between, the shot flies on
        // unsteered until the next search.
        if (tick_count % 10 == 0) _find_homing_target();
        if (!homing_target.alive()) {
            homing_target = UnitRef{};
            return;
        }
        target = homing_target.position();
    }
    const double current = DetMath::atan2(vel_y, vel_x);
    const double wanted = DetMath::atan2(target.y - position.y, target.x - position.x);
    // Wrapping selects the shorter way round: from 170 to -170 degrees the raw difference is -340,
    // which becomes 20.
    const double diff = DetMath::wrapf(wanted - current, -DetMath::PI_D, DetMath::PI_D);
    double limit = HOMING_MAX_TURN;
    // A rate of 128 selects HOMING_MAX_TURN. Other rates are in 8192nds of a full turn per tick,
    // so 256 allows 11.25 degrees.
    if (spell->homing_steering_rate != 128.0) limit = spell->homing_steering_rate / 8192.0 * DetMath::TAU;
    double speed = DetMath::sqrt(vel_x * vel_x + vel_y * vel_y);
    const bool on_target = std::fabs(diff) <= DetMath::PI_D / 4.0;
    if (spell->homing_target_speed > 0.0) {
        double goal = spell->homing_target_speed / 50.0;
        double step = spell->homing_accel_rate / 16.0;
        if (spell->homing_on_target_speed > 0.0 && on_target) {
            goal = spell->homing_on_target_speed / 50.0;
            step = spell->homing_on_target_accel > 0.0 ? spell->homing_on_target_accel / 16.0
                                                       : spell->homing_accel_rate / 16.0;
        }
        // The speed stops at the goal without overshooting: with a goal of 6 and a step of 0.5,
        // 5.8 becomes 6.
        if (speed < goal)
            speed = std::min(goal, speed + step);
        else if (speed > goal)
            speed = std::max(goal, speed - step);
    }
    const double angle = current + std::clamp(diff, -limit, limit);
    vel_x = DetMath::cos(angle) * speed;
    vel_y = DetMath::sin(angle) * speed;
}

// Turns flight into rolling along the ground. If the sideways speed is below the minimum, half the
// full speed replaces it, so a shot dropping at (0, 8) rolls at 4; a vel_x of zero counts as
// rightward. The speed must be taken before vel_y is cleared.
void Projectile::_start_rolling(int px, int py) {
    is_rolling = true;
    double speed = std::fabs(vel_x);
    if (speed < spell->roll_min_speed / 50.0) speed = DetMath::sqrt(vel_x * vel_x + vel_y * vel_y) / 2.0;
    const double dir = vel_x >= 0.0 ? 1.0 : -1.0;
    vel_x = dir * speed;
    vel_y = 0.0;
    if (PixelTerrain* t = map_ref.get()) {
        const Vec2 n = t->get_surface_normal(px, py);
        position.x += 3.0 * n.x;
        position.y += 3.0 * n.y;
    }
}

// One tick of rolling: slow down, move, follow the ground, then look for a hit. Each explosion
// returns at once, so a tick sets off no more than one.
void Projectile::_roll_step() {
    vel_x *= spell->roll_friction;
    if (std::fabs(vel_x) < spell->roll_min_speed / 50.0) {
        _explode();
        return;
    }
    position.x += vel_x;
    PixelTerrain* t = map_ref.get();
    if (t && t->terrain_image) {
        const int col = static_cast<int>(std::trunc(position.x));
        const int row0 = static_cast<int>(std::trunc(position.y));
        bool found = false;
        if (col >= 0 && col < t->terrain_image->width()) {
            // Looks from 5 rows above to 19 below and takes the topmost solid pixel found, which
            // sets how steep a step the shot can climb or follow down.
            for (int row = row0 - 5; row <= row0 + 19; ++row) {
                if (row < 0 || row >= t->terrain_image->height()) continue;
                // An alpha of 26 out of 255 counts as ground, 25 does not.
                if (t->terrain_image->get_pixel(col, row).a / 255.0 > 0.1) {
                    position.y = row - 1;
                    found = true;
                    break;
                }
            }
        }
        // No ground within reach, or a column outside the image, ends the rolling, with no
        // vertical speed to begin with.
        if (!found) {
            is_rolling = false;
            vel_y = 0.0;
        }
    }
    if (Combat* g = _find_game_node()) {
        UnitMatch& m = g->match();
        for (int seat = 0; seat < m.seat_count(); ++seat) {
            Player* p = m.player(seat);
            if (!p || m.player_dead(seat) || p->hp <= 0) continue;
            UnitRef u(p);
            if (u.same(owner_player) && owner_grace_timer > 0.0) continue;
            if (DetMath::dist(u.position(), position) < 20.0) {
                // Set before exploding, so the unit that was hit is already recorded when _explode
                // runs. Despite its name, the field also takes a creature further down.
                direct_hit_player = u;
                _explode();
                return;
            }
        }
        for (Creature* c : g->creatures()) {
            if (!c || c->is_being_freed()) continue;
            if (c->overlaps_point(position.narrow())) {
                direct_hit_player = UnitRef(c);
                _explode();
                return;
            }
        }
    }
    if (_is_out_of_bounds_x()) _explode();
}

}  // namespace qel
