#pragma once
// One spell shot in the world. Set up from its spell record, it steps at 50
// ticks a second through its own binary64 accumulator, flies under gravity,
// meets land and units on the pixels of its picture (or a four-point cross)
// and ends by exploding, which raises `exploded` for the match to resolve,
// or by vanishing without a blast.
//
// Numbers: position, velocity, accumulator and timers are binary64; DetMath
// gives angles, lengths and normals. The shot draws from the match's shared
// sequence in three places only: the arrow scatter at tick 250, the jitter of
// dropped carpet bombs and the picture pick of a landing stamp.
//
// Overlap reports: there is no engine broadphase. At the start of every frame
// step the shot tests its collision area against the unit bodies (a disc or
// the tower silhouette's box) and then the units' "Hitbox" rectangles,
// wendrels by seat then minions in list order, and queues only overlaps begun
// since the previous test; the queue is worked off right after. A new shape
// of the area (a heading change) takes effect at the end of the frame step.
//
// Age: `tick_count` advances at the end of the tick paths that count (a
// rolling tick counts even when its roll exploded the shot). One departure
// is kept on purpose: a shot with unlimited bounces, no fuse and no
// behaviour to end it bursts at age 300 (`ENDLESS_SHOT_AGE`), where the
// bouncing behaviours' age machine bursts theirs; left alone it would bounce
// and hold the turn for ever.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "combat/Point2.h"
#include "combat/ProjectileBehavior.h"
#include "combat/ProjectileFlightSound.h"
#include "combat/Silhouette.h"
#include "combat/UnitRef.h"
#include "core/PixelTerrain.h"
#include "core/Spell.h"
#include "core/UnitMask.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Signal.h"

namespace qel {

class Combat;

class Projectile : public Node {
public:
    static constexpr int TICK_RATE = 50;
    static constexpr double TICK_DELTA = 1.0 / 50.0;
    static constexpr double FRAME_DELTA = 1.0 / 60.0;
    static constexpr double OWNER_GRACE_PERIOD = 25 * 0.02;
    static constexpr double GRAVITY = 0.25;
    static constexpr double MODE_B_DRAG = 1.0 / 16.0;
    static constexpr double MODE_B_DAMPING = 15.0 / 16.0;
    static constexpr double BOUNCE_TANGENT = 0.5;
    static constexpr int BOUNCE_MAX_ITERS = 5;
    static constexpr double MIN_NORMAL_DIST = 1.0;
    static constexpr double BOUNCE_SOUND_MIN_SPEED = 0.5;
    static constexpr int CONTACT_RADIUS = 5;
    static constexpr int CONTACT_STEP = 2;
    static constexpr double HOMING_MAX_TURN = 3.14159265358979323846 / 32.0;
    static constexpr int HOMING_START_TICK = 25;
    static constexpr int HOMING_END_TICK = 250;
    static constexpr double ARENA_DESPAWN_MARGIN = 640.0;
    static constexpr double BOUNDS_FLOOR_Y = 1800.0;
    static constexpr int SAMPLE_OFFSET_X = 3;
    static constexpr int SAMPLE_OFFSET_Y = 5;
    static constexpr int OWNER_MASK_AGES = 25;
    static constexpr double NEAR_MARGIN = 4.0;
    // A shot this far outside every arena (or not finite) is removed before
    // any whole-pixel conversion.
    static constexpr double SANE_LIMIT = 1.0e6;
    // Radius of the collision area of a shot with neither footprint nor
    // hitbox radius.
    static constexpr double SCENE_SHAPE_RADIUS = 8.0;
    // A shot with unlimited bounces, no fuse and no behaviour to end it
    // (its record names none, or one this build does not know) bursts at the
    // age where the bouncing behaviours' age machine bursts theirs, so it
    // can never hold a turn for ever.
    static constexpr int ENDLESS_SHOT_AGE = 300;

    Projectile();
    ~Projectile() override;

    // --- launch ---------------------------------------------------------------
    void setup_with_spell(const SpellPtr& spell, Point2 direction, double power, PixelTerrain* map, UnitRef owner);
    void setup(Point2 direction, double power, PixelTerrain* map, UnitRef owner);
    static double launch_speed(const Spell& spell, double power);

    // --- the match's fixed step -------------------------------------------------
    void frame_step();
    void tick();

    // --- operations others call ---------------------------------------------------
    void _explode();
    void recheck_contacts();
    bool _sample_cross(int px, int py, const PixelTerrain* terrain);
    bool _is_out_of_bounds_x() const;
    void _play_bounce_sound();
    // The travel-sound step: the presentation's flight sound, none headless.
    void _tick_whoosh();
    Combat* _find_game_node();
    // Silent removal: ended, no event, freed at the end of the frame.
    void remove_silently();
    bool due_free() const { return _due_free; }

