#pragma once
// The body and the motion of one unit against the destructible terrain and
// the bodies of the other units, stepped at 50 Hz from the match's 60 Hz
// ticks through an accumulator.
//
// Every peer of a lockstep match runs this code and must get the same bits,
// so the rules are written out to the rounding: the round body is tested at
// half resolution on 2 x 2 cells, the airborne path works in integer
// sixteenths of a pixel, and the shaped bodies (rectangle and tower
// silhouette) take a sub-stepped path in binary64 whose lengths come from
// DetMath.
//
// Movers are registered in their world (SimWorld) in creation order and unit
// contacts scan that registry, skipping a mover's ignored_movers. A mover
// that was attached but never registered (a bot's forecast probe) meets the
// registered bodies but none of them meets it; a mover of no world meets no
// other body. The world is held weakly: a mover that outlives it meets
// nobody.
//
// One class over several files, one per path a step can take:
// PixelMover.cpp (world, operations, scheduling, ground test),
// PixelMoverCells.cpp (the round body's cells), PixelMoverWalk.cpp,
// PixelMoverAirborne.cpp and PixelMoverShaped.cpp (the sub-stepped path).
// The paths are not separate classes because each reads and writes most of
// the body's fields and calls the others' tests (a walk step asks the cells
// or the shaped collision, a landing runs the ground test): collaborators
// would need the whole mover anyway.
//
// Fields are public: unit code writes velocity, frozen, flight_mode,
// water_floor_y, the ignore list, the radii, knocked and _is_jump directly,
// and the mover honours them at its next step.
//
// Out-of-range input is refused: a bad step length, tower body or non-finite
// velocity is logged and leaves the body as it was (a velocity stops it).

#include <cstdint>
#include <limits>
#include <vector>

#include "core/PixelMoverSurface.h"
#include "core/RoundBodyCells.h"
#include "core/TowerShape.h"
#include "core/Vec2.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class PixelTerrain;
class MoverCellTest;
class SimWorld;

class PixelMover {
public:
    static constexpr int TICK_RATE = 50;
    static constexpr double TICK_DELTA = 1.0 / TICK_RATE;
    static constexpr double GRAVITY = 0.25;
    static constexpr double MAX_VELOCITY = 50.0;
    static constexpr double BOUNCE_VEL_CAP = 6.0;
    static constexpr double LAND_MIN_Y = 0.5;
    static constexpr double LAND_NORMAL_UP = 0.5;
    static constexpr int STUCK_THRESHOLD = 5;
    static constexpr int WALK_MAX_HEIGHT_CHANGE = 5;
    static constexpr int ESCAPE_DEPTH = 8;
    // Arena width assumed by the flight clamps of a terrain of width 0.
    static constexpr int DEFAULT_ARENA_WIDTH = 1600;

    PixelMover();
    ~PixelMover();
    PixelMover(const PixelMover&) = delete;
    PixelMover& operator=(const PixelMover&) = delete;

    // --- world and registry -----------------------------------------------
    // Joins the world without registering: binds the world and the terrain
    // the world has now (leaving a previous world's registry). Forecast
    // probes stop here.
    void attach(SimWorld& world);
    SimWorld* world() const;
    bool is_registered() const;

    // --- operations -------------------------------------------------------
    // attach, then radius and player_collision_radius := radius, registered.
    void init(SimWorld& world, int radius = 16);
    void destroy();
    void register_mover();
    void set_position(double x, double y);
    void walk(double direction, double speed);
    void stop_walk();
    void jump(double horizontal, double vertical);
    void knock(double impulse_x, double impulse_y);
    void check_should_fall();
    void update(double delta);
    double get_visual_x() const;
    double get_visual_y() const;
    // host_fraction: the host's fraction of a fixed tick elapsed at drawing
    // time; host_rate its fixed rate. Drawing only.
    double get_render_x(double host_fraction, double host_rate) const;
    double get_render_y(double host_fraction, double host_rate) const;
    void set_tower_shape(int w, int h);
    void set_tower_mask(TowerShapePtr shape);
    void clear_tower_shape();

    // --- steps and tests other code calls ---------------------------------
    void _do_tick();
    void _check_ground(bool landing = false);
    bool _cells_hit(int64_t cx, int64_t cy, bool with_units) const;
    bool _tower_holds(double x, double y) const;
    void _tower_origin(double cx, double cy, double& ox, double& oy) const;
    bool _unit_touching() const;
    bool _unit_at(double x, double y) const;
    // Terrain and water at an integer centre, by the body's own kind.
    bool _check_collision(int64_t cx, int64_t cy) const;
    // This body placed at (cx, cy) against the other where it is.
    bool _collides_with_other(double cx, double cy, const PixelMover& other) const;
    bool _check_player_collision(double cx, double cy) const;
    // The first registered mover this body would meet, in registry order.
    const PixelMover* _unit_colliding(double cx, double cy) const;

