#include "core/PixelMover.h"

#include <algorithm>
#include <cmath>

#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/UnitMask.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Rounds halves away from zero, as every rule of the mover does.
int64_t round_away(double v) { return static_cast<int64_t>(std::round(v)); }

int64_t floor_i(double v) { return static_cast<int64_t>(std::floor(v)); }

// One sixteenth toward zero after taking fifteen sixteenths (flooring).
int64_t toward_zero16(int64_t v) {
    v = (v * 15) >> 4;
    if (v > 0) return v - 1;
    if (v < 0) return v + 1;
    return 0;
}

int sign_of(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

struct D2 {
    double x = 0.0;
    double y = 0.0;
};

// A speed or a repeat count from a caller's value, kept finite and bounded so
// that a broken value cannot stall the tick. No rule of the game comes near
// these bounds.
constexpr int64_t MAX_REPEATS = 1024;

int64_t repeats_of(double v) {
    if (!(v > 0.0)) return 0;
    const double c = std::ceil(v);
    return c >= static_cast<double>(MAX_REPEATS) ? MAX_REPEATS : static_cast<int64_t>(c);
}

}  // namespace

// --- registry ----------------------------------------------------------------

PixelMover::PixelMover() : _surface(*this) {}

PixelMover::~PixelMover() {
    destroy();
    // Nobody may keep naming a body that is gone.
    for (PixelMover* m : _others()) {
        auto& list = m->ignored_movers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (m->_hit_unit == this) m->_hit_unit = nullptr;
    }
}