    // --- public surface ---------------------------------------------------------
    Point2 position;
    SpellPtr spell;
    double vel_x = 0.0;
    double vel_y = 0.0;
    int64_t tick_count = 0;
    UnitRef owner_player;
    // Drawn with its owner: the smoke view fades it as its owner is faded.
    bool follow_owner = false;
    double owner_grace_timer = 0.0;
    bool has_exploded = false;
    UnitRef direct_hit_player;
    int bounces_left = 0;
    int fuse_frames_remaining = 0;
    bool fuse_frame_active = false;
    double fuse_timer = 0.0;
    bool fuse_armed = false;
    int caster_kill_count = 0;
    std::unique_ptr<ProjectileBehavior> behavior_node;
    UnitRef homing_target;
    Point2 homing_target_pos = Point2::none();
    Point2 aim_target_pos = Point2::none();
    std::vector<UnitRef> pierced_entities;
    bool is_rolling = false;
    bool is_stuck = false;
    double spawn_y = Point2::none().y;
    bool is_mine = false;
    int mine_turns_remaining = -1;
    bool static_frozen = false;
    double ach_start_y = std::numeric_limits<double>::quiet_NaN();
    double ach_peak_y = std::numeric_limits<double>::infinity();
    double last_bounce_v_t = 0.0;
    Point2 last_bounce_vel_in;
    Combat* game_ref = nullptr;
    ObjectRef<PixelTerrain> map_ref;
    bool is_authoritative = true;
    // The collision area watches for overlaps (replay copies switch it off).
    bool monitoring = true;
    Point2 _net_pos;
    Point2 _prev_tick_pos = Point2::none();
    Point2 _prev_sim_pos;
    Point2 _curr_sim_pos;

    // --- events -------------------------------------------------------------------
    Signal<Point2, double, const Spell*, UnitRef, Point2> exploded;
    Signal<Projectile*> carpet_bomb_dropped;
    Signal<Projectile*> became_mine;
    Signal<Projectile*> child_projectile_spawned;

    // --- footprint (read by probes, bots and behaviours) ------------------------------
    bool has_footprint() const { return !_footprint.empty(); }
    const Silhouette::Points& footprint() const { return _footprint; }
    double footprint_reach() const { return _reach; }
    int heading_step() const { return _heading; }
    const Silhouette::Points& current_footprint();
    const Silhouette::Points& current_rim();
    int familiar_level() const;
    double accumulator() const { return _accumulator; }

    // The collision area: a circle (radius > 0) or a convex polygon, unturned.
    struct Area {
        double circle = 0.0;
        std::vector<Point2> hull;
    };
    const Area& area() const { return _area; }
    double area_angle() const { return _area_angle; }

    // Canonical entries for the full state hash.
    std::vector<int64_t> hash_entries() const;

private:
    struct Overlap {
        bool area;
        UnitRef unit;
    };

    void _build_footprint();
    void _build_area();
    void _update_heading();
    void _run_tick();
    // Flight.
    void _flight_step();
    void _bounce_loop(double g);
    bool _centroid(int px, int py, double& cx, double& cy);
    void _charge_bounce();
    void _min_speed();
    void _rise_ceiling();
    void _homing_step();
    void _find_homing_target();
    bool _out_of_arena_start();
    void _start_rolling(int px, int py);
    void _roll_step();
    double _arena_width() const;
    // Contacts.
    void _refresh_unit_discs();
    // The unit mask where one of the shot's bodies may reach the rectangle
    // [x0, x1] x [y0, y1] of pixels; null where none does (terrain alone
    // decides there).
    const UnitMask* _bodies_near(int x0, int y0, int x1, int y1) const;
    const Silhouette::Cells& _footprint_cells();
    const Silhouette::Cells& _rim_cells();
    UnitRef _unit_under_footprint(Point2 p, const UnitRef& skip);
    bool _footprint_contact();
    bool _mask_contact();
    void _terrain_contact(int px, int py);
    void _pierce(const UnitRef& unit);
    void _unit_contact(const UnitRef& unit);
    void _stick(int px, int py);
    void _landing_stamp();
    bool _carpet_step();
    void _drop_bomb();
    bool _is_fuse_bomb() const;
    bool _is_endless() const;
    // Overlaps.
    void _test_overlaps();
    void _work_off_overlaps();
    bool _overlaps_body(const UnitRef& u) const;
    bool _overlaps_hitbox(const UnitRef& u) const;
    bool _overlaps_rect(double cx, double cy, double hw, double hh) const;
    bool _overlaps_circle(double cx, double cy, double r) const;
    // The area's hull placed at the position and angle, and its bounding radius.
    void _place_area();
    bool _far_from(double cx, double cy, double r) const;
    bool _sane();

    double _accumulator = 0.0;
    bool _first_frame = true;
    bool _due_free = false;
    bool _spell_less = false;
    Silhouette::Points _footprint;
    double _reach = 0.0;
    Silhouette::TablePtr _full_turns;
    Silhouette::TablePtr _rim_turns;
    int _heading = 0;
    double _heading_angle = 0.0;
    Area _area;
    double _area_angle = 0.0;
    double _pending_area_angle = 0.0;
    double _area_bound = SCENE_SHAPE_RADIUS;
    std::vector<Point2> _placed;
    bool _bounced_this_tick = false;
    Point2 _last_move_dir;
    int64_t _last_bounce_charge_tick = -1000000;
    bool _kick_hop = false;
    int _still_ticks = 0;
    std::unique_ptr<ProjectileFlightSound> _flight_sound;
    bool _flight_sound_asked = false;
    bool _has_unit_discs = false;
    UnitMask::Bodies _bodies;
    std::vector<Overlap> _overlap_queue;
    // The unit ids met last tick, sorted; the next tick's are built in the
    // spare lists, whose buffers are kept.
    std::vector<uint64_t> _overlapping_bodies;
    std::vector<uint64_t> _overlapping_areas;
    std::vector<uint64_t> _next_bodies;
    std::vector<uint64_t> _next_areas;
    std::vector<UnitRef> _overlap_units;
};

}  // namespace qel
