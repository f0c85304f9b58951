// The sub-stepped path of rectangle and silhouette bodies and of bodies
// without terrain: collision of each kind against terrain and other units,
// contact normals and the knockback bounce, slipping and settling.

#include "core/PixelMover.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/MoverRounding.h"
#include "core/PixelTerrain.h"
#include "platform/log/Log.h"

namespace qel {

using namespace mover_rounding;

// Water counts as solid and is tested first, so it stops bodies even without terrain. That test
// uses radius for every shape, rectangle and silhouette included.
bool PixelMover::_check_collision(int64_t cx, int64_t cy) const {
    if (static_cast<double>(cy + radius) > water_floor_y) return true;
    const PixelTerrain* t = _terrain();
    if (!t) return false;
    if (has_silhouette()) {
        double ox = 0.0, oy = 0.0;
        _tower_origin(static_cast<double>(cx), static_cast<double>(cy), ox, oy);
        for (const Vec2i& p : tower_shape->points)
            if (t->is_solid(static_cast<int>(ox + p.x), static_cast<int>(oy + p.y))) return true;
        return false;
    }
    if (use_rect_collision)
        return t->is_solid_rect_fill(static_cast<int>(cx), static_cast<int>(cy + rect_y_offset), rect_w, rect_h, 4);
    // Rim pixels suffice for a body that moves in small steps from a free place; rock wholly
    // inside the rim is not seen.
    for (const Vec2i& o : _body().rim_px)
        if (t->is_solid(static_cast<int>(cx + o.x), static_cast<int>(cy + o.y))) return true;
    return false;
}

// At least one of the two must have a silhouette, as the second half reads tower_shape without a
// test. This body is placed at (cx, cy), the other where it stands.
bool PixelMover::_silhouettes_meet(double cx, double cy, const PixelMover& other) const {
    if (has_silhouette() && other.has_silhouette()) {
        double ox = 0.0, oy = 0.0, oox = 0.0, ooy = 0.0;
        _tower_origin(cx, cy, ox, oy);
        other._tower_origin(other.pos_x, other.pos_y, oox, ooy);
        // Each silhouette lies in a square of its size, so origins a full larger size apart cannot
        // overlap: with sizes 24 and 32 the pixel loop is skipped from a distance of 32 on either
        // axis.
        const double reach = std::max(tower_shape->size, other.tower_shape->size);
        if (std::fabs(ox - oox) >= reach || std::fabs(oy - ooy) >= reach) return false;
        for (const Vec2i& p : tower_shape->points)
            if (other.tower_shape->contains_local(ox + p.x - oox, oy + p.y - ooy)) return true;
        return false;
    }
    const bool mine = has_silhouette();
    // From here one body has a silhouette and the other counts as a disc of
    // player_collision_radius, even if it is a rectangle. The candidate place goes to whichever of
    // the two is this body.
    const PixelMover& tower = mine ? *this : other;
    double ox = 0.0, oy = 0.0;
    if (mine)
        _tower_origin(cx, cy, ox, oy);
    else
        other._tower_origin(other.pos_x, other.pos_y, ox, oy);
    const double x = mine ? other.pos_x : cx;
    const double y = mine ? other.pos_y : cy;
    const double rr = mine ? other.player_collision_radius : player_collision_radius;
    const double half = tower.tower_shape->size / 2.0;
    // Cheap rejection by the box around the silhouette, widened by the disc's radius, before the
    // walk over its pixels.
    if (std::fabs(x - (ox + half)) > half + rr || std::fabs(y - (oy + half)) > half + rr) return false;
    const double rr2 = rr * rr;
    for (const Vec2i& p : tower.tower_shape->points) {
        const double dx = ox + p.x - x, dy = oy + p.y - y;
        if (dx * dx + dy * dy < rr2) return true;
    }
    return false;
}

bool PixelMover::_collides_with_other(double cx, double cy, const PixelMover& o) const {
    if (has_silhouette() || o.has_silhouette()) return _silhouettes_meet(cx, cy, o);
    const bool my_rect = use_rect_collision, other_rect = o.use_rect_collision;
    if (!my_rect && !other_rect) {
        const double dx = cx - o.pos_x, dy = cy - o.pos_y;
        const double rr = player_collision_radius + o.player_collision_radius;
        // Strictly less, here and in the other shape pairs: bodies that just touch do not collide.
        // Radii 10 and 12 are free at distance 22.
        return dx * dx + dy * dy < rr * rr;
    }
    if (my_rect && other_rect) {
        const double ay = cy + rect_y_offset, by = o.pos_y + o.rect_y_offset;
        return std::fabs(cx - o.pos_x) < (rect_w + o.rect_w) / 2.0 &&
               std::fabs(ay - by) < (rect_h + o.rect_h) / 2.0;
    }
    // One circle, one rectangle: the nearest point of the rectangle.
    const double ccx = my_rect ? o.pos_x : cx;
    const double ccy = my_rect ? o.pos_y : cy;
    const double rr = my_rect ? o.player_collision_radius : player_collision_radius;
    const double rcx = my_rect ? cx : o.pos_x;
    const double rcy = my_rect ? cy + rect_y_offset : o.pos_y + o.rect_y_offset;
    const double hw = (my_rect ? rect_w : o.rect_w) / 2.0;
    const double hh = (my_rect ? rect_h : o.rect_h) / 2.0;
    // A centre inside the rectangle clamps to itself and gives distance 0. With the rectangle at
    // 0, hw 10, and a circle of radius 5 level with it at x 14, nx is 10 and dx 4, and 16 < 25 is
    // a hit.
    const double nx = std::clamp(ccx, rcx - hw, rcx + hw);
    const double ny = std::clamp(ccy, rcy - hh, rcy + hh);
    const double dx = ccx - nx, dy = ccy - ny;
    return dx * dx + dy * dy < rr * rr;
}

bool PixelMover::_check_player_collision(double cx, double cy) const {
    return _unit_colliding(cx, cy) != nullptr;
}

// Returns the first colliding body in the order of _others(), not the nearest, or null if there is
// none. The body is not owned by the caller.
const PixelMover* PixelMover::_unit_colliding(double cx, double cy) const {
    for (const PixelMover* o : _others()) {
        if (_skips(o)) continue;
        if (_collides_with_other(cx, cy, *o)) return o;
    }
    return nullptr;
}

bool PixelMover::_free_at(int64_t x, int64_t y) const {
    return !_check_collision(x, y) && !_check_player_collision(static_cast<double>(x), static_cast<double>(y));
}

// Adds up the rim offsets that lie in rock or in another unit; the sum points into the obstacle
// and its reverse is the normal. Solid offsets (0, 8), (3, 7) and (-3, 7) add to (0, 22), giving
// (0, -1), which is up. If nothing is solid or the offsets cancel, up is the answer too.
Vec2 PixelMover::_contact_normal(double x, double y) const {
    const int64_t cx = round_away(x), cy = round_away(y);
    const PixelTerrain* t = _terrain();
    double sx = 0.0, sy = 0.0;
    for (const Vec2i& o : _body().rim_px) {
        const int64_t px = cx + o.x, py = cy + o.y;
        const bool solid = (t && t->is_solid(static_cast<int>(px), static_cast<int>(py))) ||
                           _unit_at(static_cast<double>(px), static_cast<double>(py));
        if (!solid) continue;
        sx += o.x;
        sy += o.y;
    }
    const D2 sum{sx, sy};
    if (DetMath::vlen2(sum) < 0.0001) return Vec2{0.0f, -1.0f};
    const Vec2 n = DetMath::norm(sum);
    return Vec2{-n.x, -n.y};
}

// Shifts the body pixel by pixel to the side the normal leans to, down as well if that place is
// free, level if not, and stops when both are taken. A normal with almost no sideways part gives
// no side to slip to. The velocity is left to the caller.
void PixelMover::_slip_down(Vec2 n, double fall) {
    if (has_silhouette() || std::fabs(double{n.x}) < 0.05) return;
    const int64_t s = n.x > 0.0f ? 1 : -1;
    const int64_t reps = std::max<int64_t>(repeats_of(fall), 1);
    for (int64_t i = 0; i < reps; ++i) {
        const double x = pos_x + static_cast<double>(s);
        if (_free_at(round_away(x), round_away(pos_y + 1.0))) {
            pos_x = x;
            pos_y += 1.0;
        } else if (_free_at(round_away(x), round_away(pos_y))) {
            pos_x = x;
        } else {
            break;
        }
    }
}

// Called with the body at its last free sub-step and _hit_unit set for this contact. It changes
// the velocity, and moves the body just through _slip_down. The step serves for its signs, to pick
// the terrain sample point.
void PixelMover::_resolve_collision(double step_x, double step_y) {
    const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
    if (!flight_mode && !has_silhouette() && pos_y - radius < 0.0) {
        // Noted before any branch below alters the velocity, so the contact reports the speed of
        // arrival.
        ceiling_contact = true;
        contact_vel = DetMath::make(vel_x, vel_y);
    }
    const PixelTerrain* t = _terrain();
    const D2 v{vel_x, vel_y};
    auto stop = [&]() {
        vel_x = 0.0;
        vel_y = 0.0;
        _kb_contacts = 0;
        knocked = false;
    };
    if (_is_jump || !t) {
        const double l2 = DetMath::vlen2(v);
        if (t && l2 > 0.0001) {
            const double l = DetMath::vlen(v);
            // The body itself stands free, so the normal is probed 1.5 pixels ahead along the
            // motion. l cannot be zero here because of the l2 test.
            const Vec2 n = _contact_normal(pos_x + 1.5 * v.x / l, pos_y + 1.5 * v.y / l);
            // y grows downwards, so an n.y above this bound is a wall, a steep slope or a ceiling.
            // Surfaces that face up enough fall through to the full stop below.
            if (n.y > -LAND_NORMAL_UP) {
                // A rising body that grazes a wall loses its sideways speed but keeps rising. With
                // v (1, -3) and n (-1, 0), the speed into the wall is 1, under half of 3.16, so
                // the climb goes on if the pixel above is free.
                if (vel_y < 0.0 && n.y < LAND_NORMAL_UP && -DetMath::dot(v, n) < 0.5 * l && _free_at(cx, cy - 1)) {
                    vel_x = 0.0;
                    return;
                }
                if (std::fabs(vel_x) < 0.01 && vel_y > 0.0) _slip_down(n, vel_y);
                vel_x = 0.0;
                // Upward speed is lost at the obstacle while a fall keeps its speed, so the body
                // goes on down the wall.
                vel_y = std::max(vel_y, 0.0);
                return;
            }
        }
        vel_x = 0.0;
        vel_y = 0.0;
        return;
    }

    Vec2 n;
    // Against a unit the normal runs from its centre to this one's. Centres that nearly coincide
    // give no direction, so up is used.
    if (_hit_unit != nullptr) {
        const D2 d{pos_x - _hit_unit->pos_x, pos_y - _hit_unit->pos_y};
        n = DetMath::vlen2(d) <= 0.001 ? Vec2{0.0f, -1.0f} : DetMath::norm(d);
    } else {
        n = t->get_surface_normal(static_cast<int>(cx + sign_of(step_x) * radius),
                                  static_cast<int>(cy + sign_of(step_y) * radius));
    }
    if (DetMath::vlen(v) < 0.5) {
        stop();
        return;
    }
    // Splits the velocity into its parts along the normal and the surface; the bounce keeps a
    // quarter of each and reverses the first. With v (6, 4) and n (0, -1), vn is -4, the parts are
    // (0, 4) and (6, 0), and the result is (1.5, -1).
    const double vn = DetMath::dot(v, n);
    const D2 normal{vn * n.x, vn * n.y};
    const D2 tangent{v.x - normal.x, v.y - normal.y};
    if (vel_y >= 0.0 && vn <= 8.0 && DetMath::vlen(tangent) <= 2.0) {
        stop();
        return;
    }
    // The sixth contact since the counter was last cleared ends the knockback, so a body caught
    // between surfaces cannot bounce for ever.
    if (++_kb_contacts > 5) {
        stop();
        return;
    }
    D2 reflected{0.25 * tangent.x - 0.25 * normal.x, 0.25 * tangent.y - 0.25 * normal.y};
    // Below one pixel per tick the knockback is over, though the body keeps the small speed unless
    // it is also under 0.5, which is zeroed further down.
    if (DetMath::vlen(reflected) < 1.0) {
        _kb_contacts = 0;
        knocked = false;
    }
    reflected.x = std::clamp(reflected.x, -BOUNCE_VEL_CAP, BOUNCE_VEL_CAP);
    reflected.y = std::clamp(reflected.y, -BOUNCE_VEL_CAP, BOUNCE_VEL_CAP);
    if (DetMath::vlen(reflected) < 0.5) {
        vel_x = 0.0;
        vel_y = 0.0;
    } else {
        vel_x = reflected.x;
        vel_y = reflected.y;
    }
}

// Relies on on_ground being fresh, so the callers run _check_ground just before it.
void PixelMover::_settle() {
    if (!flight_mode && on_ground && std::fabs(vel_x) < 0.5 && std::fabs(vel_y) < 0.5) {
        vel_x = 0.0;
        vel_y = 0.0;
        frozen = true;
        knocked = false;
    }
}

void PixelMover::_substep_tick() {
    // A NaN or infinite speed would pass into the position and the integer casts made from it.
    if (!std::isfinite(vel_x) || !std::isfinite(vel_y)) {
        Log::warn("PixelMover: velocity (", vel_x, ", ", vel_y, ") is not finite; stopped");
        vel_x = 0.0;
        vel_y = 0.0;
    }
    const double old_x = pos_x, old_y = pos_y;
    const double tx = pos_x + vel_x, ty = pos_y + vel_y;
    // A move longer than a pixel could jump over a thin obstacle, so testing its end proves
    // nothing: it is treated as a contact and goes through the sub-steps.
    const bool far = vel_x * vel_x + vel_y * vel_y > 1.0;
    const bool terrain_contact = far || _check_collision(round_away(tx), round_away(ty));
    const bool unit_contact = far || _check_player_collision(tx, ty);
    if (!terrain_contact && !unit_contact) {
        pos_x = tx;
        pos_y = ty;
        stuck_counter = 0;
    } else if (std::fabs(vel_x) > 0.01 || std::fabs(vel_y) > 0.01) {
        const double speed = std::sqrt(vel_x * vel_x + vel_y * vel_y);
        const int64_t n = std::max<int64_t>(repeats_of(speed), 1);
        const double sx = vel_x / static_cast<double>(n), sy = vel_y / static_cast<double>(n);
        bool hit = false;
        const PixelMover* unit = nullptr;
        for (int64_t i = 0; i < n; ++i) {
            const double nx = pos_x + sx, ny = pos_y + sy;
            // Each place is tested before the body moves there, so a hit leaves it at the last
            // free one. Terrain comes first: unit stays null for a terrain hit.
            if (_check_collision(round_away(nx), round_away(ny))) {
                hit = true;
                break;
            }
            if ((unit = _unit_colliding(nx, ny)) != nullptr) {
                hit = true;
                break;
            }
            pos_x = nx;
            pos_y = ny;
        }
        // Stored even when null, so that _resolve_collision does not take a unit from an earlier
        // tick for this contact.
        _hit_unit = unit;
        if (hit)
            _resolve_collision(sx, sy);
        else
            stuck_counter = 0;
        const double dx = pos_x - old_x, dy = pos_y - old_y;
        // Less than half a pixel gained counts as a stuck tick. At the threshold the speed is
        // zeroed, which lets _settle freeze a body that has ground, and the return skips gravity
        // for this tick.
        if (std::sqrt(dx * dx + dy * dy) < 0.5) {
            if (++stuck_counter >= STUCK_THRESHOLD) {
                vel_x = 0.0;
                vel_y = 0.0;
                stuck_counter = 0;
                _check_ground(false);
                _settle();
                return;
            }
        } else {
            stuck_counter = 0;
        }
    }
    if (flight_mode) {
        vel_x = _flight_decay(vel_x);
        vel_y = _flight_decay(vel_y);
    }
    // A body at rest stays frozen while it has ground. Without ground it is marked as jumping, so
    // later contacts take the landing branch of _resolve_collision and not the bounce, and gravity
    // starts in this same tick.
    if (!flight_mode && !_is_jump && std::fabs(vel_x) < 0.01 && std::fabs(vel_y) < 0.01) {
        _check_ground(true);
        if (on_ground) {
            vel_x = 0.0;
            vel_y = 0.0;
            frozen = true;
            knocked = false;
            return;
        }
        _is_jump = true;
    }
    if (!flight_mode) vel_y += GRAVITY;
    // The limits come after gravity, so the speed kept for the next tick is within them.
    vel_x = std::clamp(vel_x, -MAX_VELOCITY, MAX_VELOCITY);
    vel_y = std::clamp(vel_y, -MAX_VELOCITY, MAX_VELOCITY);
    if (flight_mode && _terrain()) _flight_clamps();
    _check_ground(true);
    _settle();
}

}  // namespace qel