    // The face the unit mask and other core rules see.
    MoverSurface* surface() { return &_surface; }

    // --- fields -----------------------------------------------------------
    ObjectRef<PixelTerrain> terrain;
    double pos_x = 0.0;
    double pos_y = 0.0;
    double vel_x = 0.0;
    double vel_y = 0.0;
    bool frozen = false;
    bool on_ground = false;
    int radius = 16;
    double player_collision_radius = 16.0;
    bool flight_mode = false;
    double water_floor_y = std::numeric_limits<double>::infinity();
    bool use_rect_collision = false;
    int rect_w = 0;
    int rect_h = 0;
    int rect_y_offset = 0;
    TowerShapePtr tower_shape;
    // Compared by identity only; a destroyed mover leaves every list.
    std::vector<const PixelMover*> ignored_movers;
    bool knocked = false;
    bool ran_airborne = false;
    bool edge_hit = false;
    bool ceiling_contact = false;
    Vec2 contact_vel;
    int stuck_counter = 0;
    double _prev_x = 0.0;
    double _prev_y = 0.0;
    bool _walking = false;
    double _walk_dir = 0.0;
    double _walk_speed = 1.0;
    bool _is_jump = false;
    double _tick_accumulator = 0.0;
    bool _rests_on_unit = false;
    bool _wedged_on_unit = false;
    int _bounce_count = 0;
    int _kb_contacts = 0;
    const PixelMover* _hit_unit = nullptr;

    // --- body kinds ---------------------------------------------------------
    bool has_silhouette() const { return tower_shape != nullptr; }
    bool is_round() const { return !tower_shape && !use_rect_collision; }
    bool cell_mode() const { return is_round() && !flight_mode; }
    int64_t _pi(double v) const;

private:
    // The registered movers of this mover's world; empty without one.
    const std::vector<PixelMover*>& _others() const;

    PixelTerrain* _terrain() const;
    const RoundBodyCells& _body() const;
    // The block body other units see: radius int(player_collision_radius).
    const RoundBodyCells& _collision_cells() const;
    bool _skips(const PixelMover* other) const;

    // Cells of the round body. The cell loops first gather the other bodies
    // that can reach their cells (_gather_near), so a cell test skips every
    // body that is far away; the answers are the same as over the registry.
    void _gather_near(int64_t gx0, int64_t gy0, int64_t gx1, int64_t gy1) const;
    bool _cell_solid(int64_t gx, int64_t gy, bool with_units) const;
    // Rock and water of this mover's cells, read through one lookup of the picture.
    MoverCellTest _cell_test() const;
    bool _unit_cell(int64_t gx, int64_t gy) const;
    bool _cells_ground(int64_t cx, int64_t cy, bool with_units, int64_t min_y) const;
    bool _holds_point(double x, double y) const;

    // Walking.
    void _do_walk();
    void _do_walk_tower();
    int64_t _walk_fit(int64_t new_x, int64_t cur_y) const;
    bool _walk_fit_hits(int64_t cx, int64_t cy) const;
    // The rim test of the body whose block grid starts at cell (l, t).
    bool _cells_hit_at(int64_t l, int64_t t, bool with_units) const;
    void _snap_rect_to_ground();
    void _stand_or_fall_after_walk();

    // Support of the shaped bodies.
    bool _supported(bool with_units, int64_t min_y) const;
    bool _shape_supported(bool with_units) const;

    // The airborne path of the round body.
    struct Overlap {
        int64_t count = 0;
        int64_t mean_x = 0;
        int64_t mean_y = 0;
    };
    Overlap _overlap16(int64_t ox, int64_t oy, int64_t cx, int64_t cy) const;
    bool _newly_covers(int64_t ox, int64_t oy, int64_t cx, int64_t cy) const;
    void _airborne_tick();
    void _flight_escape();
    bool _deep_in_rock(int64_t cx, int64_t cy) const;
    void _flight_clamps();

    // The sub-stepped path of shaped bodies and bodies without terrain.
    bool _silhouettes_meet(double cx, double cy, const PixelMover& other) const;
    void _substep_tick();
    void _resolve_collision(double step_x, double step_y);
    Vec2 _contact_normal(double x, double y) const;
    void _slip_down(Vec2 n, double fall);
    bool _free_at(int64_t x, int64_t y) const;
    void _settle();

    static double _flight_decay(double v);

    ObjectRef<SimWorld> _world;
    PixelMoverSurface _surface;
    mutable const RoundBodyCells* _cells = nullptr;
    mutable const RoundBodyCells* _pcr_cells = nullptr;
    mutable std::vector<const PixelMover*> _near;
    bool _warned_no_terrain = false;
};

}  // namespace qel
