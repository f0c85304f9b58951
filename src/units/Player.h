#pragma once
// The wendrel: the wizard of one seat on the arena. It walks, jumps and flies
// on its PixelMover, aims and charges a picked spell, fires, takes damage and
// shields, sinks in the water, stands in towers and rides mounts.
//
// The unit's own work runs once per 60 Hz match tick (tick()), after the
// match controller's; its mover steps at 50 Hz through the mover's own
// accumulator. Everything here reads only the match's applied input sample
// and simulation state, so every peer computes the same wendrel. The
// simulated position (position) is set from the mover; the drawn position
// (draw_position) is the look's and is never read by a rule.
//
// The match reaches the wendrel through the unit surface (public fields and
// operations with the game's own names); the core's unit rules see it through
// unit_surface() and riding().

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/RidingUnit.h"
#include "core/Spell.h"
#include "core/TowerShape.h"
#include "core/UnitSurface.h"
#include "core/Vec2.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Color.h"
#include "platform/scene/Node.h"
#include "platform/scene/Signal.h"
#include "units/AimMeter.h"
#include "units/FlightControl.h"
#include "units/HitShapes.h"
#include "units/Outfit.h"
#include "units/PlayerLook.h"
#include "units/ShieldStack.h"
#include "units/SoundRef.h"

namespace qel {

class PixelTerrain;
class UnitMatch;

class Player : public Node {
public:
    enum class Phase : int { MOVE = 0, AIM = 1 };

    // --- constants ---------------------------------------------------------
    static constexpr int DEFAULT_MAX_HP = 250;
    static constexpr int UBER_HP = 500;
    static constexpr double POWER_MIN = 200.0;
    static constexpr double POWER_MAX = 1200.0;
    static constexpr double CHARGE_SPEED = 500.0;
    static constexpr double SHORT_CHARGE_SPEED = 1500.0;
    static constexpr int64_t MAX_CHARGE_INCREMENTS = 100000;
    static constexpr double ARCANE_FORM_SIZE = 64.0;
    static constexpr Color ARCANE_FORM_COLOUR{204.0f / 255.0f, 187.0f / 255.0f, 221.0f / 255.0f};
    static constexpr Color FLAME_FORM_COLOUR{1.0f, 102.0f / 255.0f, 34.0f / 255.0f};
    static constexpr Color VOID_FORM_TINT{0.72f, 0.6f, 1.0f};
    static constexpr double NET_LERP_SPEED = 15.0;
    static constexpr int UNDEAD_ROT_PER_TURN = 5;
    static constexpr int ICE_CASTLE_SPELL = 55;
    static constexpr int SANCTUARY_CLEANSE_TURNS = 5;
    static constexpr double TOWER_SMOKE_INTERVAL = 0.12;
    static constexpr int STUN_BLOCKED_SPELLS[2] = {124, 130};
    // Flight, in px per 1/50 s step and seconds.
    static constexpr double FLIGHT_THRUST = FlightControl::THRUST;
    static constexpr double FLIGHT_THRUST_SIDE = FlightControl::THRUST_SIDE;
    static constexpr double FLIGHT_LIFTOFF = 2.875;
    static constexpr double FLIGHT_MAX_SPEED = FlightControl::MAX_SPEED;
    static constexpr double FLIGHT_REARM_SPEED = FlightControl::REARM_SPEED;
    static constexpr double FLIGHT_REARM_MIN_TIME = FlightControl::REARM_MIN_TIME;
    static constexpr double FLIGHT_PUFF_INTERVAL = 0.02;
    static constexpr double VOID_WISP_INTERVAL = 0.12;
    static constexpr double FLIGHT_PUFF_Y_OFFSET = 22.0;
    // Free-spot search of a grown body.
    static constexpr int FREE_LIFT_MAX = 96;
    static constexpr int FREE_LIFT_STEP = 2;
    static constexpr int FREE_SHIFT_MAX = 64;
    static constexpr int FREE_SHIFT_STEP = 4;
    // Tower bodies beyond this side are refused as broken records.
    static constexpr int MAX_TOWER_SIDE = 4096;
    // Classic unit-bank sounds.
    static constexpr int JUMP_FORWARDS_SOUND = 49;
    static constexpr int JUMP_UPWARDS_SOUND = 50;

    static const nlohmann::json& ARCANE_FORM_LOOK();

