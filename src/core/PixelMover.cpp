// The mover itself: its world and registry, the operations unit code calls,
// the scheduling of 50 Hz steps with the dispatch inside one step, and the
// ground test. The paths a step takes live in their own files.

#include "core/PixelMover.h"

#include <algorithm>
#include <cmath>

#include "core/MoverRounding.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "platform/log/Log.h"

namespace qel {

using namespace mover_rounding;

// --- registry ----------------------------------------------------------------

PixelMover::PixelMover() : _surface(*this) {}

PixelMover::~PixelMover() {
    // Leaves the registry first, so the loop below visits the other bodies and not this one.
    destroy();
    // Nobody may keep naming a body that is gone.
    for (PixelMover* m : _others()) {
        auto& list = m->ignored_movers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (m->_hit_unit == this) m->_hit_unit = nullptr;
    }
}

const std::vector<PixelMover*>& PixelMover::_others() const {
    // Gives callers an empty list to refer to when the world is gone or was never set.
    static const std::vector<PixelMover*> NONE;
    const SimWorld* w = _world.get();
    return w != nullptr ? w->_all_movers() : NONE;
}

SimWorld* PixelMover::world() const { return _world.get(); }

bool PixelMover::is_registered() const {
    const SimWorld* w = _world.get();
    return w != nullptr && w->_has_mover(this);
}

void PixelMover::register_mover() {
    SimWorld* w = _world.get();
    if (w == nullptr) {
        Log::warn("PixelMover: register without a world; the body stays unseen");
        return;
    }
    w->_add_mover(this);
}

// Leaves the registry but keeps the world binding, so register_mover can enter the body again.
void PixelMover::destroy() {
    if (SimWorld* w = _world.get()) w->_remove_mover(this);
}

void PixelMover::attach(SimWorld& w) {
    // The old registry has to be left while _world still names it. Attaching to the same world
    // again keeps the registration and only reads the terrain anew.
    if (_world.get() != &w) destroy();
    _world = &w;
    terrain = w.terrain();
}

void PixelMover::init(SimWorld& w, int r) {
    attach(w);
    radius = r;
    player_collision_radius = r;
    register_mover();
}

// --- small helpers -------------------------------------------------------------

PixelTerrain* PixelMover::_terrain() const { return terrain.get(); }

const RoundBodyCells& PixelMover::_body() const {
    // The radius is a public field and can change between steps, so the cached cells are checked
    // against its clamped value at each call.
    if (_cells == nullptr || _cells->r != std::clamp(radius, 0, RoundBodyCells::MAX_RADIUS))
        _cells = &RoundBodyCells::of(radius);
    return *_cells;
}

const RoundBodyCells& PixelMover::_collision_cells() const {
    // The fraction is cut off, not rounded: 15.9 gives the cells of radius 15.
    const int orad = std::clamp(static_cast<int>(player_collision_radius), 0, RoundBodyCells::MAX_RADIUS);
    if (_pcr_cells == nullptr || _pcr_cells->r != orad) _pcr_cells = &RoundBodyCells::of(orad);
    return *_pcr_cells;
}

// A round body out of flight floors, the others round halves away from zero: 10.7 becomes 10 for
// the first and 11 for the rest.
int64_t PixelMover::_pi(double v) const { return cell_mode() ? floor_i(v) : round_away(v); }

bool PixelMover::_skips(const PixelMover* other) const {
    if (other == this) return true;
    return std::find(ignored_movers.begin(), ignored_movers.end(), other) != ignored_movers.end();
}

// Loses a sixteenth of the speed and one unit more, in whole sixteenths: 1.0 is 16, then 240 >> 4
// = 15, then 14, so 0.875. The extra unit brings small speeds to exactly zero instead of creeping
// on.
double PixelMover::_flight_decay(double v) {
    const int64_t f = round_away(v * 16.0);
    if (f == 0) return 0.0;
    return static_cast<double>(toward_zero16(f)) / 16.0;
}

// --- operations ------------------------------------------------------------------

void PixelMover::set_position(double x, double y) {
    pos_x = x;
    pos_y = y;
    // Previous and current position are made equal so that a teleport is not drawn as a slide. The
    // velocity stays as it was.
    _prev_x = x;
    _prev_y = y;
    frozen = false;
    on_ground = false;
}

void PixelMover::walk(double direction, double speed) {
    _walking = direction != 0.0;
    _walk_dir = direction;
    _walk_speed = speed;
    // A direction of 0 stops the walk but does not wake a resting body.
    if (_walking) frozen = false;
}

void PixelMover::stop_walk() {
    _walking = false;
    _walk_dir = 0.0;
}

void PixelMover::jump(double horizontal, double vertical) {
    vel_x = horizontal;
    // The sign of the vertical value is ignored, so a jump goes up for 8 as for -8; the horizontal
    // value keeps its sign.
    vel_y = -std::fabs(vertical);
    frozen = false;
    on_ground = false;
    _is_jump = true;
}

void PixelMover::knock(double ix, double iy) {
    // Hits add up while the body is already knocked; the first one replaces whatever velocity it
    // had. Two knocks of (3, -2) from rest give (6, -4).
    if (knocked) {
        vel_x += ix;
        vel_y += iy;
    } else {
        vel_x = ix;
        vel_y = iy;
    }
    knocked = true;
    _kb_contacts = 0;
    frozen = false;
    on_ground = false;
    _is_jump = false;
}

double PixelMover::get_visual_x() const {
    // Drawing lags by up to one step: with 0.01 s of the 0.02 s step gathered, the body is shown
    // halfway between the last two positions.
    return _prev_x + (pos_x - _prev_x) * (_tick_accumulator / TICK_DELTA);
}

double PixelMover::get_visual_y() const {
    return _prev_y + (pos_y - _prev_y) * (_tick_accumulator / TICK_DELTA);
}

namespace {

double render_fraction(double acc, double host_fraction, double host_rate) {
    // Adds the time since the host's last tick: half a tick at 60 Hz is 0.0083 s, which with 0.01
    // s gathered gives a fraction of about 0.92. The clamp keeps the drawing from running past the
    // current position.
    const double extra = host_rate > 0.0 ? host_fraction / host_rate : 0.0;
    return std::clamp((acc + extra) / PixelMover::TICK_DELTA, 0.0, 1.0);
}

}  // namespace

double PixelMover::get_render_x(double host_fraction, double host_rate) const {
    return _prev_x + (pos_x - _prev_x) * render_fraction(_tick_accumulator, host_fraction, host_rate);
}

double PixelMover::get_render_y(double host_fraction, double host_rate) const {
    return _prev_y + (pos_y - _prev_y) * render_fraction(_tick_accumulator, host_fraction, host_rate);
}

void PixelMover::set_tower_shape(int w, int h) {
    if (w < 1 || h < 1 || w > TowerShape::MAX_SIZE || h > TowerShape::MAX_SIZE) {
        Log::warn("PixelMover: tower body of ", w, " x ", h, " refused; body unchanged");
        return;
    }
    use_rect_collision = true;
    rect_w = w;
    rect_h = h;
    // Keeps the bottom edge at the round body's feet: radius 16 and height 64 give -16, and -16 +
    // 32 is again 16 below the centre.
    rect_y_offset = radius - h / 2;
    frozen = false;
}

void PixelMover::set_tower_mask(TowerShapePtr shape) {
    if (!shape || shape->size < 1) {
        Log::warn("PixelMover: tower silhouette missing; body unchanged");
        return;
    }
    // A silhouette without a set pixel would meet nothing and stand on
    // nothing: the body would drop through the arena.
    if (shape->points.empty()) {
        Log::warn("PixelMover: tower silhouette has no opaque pixel; body unchanged");
        return;
    }
    // A silhouette also carries the rectangle fields, so code that tells the kinds apart has to
    // ask has_silhouette before use_rect_collision.
    set_tower_shape(shape->size, shape->size);
    tower_shape = std::move(shape);
}

void PixelMover::clear_tower_shape() {
    tower_shape.reset();
    use_rect_collision = false;
    rect_w = 0;
    rect_h = 0;
    rect_y_offset = 0;
}

void PixelMover::_tower_origin(double cx, double cy, double& ox, double& oy) const {
    if (!tower_shape) {
        ox = cx;
        oy = cy;
        return;
    }
    // The silhouette is anchored at the feet, radius below the centre, not at the centre itself.
    tower_shape->origin(cx, cy + radius, ox, oy);
}

bool PixelMover::_tower_holds(double x, double y) const {
    if (!tower_shape) return false;
    double ox = 0.0, oy = 0.0;
    _tower_origin(pos_x, pos_y, ox, oy);
    return tower_shape->contains_local(x - ox, y - oy);
}

// --- scheduling --------------------------------------------------------------

void PixelMover::update(double delta) {
    if (flight_mode) frozen = false;
    // A unit underneath can walk away or vanish without notice, so this support is tested again at
    // each update; rest on rock is left to check_should_fall.
    if (frozen && _rests_on_unit) {
        _check_ground(false);
        if (!on_ground) {
            frozen = false;
            _is_jump = true;
        }
    }
    // A body held by contact with another unit is set falling once that contact has ended.
    if (frozen && _wedged_on_unit && !_unit_touching()) {
        _wedged_on_unit = false;
        frozen = false;
        on_ground = false;
        _is_jump = true;
    }
    // Returning before the accumulator means a resting body saves up no time and does not leap
    // when woken.
    if (frozen) return;
    // Written as a negation so that NaN is refused too.
    if (!(delta >= 0.0) || delta > 1.0) {
        Log::warn("PixelMover: update with a delta of ", delta, " s ignored");
        return;
    }
    _tick_accumulator += delta;
    // At 60 Hz an update brings 0.0167 s, so the first one runs no step and about five in six run
    // one; the remainder is carried over.
    while (_tick_accumulator >= TICK_DELTA) {
        _tick_accumulator -= TICK_DELTA;
        _prev_x = pos_x;
        _prev_y = pos_y;
        // A silhouette can only drop straight down: sideways and upward speed is removed before
        // each step.
        if (has_silhouette()) {
            vel_x = 0.0;
            vel_y = std::max(vel_y, 0.0);
        }
        _do_tick();
        // Once at rest, the leftover time is dropped and both positions are levelled, so the body
        // is drawn exactly where it stopped.
        if (frozen) {
            _tick_accumulator = 0.0;
            _prev_x = pos_x;
            _prev_y = pos_y;
            break;
        }
    }
}

void PixelMover::_do_tick() {
    if (!_terrain() && !_warned_no_terrain) {
        _warned_no_terrain = true;
        Log::warn("PixelMover: stepping without terrain; only units and the water floor stop this body");
    }
    // Walking needs ground from an earlier step; a walker in the air falls through to the paths
    // below.
    if (_walking && on_ground) {
        if (has_silhouette())
            _do_walk_tower();
        else
            _do_walk();
        return;
    }
    if (flight_mode) {
        const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
        // Touching rock is not enough to trigger the escape. A flier deep inside it spends the
        // whole step getting out, without its normal motion.
        if (_check_collision(cx, cy) && _deep_in_rock(cx, cy)) {
            _flight_escape();
            return;
        }
    }
    // The airborne path needs a terrain; a round body without one takes the sub-stepped path along
    // with the shaped bodies.
    if (is_round() && _terrain()) {
        _airborne_tick();
        return;
    }
    _substep_tick();
}


// --- ground ------------------------------------------------------------------------

void PixelMover::_check_ground(bool landing) {
    if (flight_mode) {
        on_ground = false;
        return;
    }
    // Comes before the terrain test, so the water floor also holds a body without terrain. At y
    // 100 with radius 16 the body stands once the floor is at 117 or higher up.
    if (static_cast<double>(_pi(pos_y) + radius + 1) >= water_floor_y) {
        on_ground = true;
        return;
    }
    if (!_terrain()) {
        on_ground = false;
        return;
    }
    _rests_on_unit = false;
    // Passed on to the round body's cell test only; a landing with radius 16 asks for 8, a
    // standing body for 0.
    const int64_t min_y = landing ? round_away(radius * LAND_MIN_Y) : 0;
    // Rock is asked alone first, so _rests_on_unit is set only when a unit makes the difference,
    // and update repeats the test just for those bodies.
    if (_supported(false, min_y)) {
        on_ground = true;
        return;
    }
    if (_supported(true, min_y)) {
        on_ground = true;
        _rests_on_unit = true;
        return;
    }
    on_ground = false;
}

bool PixelMover::_supported(bool with_units, int64_t min_y) const {
    if (has_silhouette() || use_rect_collision) return _shape_supported(with_units);
    return _cells_ground(floor_i(pos_x), floor_i(pos_y), with_units, min_y);
}

bool PixelMover::_shape_supported(bool with_units) const {
    const PixelTerrain* t = _terrain();
    auto hit = [&](int64_t x, int64_t y) {
        if (t && t->is_solid(static_cast<int>(x), static_cast<int>(y))) return true;
        return with_units && _unit_at(static_cast<double>(x), static_cast<double>(y));
    };
    const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
    if (has_silhouette()) {
        double ox = 0.0, oy = 0.0;
        _tower_origin(static_cast<double>(cx), static_cast<double>(cy), ox, oy);
        for (const Vec2i& b : tower_shape->bottom) {
            const auto x = static_cast<int64_t>(ox + b.x);
            const auto y = static_cast<int64_t>(oy + b.y) + 1;
            // Two rows below each bottom point count as ground, so a gap of one pixel still
            // supports the body.
            if (hit(x, y) || hit(x, y + 1)) return true;
        }
        return false;
    }
    const int64_t yb = cy + rect_y_offset + rect_h / 2;
    // Both ends are included: a width of 32 tests 33 columns, from -16 to 16.
    for (int64_t k = -(rect_w / 2); k <= rect_w / 2; ++k)
        if (hit(cx + k, yb + 1) || hit(cx + k, yb + 2)) return true;
    return false;
}

// Wakes a resting body whose ground is gone. It moves nothing itself; the fall starts with the
// next update.
void PixelMover::check_should_fall() {
    if (!frozen) return;
    if (static_cast<double>(_pi(pos_y) + radius + 1) >= water_floor_y) return;
    const PixelTerrain* t = _terrain();
    if (!t) return;
    bool ground = false;
    const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
    if (has_silhouette()) {
        ground = _shape_supported(true);
    } else if (use_rect_collision) {
        const int64_t y = cy + rect_y_offset + rect_h / 2 + 1;
        for (int64_t k = -(rect_w / 2); k <= rect_w / 2 && !ground; ++k)
            ground = t->is_solid(static_cast<int>(cx + k), static_cast<int>(y));
    } else {
        const int64_t feet = cy + radius;
        // Looks under the middle half of the body: radius 16 tests columns -8 to 8 in the rows 16
        // and 17 below the centre. One solid pixel is enough to stay at rest.
        for (int64_t k = -(radius / 2); k <= radius / 2 && !ground; ++k)
            ground = t->is_solid(static_cast<int>(cx + k), static_cast<int>(feet)) ||
                     t->is_solid(static_cast<int>(cx + k), static_cast<int>(feet + 1));
    }
    if (!ground) {
        frozen = false;
        on_ground = false;
        _is_jump = true;
    }
}

}  // namespace qel