const std::vector<PixelMover*>& PixelMover::_others() const {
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

void PixelMover::destroy() {
    if (SimWorld* w = _world.get()) w->_remove_mover(this);
}

void PixelMover::attach(SimWorld& w) {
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
    if (_cells == nullptr || _cells->r != std::clamp(radius, 0, RoundBodyCells::MAX_RADIUS))
        _cells = &RoundBodyCells::of(radius);
    return *_cells;
}

const RoundBodyCells& PixelMover::_collision_cells() const {
    const int orad = std::clamp(static_cast<int>(player_collision_radius), 0, RoundBodyCells::MAX_RADIUS);
    if (_pcr_cells == nullptr || _pcr_cells->r != orad) _pcr_cells = &RoundBodyCells::of(orad);
    return *_pcr_cells;
}

int64_t PixelMover::_pi(double v) const { return cell_mode() ? floor_i(v) : round_away(v); }

bool PixelMover::_skips(const PixelMover* other) const {
    if (other == this) return true;
    return std::find(ignored_movers.begin(), ignored_movers.end(), other) != ignored_movers.end();
}

double PixelMover::_flight_decay(double v) {
    const int64_t f = round_away(v * 16.0);
    if (f == 0) return 0.0;
    return static_cast<double>(toward_zero16(f)) / 16.0;
}

// --- operations ------------------------------------------------------------------

void PixelMover::set_position(double x, double y) {
    pos_x = x;
    pos_y = y;
    _prev_x = x;
    _prev_y = y;
    frozen = false;
    on_ground = false;
}

void PixelMover::walk(double direction, double speed) {
    _walking = direction != 0.0;
    _walk_dir = direction;
    _walk_speed = speed;
    if (_walking) frozen = false;
}

void PixelMover::stop_walk() {
    _walking = false;
    _walk_dir = 0.0;
}

void PixelMover::jump(double horizontal, double vertical) {
    vel_x = horizontal;
    vel_y = -std::fabs(vertical);
    frozen = false;
    on_ground = false;
    _is_jump = true;
}

void PixelMover::knock(double ix, double iy) {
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
    return _prev_x + (pos_x - _prev_x) * (_tick_accumulator / TICK_DELTA);
}

double PixelMover::get_visual_y() const {
    return _prev_y + (pos_y - _prev_y) * (_tick_accumulator / TICK_DELTA);
}

namespace {

double render_fraction(double acc, double host_fraction, double host_rate) {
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
    if (frozen && _rests_on_unit) {
        _check_ground(false);
        if (!on_ground) {
            frozen = false;
            _is_jump = true;
        }
    }
    if (frozen && _wedged_on_unit && !_unit_touching()) {
        _wedged_on_unit = false;
        frozen = false;
        on_ground = false;
        _is_jump = true;
    }
    if (frozen) return;
    if (!(delta >= 0.0) || delta > 1.0) {
        Log::warn("PixelMover: update with a delta of ", delta, " s ignored");
        return;
    }
    _tick_accumulator += delta;
    while (_tick_accumulator >= TICK_DELTA) {
        _tick_accumulator -= TICK_DELTA;
        _prev_x = pos_x;
        _prev_y = pos_y;
        if (has_silhouette()) {
            vel_x = 0.0;
            vel_y = std::max(vel_y, 0.0);
        }
        _do_tick();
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
    if (_walking && on_ground) {
        if (has_silhouette())
            _do_walk_tower();
        else
            _do_walk();
        return;
    }
    if (flight_mode) {
        const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
        if (_check_collision(cx, cy) && _deep_in_rock(cx, cy)) {
            _flight_escape();
            return;
        }
    }
    if (is_round() && _terrain()) {
        _airborne_tick();
        return;
    }
    _substep_tick();
}

// --- cells of the round body ---------------------------------------------------

namespace {

// Whether any pixel of the 2 x 2 cell at pixel (x, y) is solid: the rule of
// PixelTerrain::is_solid (alpha neither 0 nor hollow; nothing outside the
// picture), read from the picture in one go because the cell tests are the
// hottest loop of a tick.
bool cell_has_solid(const PixelTerrain& t, int64_t x, int64_t y) {
    const Image* img = t.terrain_image.get();
    if (img == nullptr || img->width() != t.width || img->height() != t.height) {
        return t.is_solid(static_cast<int>(x), static_cast<int>(y)) ||
               t.is_solid(static_cast<int>(x + 1), static_cast<int>(y)) ||
               t.is_solid(static_cast<int>(x), static_cast<int>(y + 1)) ||
               t.is_solid(static_cast<int>(x + 1), static_cast<int>(y + 1));
    }
    const int64_t w = t.width, h = t.height;
    const uint8_t* data = img->data();
    for (int64_t j = 0; j < 2; ++j) {
        const int64_t py = y + j;
        if (py < 0 || py >= h) continue;
        for (int64_t i = 0; i < 2; ++i) {
            const int64_t px = x + i;
            if (px < 0 || px >= w) continue;
            const uint8_t a = data[static_cast<size_t>((py * w + px) * 4 + 3)];
            if (a != 0 && a != PixelTerrain::HOLLOW_ALPHA) return true;
        }
    }
    return false;
}

}  // namespace

bool PixelMover::_cell_solid(int64_t gx, int64_t gy, bool with_units) const {
    if (const PixelTerrain* t = _terrain()) {
        if (cell_has_solid(*t, 2 * gx, 2 * gy)) return true;
    }
    if (static_cast<double>(2 * gy + 1) > water_floor_y + 2.0 * radius) return true;
    return with_units && _unit_cell(gx, gy);
}

void PixelMover::_gather_near(int64_t gx0, int64_t gy0, int64_t gx1, int64_t gy1) const {
    _near.clear();
    // Pixel box of the cells asked about, and of what each other body can
    // claim, both with a margin: a body outside can claim none of the cells.
    const double qx0 = static_cast<double>(2 * gx0) - 2, qx1 = static_cast<double>(2 * gx1 + 1) + 2;
    const double qy0 = static_cast<double>(2 * gy0) - 2, qy1 = static_cast<double>(2 * gy1 + 1) + 2;
    for (const PixelMover* o : _others()) {
        if (_skips(o)) continue;
        double x0 = 0.0, x1 = 0.0, y0 = 0.0, y1 = 0.0;
        if (o->tower_shape) {
            o->_tower_origin(o->pos_x, o->pos_y, x0, y0);
            x1 = x0 + o->tower_shape->size;
            y1 = y0 + o->tower_shape->size;
        } else if (o->use_rect_collision) {
            const double oy = o->pos_y + o->rect_y_offset;
            x0 = o->pos_x - o->rect_w / 2.0;
            x1 = o->pos_x + o->rect_w / 2.0;
            y0 = oy - o->rect_h / 2.0;
            y1 = oy + o->rect_h / 2.0;
        } else {
            const double reach = static_cast<int>(o->player_collision_radius) + 6.0;
            x0 = o->pos_x - reach;
            x1 = o->pos_x + reach;
            y0 = o->pos_y - reach;
            y1 = o->pos_y + reach;
        }
        // Written so that a NaN position counts as near: the exact test decides.
        if (!(x1 < qx0) && !(x0 > qx1) && !(y1 < qy0) && !(y0 > qy1)) _near.push_back(o);
    }
}

bool PixelMover::_unit_cell(int64_t gx, int64_t gy) const {
    const double x0 = static_cast<double>(2 * gx), y0 = static_cast<double>(2 * gy);
    for (const PixelMover* o : _near) {
        if (o->tower_shape) {
            if (o->_tower_holds(x0, y0) || o->_tower_holds(x0 + 1, y0) || o->_tower_holds(x0, y0 + 1) ||
                o->_tower_holds(x0 + 1, y0 + 1))
                return true;
        } else if (o->use_rect_collision) {
            const double hw = o->rect_w / 2.0, hh = o->rect_h / 2.0;
            const double ocy = o->pos_y + o->rect_y_offset;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    if (std::fabs(x0 + i - o->pos_x) <= hw && std::fabs(y0 + j - ocy) <= hh) return true;
        } else {
            const int orad = static_cast<int>(o->player_collision_radius);
            if (std::fabs(o->pos_x - x0) > orad + 4 || std::fabs(o->pos_y - y0) > orad + 4) continue;
            const int64_t ol = (floor_i(o->pos_x) - orad) >> 1;
            const int64_t ot = (floor_i(o->pos_y) - orad) >> 1;
            if (o->_collision_cells().has_block(gx - ol, gy - ot)) return true;
        }
    }
    return false;
}

bool PixelMover::_cells_hit(int64_t cx, int64_t cy, bool with_units) const {
    const RoundBodyCells& body = _body();
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r) >> 1;
    if (with_units) _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    for (int i : body.rim) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        if (_cell_solid(l + b.bx, t + b.by, with_units)) return true;
    }
    return false;
}

bool PixelMover::_cells_ground(int64_t cx, int64_t cy, bool with_units, int64_t min_y) const {
    const RoundBodyCells& body = _body();
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r + 1) >> 1;
    if (with_units) _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    for (int i : body.bottom) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        if (2 * b.by + 2 - body.r < min_y) continue;
        if (_cell_solid(l + b.bx, t + b.by, with_units)) return true;
    }
    return false;
}