    // `look`: the drawing steps it starts with (never null).
    Player(std::string name, std::unique_ptr<PlayerLook> look);
    ~Player() override;

    // --- entering the match ------------------------------------------------
    // Joins the match: takes the classic jump sounds when the bank has them.
    void attach(UnitMatch* match);
    UnitMatch* match() const { return _match; }
    void init_mover();
    // Leaving the match: the mover leaves the set of colliding bodies.
    void release_mover();
    std::unique_ptr<PlayerLook> look;

    // --- seat ---------------------------------------------------------------
    int player_index() const { return _player_index; }
    // Also sets player_color to the seat's free-for-all colour.
    void set_player_index(int seat);
    Color player_color{1.0f, 0.0f, 0.0f};
    std::string display_name;
    std::shared_ptr<const Outfit> outfit;
    void set_outfit(Outfit o);

    // --- state ---------------------------------------------------------------
    Vec2 position;
    Vec2 draw_position;
    double CHARACTER_SIZE = 32.0;
    int hp = DEFAULT_MAX_HP;
    int MAX_HP = DEFAULT_MAX_HP;
    bool is_active = false;
    Phase phase = Phase::MOVE;
    bool is_jumping = false;
    bool move_locked = false;
    bool stunned() const { return _stunned; }
    void set_stunned(bool on);
    bool facing_right = true;
    double move_speed = 1.0;
    double high_jump_horizontal = 1.0;
    double high_jump_vertical = 8.0;
    double long_jump_horizontal = 4.0;
    double long_jump_vertical = 6.0;
    OptSound high_jump_sound;
    OptSound long_jump_sound;
    bool is_network_controlled = false;

    // Aiming and charging.
    double aim_angle = -0.7853981633974483;
    double power = POWER_MIN;
    bool fixed_strength = false;
    bool short_charge_mode = false;
    bool debug_lock_min_power = false;
    std::optional<Vec2> fire_point;
    bool fire_far = false;
    bool ui_aim_on = false;
    double ui_aim_angle = 0.0;
    bool ui_facing = true;
    bool ui_charging = false;
    double ui_power = POWER_MIN;
    OptSound charge_sound;
    // The charge meter, recorded whenever it changes.
    CanvasCommandList meter_overlay;

    // Placement previews the match sets.
    double summon_radius = 0.0;
    int tower_preview_width = 0;
    int tower_preview_height = 0;
    Color tower_preview_color{0.6f, 0.3f, 0.9f};
    std::string tower_preview_texture;
    bool tower_preview_valid = true;

    // Shields.
    ShieldStack shield_stack;
    int shield_hp = 0;
    bool shield_absorbs_all = false;
    int shield_turns_left = 0;

    // Towers.
    struct BrokenTower {
        int64_t sim_frame = -1;
        TowerShapePtr shape;
        Vec2 corner;
    };
    bool is_in_tower = false;
    SpellPtr tower_spell;
    int tower_hp = 0;
    int tower_max_hp = 0;
    double tower_damage_multiplier = 1.0;
    TowerShapePtr tower_shape;
    std::optional<BrokenTower> broken_tower;
    int sanctuary_turns_left = 0;
    // The sanctuary ring visual is shown (hidden when the count runs out).
    bool sanctuary_ring_shown = false;
    // The wendrel's tint; fade and void form change it.
    Color tint{1.0f, 1.0f, 1.0f};

    // Forms and transformations.
    bool arcane_form = false;
    bool flame_form = false;
    int transform_book = -1;
    int transform_regen_per_turn = 0;
    bool is_lich = false;
    bool is_undead = false;
    bool void_form = false;
    bool void_faded = false;
    bool void_form_dodge = false;
    uint64_t tethered_to = 0;  // unit id, 0 for none
    int tether_turns = 0;
    struct TransformVisual {
        std::string sheet;
        int frames = 4;
        double fps = 8.0;
        Vec2 offset;
    };
    std::optional<TransformVisual> transform_visual;

    // Flight.
    bool flight_active = false;
    bool _flight_ends_at_rest = false;
    double _flight_rearm = 0.0;
    double _flight_puff_timer = 0.0;

    // Riding.
    bool is_mounted = false;
    RidingUnit* mount() const;

    // Water.
    bool sinking = false;
    bool sunk = false;

    std::unique_ptr<PixelMover> mover;
    HitShapes hit_shapes;
    bool birds_shown = false;