bool PixelMover::_holds_point(double x, double y) const {
    if (tower_shape) return _tower_holds(x, y);
    if (use_rect_collision)
        return std::fabs(x - pos_x) <= rect_w / 2.0 && std::fabs(y - (pos_y + rect_y_offset)) <= rect_h / 2.0;
    return UnitMask::in_disc(x - pos_x, y - pos_y, player_collision_radius);
}

bool PixelMover::_unit_at(double x, double y) const {
    for (const PixelMover* o : _others()) {
        if (_skips(o)) continue;
        if (o->_holds_point(x, y)) return true;
    }
    return false;
}

bool PixelMover::_unit_touching() const {
    const RoundBodyCells& body = _body();
    const int64_t l = (floor_i(pos_x) - body.r) >> 1, t = (floor_i(pos_y) - body.r) >> 1;
    _gather_near(l - 1, t - 1, l + body.side, t + body.side);
    static constexpr int NB[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int i : body.rim) {
        const RoundBodyCells::Block& b = body.all[static_cast<size_t>(i)];
        for (const auto& d : NB) {
            const int nx = b.bx + d[0], ny = b.by + d[1];
            if (body.has_block(nx, ny)) continue;
            if (_unit_cell(l + nx, t + ny)) return true;
        }
    }
    return false;
}

// --- ground ------------------------------------------------------------------------

void PixelMover::_check_ground(bool landing) {
    if (flight_mode) {
        on_ground = false;
        return;
    }
    if (static_cast<double>(_pi(pos_y) + radius + 1) >= water_floor_y) {
        on_ground = true;
        return;
    }
    if (!_terrain()) {
        on_ground = false;
        return;
    }
    _rests_on_unit = false;
    const int64_t min_y = landing ? round_away(radius * LAND_MIN_Y) : 0;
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
            if (hit(x, y) || hit(x, y + 1)) return true;
        }
        return false;
    }
    const int64_t yb = cy + rect_y_offset + rect_h / 2;
    for (int64_t k = -(rect_w / 2); k <= rect_w / 2; ++k)
        if (hit(cx + k, yb + 1) || hit(cx + k, yb + 2)) return true;
    return false;
}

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

// --- walking ---------------------------------------------------------------------

bool PixelMover::_walk_fit_hits(int64_t cx, int64_t cy) const {
    if (static_cast<double>(cy + radius) > water_floor_y) return true;
    if (cell_mode()) return _cells_hit(cx, cy, true);
    const PixelTerrain* t = _terrain();
    for (const Vec2i& o : _body().rim_px) {
        const int64_t x = cx + o.x, y = cy + o.y;
        if (t && t->is_solid(static_cast<int>(x), static_cast<int>(y))) return true;
        if (_unit_at(static_cast<double>(x), static_cast<double>(y))) return true;
    }
    return false;
}

int64_t PixelMover::_walk_fit(int64_t new_x, int64_t cur_y) const {
    int64_t fit = cur_y;
    for (int i = 0; i < 8; ++i) fit += _walk_fit_hits(new_x, fit) ? -1 : 1;
    if (cell_mode()) {
        if (_walk_fit_hits(floor_i(pos_x), floor_i(pos_y))) fit -= 1;
    } else if (_walk_fit_hits(new_x, fit)) {
        fit -= 1;
    }
    return fit;
}

void PixelMover::_do_walk() {
    const int64_t reps = std::min(repeats_of(_walk_speed), static_cast<int64_t>(MAX_VELOCITY));
    for (int64_t i = 0; i < reps; ++i) {
        const int64_t new_x = _pi(pos_x + _walk_dir);
        const int64_t cur_y = _pi(pos_y);
        const double before_x = pos_x, before_y = pos_y;
        const int64_t fit = _walk_fit(new_x, cur_y);
        if (std::abs(fit - cur_y) >= WALK_MAX_HEIGHT_CHANGE) {
            if (fit > cur_y) {
                pos_x = static_cast<double>(new_x);
                _walking = false;
                _is_jump = true;
                on_ground = false;
                vel_x = _walk_dir;
                vel_y = -1.0;
                return;
            }
            break;
        }
        pos_x = static_cast<double>(new_x);
        pos_y = static_cast<double>(fit);
        if (pos_y - radius < 0.0) {
            pos_x = before_x;
            pos_y = before_y;
            edge_hit = true;
            break;
        }
    }
    if (!cell_mode()) _snap_rect_to_ground();
    _stand_or_fall_after_walk();
}

void PixelMover::_snap_rect_to_ground() {
    const PixelTerrain* t = _terrain();
    if (!t || !use_rect_collision) return;
    const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
    auto fill = [&](int64_t y) {
        return t->count_solid_rect_fill(static_cast<int>(cx), static_cast<int>(y + rect_y_offset), rect_w, rect_h, 2);
    };
    const int64_t here = fill(cy);
    if (here > 0) {
        for (int64_t k = 1; k <= 39; ++k) {
            if (fill(cy - k) < here) {
                pos_y = static_cast<double>(cy - k);
                return;
            }
        }
        return;
    }
    for (int64_t k = 1; k <= 7; ++k) {
        if (_check_collision(cx, cy + k) ||
            _check_player_collision(static_cast<double>(cx), static_cast<double>(cy + k))) {
            pos_y = static_cast<double>(cy + k - 1);
            return;
        }
    }
}

void PixelMover::_do_walk_tower() {
    const int64_t reps = std::min(repeats_of(_walk_speed), static_cast<int64_t>(MAX_VELOCITY));
    const int64_t size = tower_shape->size;
    auto blocked = [&](int64_t x, int64_t y) {
        return _check_collision(x, y) || _check_player_collision(static_cast<double>(x), static_cast<double>(y));
    };
    for (int64_t i = 0; i < reps; ++i) {
        const int64_t nx = _pi(pos_x) + static_cast<int64_t>(_walk_dir);
        const int64_t y = _pi(pos_y);
        int64_t ny = y;
        for (int k = 0; k < 8; ++k) ny += blocked(nx, ny) ? -1 : 1;
        if (blocked(nx, ny)) ny -= 1;
        if (ny + radius - size < 0) {
            edge_hit = true;
            break;
        }
        if (std::abs(ny - y) < WALK_MAX_HEIGHT_CHANGE) {
            pos_x = static_cast<double>(nx);
            pos_y = static_cast<double>(ny);
        } else if (ny > y) {
            pos_x = static_cast<double>(nx);
        } else {
            break;
        }
    }
    _stand_or_fall_after_walk();
}