    // --- events ---------------------------------------------------------------
    Signal<int, int> hp_changed;
    Signal<Vec2, Vec2, double> fired_projectile;
    Signal<> aim_cancelled;

    // --- turn and movement -------------------------------------------------------
    void tick(double delta);
    // Applies hit-shape changes made during the tick.
    void end_tick();
    void set_phase(Phase p);
    void start_turn();
    void end_turn();
    // False (and nothing changes) unless in MOVE and standing, flying or without a mover.
    bool enter_aim_mode();
    void set_network_position(Vec2 p) { _net_target = p; }
    // Every drawn frame: the drawn position follows the mover's drawing
    // position, unless the wendrel rides or follows a replay target. Never
    // read by a rule.
    void update_draw_position(double host_fraction, double host_rate);
    bool _control_allowed() const;
    void _play_sfx(const OptSound& sound);

    // --- aiming --------------------------------------------------------------------
    void ui_aim(Vec2 pointer);
    void ui_charge(bool on, double p);
    double charge_power(int64_t increments) const;
    // The power of n increments at a charge speed: repeated binary64
    // addition clamped at every step, the rule every peer computes.
    static double charge_power_at(int64_t increments, double speed);
    void cast_command(Vec2 target, int64_t increments);
    double get_power_normalized() const { return (power - POWER_MIN) / 1000.0; }
    Vec2 fire_origin() const;
    AimBody aim_body() const;
    void _fire();

    // --- damage --------------------------------------------------------------------
    void take_damage(int amount);
    void heal(int amount);
    void add_shield(int amount);
    void _recompute_shield_hp();
    void tick_undead_rot();
    void apply_knockback(Vec2 direction, double force);
    void enter_water() {}

    // --- water ----------------------------------------------------------------------
    int _water_mode() const;
    void _familiar_water();
    bool _update_water();
    void _sink_out();

    // --- flight ---------------------------------------------------------------------
    void start_flight();
    void end_flight();
    void set_transform_visual(std::string sheet, int frames, double fps, Vec2 offset);
    // Flight puffs or void wisps while flying: every tick, and by the match
    // on held ticks of an idle freeze. Drawing only.
    void _update_flight_puffs(double delta);

    // --- towers and mounts ----------------------------------------------------------
    void enter_tower(const SpellPtr& spell);
    void _exit_tower();
    void dismount();

    // --- size and forms -----------------------------------------------------------------
    void set_unit_size(double size);
    void enter_arcane_form();
    void enter_flame_form();
    void _become_uber_health();
    // Nearest free spot for a disc of radius r near p (the grown body's search).
    static Vec2 free_spot(const PixelTerrain* terrain, Vec2 p, int r);

    // --- views -------------------------------------------------------------------------
    UnitSurface& unit_surface() { return *_unit_face; }
    RidingUnit& riding() { return *_riding_face; }
    uint64_t unit_id() const { return _unit_id; }
    Vec2 feet() const { return DetMath::make(position.x, static_cast<double>(position.y) + CHARACTER_SIZE / 2.0); }

private:
    class UnitFace;
    class RidingFace;
    friend class RidingFace;

    void _move_input(double delta);
    void _aim_input();
    void _flight_input(double delta);
    void _mounted_input();
    void _count_steps();
    void _flight_tick(double delta);
    void _update_birds();
    void _redraw_meter();
    void _aim_from_water();
    void _walk_tower_smoke(double direction, double delta);
    void _jump(bool high);
    Vec2 _frost(Vec2 v, bool long_jump) const;
    void _set_facing(bool right);
    void _emit_hp();
    void _follow_mover();
    void _set_hit_shapes(HitShapes shapes);
    bool _mount_gone() const;

    UnitMatch* _match = nullptr;
    int _player_index = 0;
    bool _stunned = false;
    uint64_t _unit_id = 0;
    std::optional<double> _last_step_x;
    std::optional<Vec2> _net_target;
    double _smoke_timer = TOWER_SMOKE_INTERVAL;
    Vec2 _default_rect_size{32.0f, 32.0f};
    Vec2 _default_rect_centre;
    std::optional<HitShapes> _pending_hit_shapes;

    RidingUnit* _mount = nullptr;
    ObjectRef<Object> _mount_life;
    bool _mount_has_life = false;
    RidingUnit* _rider = nullptr;

    std::unique_ptr<UnitSurface> _unit_face;
    std::unique_ptr<RidingUnit> _riding_face;
};

}  // namespace qel