// --- the airborne path ---------------------------------------------------------

PixelMover::Overlap PixelMover::_overlap16(int64_t ox, int64_t oy, int64_t cx, int64_t cy) const {
    const RoundBodyCells& body = _body();
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r) >> 1;
    const int64_t ol = (ox - body.r) >> 1, ot = (oy - body.r) >> 1;
    _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    Overlap out;
    int64_t sx = 0, sy = 0;
    for (const RoundBodyCells::Block& b : body.all) {
        const int64_t gx = l + b.bx, gy = t + b.by;
        if (body.has_block(gx - ol, gy - ot)) continue;
        if (!_cell_solid(gx, gy, true)) continue;
        for (int k = 0; k < b.count; ++k) {
            ++out.count;
            sx += cx + b.px[static_cast<size_t>(k)].x;
            sy += cy + b.px[static_cast<size_t>(k)].y;
        }
    }
    if (out.count > 0) {
        out.mean_x = sx / out.count;
        out.mean_y = sy / out.count;
    }
    return out;
}

bool PixelMover::_newly_covers(int64_t ox, int64_t oy, int64_t cx, int64_t cy) const {
    const RoundBodyCells& body = _body();
    const int64_t l = (cx - body.r) >> 1, t = (cy - body.r) >> 1;
    const int64_t ol = (ox - body.r) >> 1, ot = (oy - body.r) >> 1;
    _gather_near(l, t, l + body.side - 1, t + body.side - 1);
    for (const RoundBodyCells::Block& b : body.all) {
        const int64_t gx = l + b.bx, gy = t + b.by;
        if (body.has_block(gx - ol, gy - ot)) continue;
        if (_cell_solid(gx, gy, true)) return true;
    }
    return false;
}

void PixelMover::_airborne_tick() {
    ran_airborne = true;
    const int64_t r = radius, size = 2 * r;
    int64_t fx = floor_i(pos_x * 16.0 + 0.001);
    int64_t fy = floor_i((pos_y + r) * 16.0 + 0.001);
    int64_t vx = round_away(vel_x * 16.0);
    int64_t vy = round_away(vel_y * 16.0);
    const int64_t ox16 = fx, oy16 = fy;

    auto write_back = [&]() {
        pos_x = static_cast<double>(fx) / 16.0;
        pos_y = static_cast<double>(fy) / 16.0 - static_cast<double>(r);
        vel_x = static_cast<double>(vx) / 16.0;
        vel_y = static_cast<double>(vy) / 16.0;
    };

    fx += vx;
    fy += vy;
    if (flight_mode) {
        vx = toward_zero16(vx);
        vy = toward_zero16(vy);
        const PixelTerrain* t = _terrain();
        const int64_t w = (t && t->width != 0) ? t->width : DEFAULT_ARENA_WIDTH;
        if (fy < size * 16) {
            fy = size * 16;
            edge_hit = true;
        }
        if (fx < r * 16) {
            fx = r * 16;
            edge_hit = true;
        }
        if (fx > (w - r) * 16) {
            fx = (w - r) * 16;
            edge_hit = true;
        }
    } else {
        vy += 4;
    }
    const int64_t px = fx >> 4, py = fy >> 4;
    const int64_t mx16 = fx, my16 = fy;
    const int64_t old_cx = ox16 >> 4, old_cy = (oy16 >> 4) - r;

    const Overlap hit = _overlap16(old_cx, old_cy, px, py - r);
    if (hit.count == 0) {
        _bounce_count = 0;
        write_back();
        on_ground = false;
        stuck_counter = 0;
        return;
    }

    const int64_t cvx = vx, cvy = vy;
    int64_t n_x = px - hit.mean_x;
    int64_t n_y = py + r - hit.mean_y;
    int64_t len = DetMath::hypot16(n_y, n_x);
    if (len < 1) {
        n_x = 0;
        n_y = -1;
        len = 1;
    }
    int64_t along = (n_x * (vx << 8) + (vy << 8) * n_y) / len;
    int64_t across = (-((vy << 8) * n_x) + (vx << 8) * n_y) / len;
    fx = ox16;
    fy = oy16;

    const bool floor_landing = !flight_mode && vy >= 0;
    if (!floor_landing && (along > 32768 || vy < 0 || std::abs(across) > 8192)) {
        along = -(along >> 2);
        across = across >> 2;
        if (flight_mode) {
            across = 0;
            along = along << 1;
        }
        vy = ((-(n_x * across) + along * n_y) / len) >> 8;
        vx = ((across * n_y + along * n_x) / len) >> 8;
    } else {
        along = 0;
        across = 0;
        vx = 0;
        vy = 0;
        if (floor_landing) {
            int64_t lo = 0, hi = 1024;
            for (int i = 0; i < 8; ++i) {
                const int64_t mid = (lo + hi) >> 1;
                const int64_t tx = ox16 + (((mx16 - ox16) * mid) >> 10);
                const int64_t ty = oy16 + (((my16 - oy16) * mid) >> 10);
                if (_newly_covers(old_cx, old_cy, tx >> 4, (ty >> 4) - r))
                    hi = mid;
                else
                    lo = mid;
            }
            fx = ox16 + (((mx16 - ox16) * lo) >> 10);
            fy = oy16 + (((my16 - oy16) * lo) >> 10);
        }
    }

    ++_bounce_count;
    bool done = false;
    if (_bounce_count > 5) {
        vx = 0;
        vy = 0;
        _bounce_count = 0;
        done = true;
    }
    if (std::abs(across >> 8) < 16 && std::abs(along >> 8) < 16) {
        _bounce_count = 0;
        done = true;
    }
    write_back();
    if (!flight_mode && (fy >> 4) - size < 0) {
        ceiling_contact = true;
        contact_vel = DetMath::make(static_cast<double>(cvx) / 16.0, static_cast<double>(cvy) / 16.0);
    }
    if (!done || flight_mode) {
        on_ground = false;
        return;
    }
    _wedged_on_unit = false;
    _check_ground(false);
    knocked = false;
    vel_x = 0.0;
    vel_y = 0.0;
    if (on_ground) {
        frozen = true;
        _is_jump = false;
        _wedged_on_unit = _rests_on_unit && _unit_touching();
    } else {
        _is_jump = true;
    }
}

bool PixelMover::_deep_in_rock(int64_t cx, int64_t cy) const {
    if (!is_round()) return true;
    PixelTerrain* t = _terrain();
    if (!t) return false;
    if (t->is_solid(static_cast<int>(cx), static_cast<int>(cy))) return true;
    return t->is_solid_circle(static_cast<int>(cx), static_cast<int>(cy), std::max(1, radius - ESCAPE_DEPTH));
}

void PixelMover::_flight_clamps() {
    const PixelTerrain* t = _terrain();
    const double w = (t && t->width != 0) ? t->width : DEFAULT_ARENA_WIDTH;
    const double margin = use_rect_collision ? rect_w / 2 : radius;
    const double top = use_rect_collision ? rect_h / 2 : radius;
    if (pos_x < margin) {
        pos_x = margin;
        edge_hit = true;
    }
    if (pos_x > w - margin) {
        pos_x = w - margin;
        edge_hit = true;
    }
    if (pos_y < top) {
        pos_y = top;
        edge_hit = true;
    }
}

void PixelMover::_flight_escape() {
    pos_x += vel_x;
    pos_y += vel_y;
    stuck_counter = 0;
    on_ground = false;
    vel_x = _flight_decay(vel_x);
    vel_y = _flight_decay(vel_y);
    _flight_clamps();
}

// --- shaped bodies -------------------------------------------------------------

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
    for (const Vec2i& o : _body().rim_px)
        if (t->is_solid(static_cast<int>(cx + o.x), static_cast<int>(cy + o.y))) return true;
    return false;
}

bool PixelMover::_silhouettes_meet(double cx, double cy, const PixelMover& other) const {
    if (has_silhouette() && other.has_silhouette()) {
        double ox = 0.0, oy = 0.0, oox = 0.0, ooy = 0.0;
        _tower_origin(cx, cy, ox, oy);
        other._tower_origin(other.pos_x, other.pos_y, oox, ooy);
        const double reach = std::max(tower_shape->size, other.tower_shape->size);
        if (std::fabs(ox - oox) >= reach || std::fabs(oy - ooy) >= reach) return false;
        for (const Vec2i& p : tower_shape->points)
            if (other.tower_shape->contains_local(ox + p.x - oox, oy + p.y - ooy)) return true;
        return false;
    }
    const bool mine = has_silhouette();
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
    const double nx = std::clamp(ccx, rcx - hw, rcx + hw);
    const double ny = std::clamp(ccy, rcy - hh, rcy + hh);
    const double dx = ccx - nx, dy = ccy - ny;
    return dx * dx + dy * dy < rr * rr;
}

bool PixelMover::_check_player_collision(double cx, double cy) const {
    return _unit_colliding(cx, cy) != nullptr;
}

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

void PixelMover::_resolve_collision(double step_x, double step_y) {
    const int64_t cx = _pi(pos_x), cy = _pi(pos_y);
    if (!flight_mode && !has_silhouette() && pos_y - radius < 0.0) {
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
            const Vec2 n = _contact_normal(pos_x + 1.5 * v.x / l, pos_y + 1.5 * v.y / l);
            if (n.y > -LAND_NORMAL_UP) {
                if (vel_y < 0.0 && n.y < LAND_NORMAL_UP && -DetMath::dot(v, n) < 0.5 * l && _free_at(cx, cy - 1)) {
                    vel_x = 0.0;
                    return;
                }
                if (std::fabs(vel_x) < 0.01 && vel_y > 0.0) _slip_down(n, vel_y);
                vel_x = 0.0;
                vel_y = std::max(vel_y, 0.0);
                return;
            }
        }
        vel_x = 0.0;
        vel_y = 0.0;
        return;
    }

    Vec2 n;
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
    const double vn = DetMath::dot(v, n);
    const D2 normal{vn * n.x, vn * n.y};
    const D2 tangent{v.x - normal.x, v.y - normal.y};
    if (vel_y >= 0.0 && vn <= 8.0 && DetMath::vlen(tangent) <= 2.0) {
        stop();
        return;
    }
    if (++_kb_contacts > 5) {
        stop();
        return;
    }
    D2 reflected{0.25 * tangent.x - 0.25 * normal.x, 0.25 * tangent.y - 0.25 * normal.y};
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

void PixelMover::_settle() {
    if (!flight_mode && on_ground && std::fabs(vel_x) < 0.5 && std::fabs(vel_y) < 0.5) {
        vel_x = 0.0;
        vel_y = 0.0;
        frozen = true;
        knocked = false;
    }
}

void PixelMover::_substep_tick() {
    if (!std::isfinite(vel_x) || !std::isfinite(vel_y)) {
        Log::warn("PixelMover: velocity (", vel_x, ", ", vel_y, ") is not finite; stopped");
        vel_x = 0.0;
        vel_y = 0.0;
    }
    const double old_x = pos_x, old_y = pos_y;
    const double tx = pos_x + vel_x, ty = pos_y + vel_y;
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
        _hit_unit = unit;
        if (hit)
            _resolve_collision(sx, sy);
        else
            stuck_counter = 0;
        const double dx = pos_x - old_x, dy = pos_y - old_y;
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
    vel_x = std::clamp(vel_x, -MAX_VELOCITY, MAX_VELOCITY);
    vel_y = std::clamp(vel_y, -MAX_VELOCITY, MAX_VELOCITY);
    if (flight_mode && _terrain()) _flight_clamps();
    _check_ground(true);
    _settle();
}

// A walk step that leaves the body without ground under it turns into a fall;
// one that ends on the ground stops it dead.
void PixelMover::_stand_or_fall_after_walk() {
    _check_ground(false);
    if (!on_ground) {
        _walking = false;
        _is_jump = true;
        return;
    }
    vel_x = 0.0;
    vel_y = 0.0;
}

}  // namespace qel
