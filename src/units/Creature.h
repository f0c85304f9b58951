#pragma once
// A minion: a unit that a seat summons with a spell (a dwarf, a golem, a
// dragon, a planted tree, a practice target ...). It offers the wendrel's
// unit surface (hit points through the aliases hp and MAX_HP, shields,
// stun, knockback, turn phases, casting, the events) and adds its owner
// seat, its kind (creature_type_id, see CreatureTypes), its body size, its
// own spells, the flags of its summon spell, riding, swimming, skidding and
// drowning.
//
// The unit's own work runs once per 60 Hz match tick (tick()), after the
// match controller's; its mover steps at 50 Hz through the mover's own
// accumulator. Rules read only the tick's applied input sample, the match
// tick (sim_frame) and simulation state, so every peer computes the same
// minion. Its position is always its mover's visual position plus
// visual_offset.
//
// One class over several files, one per concern: Creature.cpp (fields,
// body, point test, name, look source), CreatureTick.cpp (turn, movement,
// casting), CreatureDamage.cpp (damage, shields, zombies, knockback,
// exploding), CreatureWater.cpp (flight, riding, water). Minions are made by
// MinionMaker in the order the match relies on.

#include <array>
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
#include "platform/gfx/Color.h"
#include "platform/image/Bitmap.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Signal.h"
#include "units/AimMeter.h"
#include "units/FlightControl.h"
#include "units/CreatureLook.h"
#include "units/CreatureLookSource.h"
#include "units/CreatureTypes.h"
#include "units/MinionSurface.h"
#include "units/ShieldStack.h"
#include "units/SoundRef.h"
#include "units/WaterLine.h"

namespace qel {

class MinionHost;
class UnitMatch;

class Creature : public Node {
public:
    enum class Phase : int { MOVE = 0, AIM = 1 };

    // --- constants -----------------------------------------------------------
    static constexpr double POWER_MIN = 200.0;
    static constexpr double POWER_MAX = 1200.0;
    static constexpr double CHARGE_SPEED = 500.0;
    static constexpr int UNDEAD_ROT_PER_TURN = 5;
    static constexpr auto ZOMBIE_EXCLUDED_TYPES = CreatureTypes::ZOMBIE_EXCLUDED_TYPES;
    static constexpr auto ZOMBIE_DRAGON_FROM = CreatureTypes::ZOMBIE_DRAGON_FROM;
    static constexpr int ZOMBIE_DRAGON_STATE = CreatureTypes::ZOMBIE_DRAGON_STATE;
    static constexpr const char* ZOMBIE_BREATH = "Spells/Book of Undardark/Spells/zombie_breath";
    static constexpr auto SWIMMER_TYPES = CreatureTypes::SWIMMER_TYPES;
    static constexpr double SWIM_DEPTH = WaterLine::SWIM_DEPTH;
    static constexpr double SWIM_BOB_AMPLITUDE = 8.0;
    static constexpr double SWIM_BOB_LIFT = 2.0;
    static constexpr int SWIM_BOB_PERIOD_TICKS = 128;
    static constexpr int LANDING_MIN_AIR_TICKS = 4;
    static constexpr double FOOTSTEP_PHASE_PER_TICK = 0.4;
    // Flight thrust, the same as the wendrel's (px per 50 Hz step, seconds).
    static constexpr double FLIGHT_THRUST = FlightControl::THRUST;
    static constexpr double FLIGHT_THRUST_SIDE = FlightControl::THRUST_SIDE;
    static constexpr double FLIGHT_MAX_SPEED = FlightControl::MAX_SPEED;
    static constexpr double FLIGHT_REARM_SPEED = FlightControl::REARM_SPEED;
    static constexpr double FLIGHT_REARM_MIN_TIME = FlightControl::REARM_MIN_TIME;
    // A move intent older than this many match ticks lapses.
    static constexpr int64_t MOVE_INTENT_TICKS = 3;
    static constexpr int64_t MAX_CHARGE_INCREMENTS = 100000;
    // Body sizes a record may ask for: a mover radius of 1 up to the mover's limit.
    static constexpr int MIN_SIZE = 2;
    static constexpr int MAX_SIZE = 2 * RoundBodyCells::MAX_RADIUS;
    static constexpr double TICK_DELTA = 1.0 / 60.0;
    static constexpr const char* DROWNED_TAG = "drowned";

    // `look`: the drawing steps it starts with (never null).
    Creature(std::string name, std::unique_ptr<CreatureLook> look);
    ~Creature() override;

    // --- the match -------------------------------------------------------------
    void attach(UnitMatch* match, MinionHost* host = nullptr);
    UnitMatch* match() const { return _match; }
    MinionHost* host() const { return _host; }
    std::unique_ptr<CreatureLook> look;

    // --- state -------------------------------------------------------------------
    int owner_player_index = -1;
    int creature_hp = 100;
    int creature_max_hp = 100;
    int hp() const { return creature_hp; }
    void set_hp(int v) { creature_hp = v; }
    int MAX_HP() const { return creature_max_hp; }
    int health_display_multiplier = 1;
    int64_t display_hp() const { return int64_t{creature_hp} * health_display_multiplier; }
    int64_t display_max_hp() const { return int64_t{creature_max_hp} * health_display_multiplier; }
    int creature_size() const { return _creature_size; }
    // Re-sizes the hitbox circles at once while in the match; odd records are clamped.
    void set_creature_size(int size);
    Vec2 hitbox_rect;
    TowerShapePtr tower_shape;
    int creature_type_id = 0;
    std::string creature_type;
    SpellList creature_spells;
    SpellPtr summon_spell;
    Color player_color{1.0f, 0.0f, 0.0f};
    bool is_undead = false;
    bool is_flying = false;
    bool puff_body = false;
    bool is_mountable = false;
    bool is_mounted = false;
    bool can_explode = false;
    bool halves_damage = false;
    int flat_resistance = 0;
    int decay_per_turn = 0;
    bool stamps_terrain_on_death = false;
    bool stunned() const { return _stunned; }
    // Refreshes the stun birds.
    void set_stunned(bool on);
    int shield_hp = 0;
    ShieldStack shield_stack;
    std::unique_ptr<PixelMover> mover;
    Vec2 visual_offset;
    double visual_spin = 0.0;
    bool sinking = false;
    Vec2 position;

    // Turn, aim and preview fields.
    Phase phase = Phase::MOVE;
    double aim_angle = -0.7853981633974483;
    double power = POWER_MIN;
    bool facing_right = true;
    bool is_charging = false;
    bool is_jumping = false;
    bool is_active = false;
    bool fixed_strength = false;
    bool ui_aim_on = false;
    double ui_aim_angle = 0.0;
    bool ui_facing = true;
    bool ui_charging = false;
    double ui_power = POWER_MIN;

    // Sounds.
    OptSound death_sound, select_sound, hit_sound, high_jump_sound, long_jump_sound, charge_sound;
    double sound_pitch = 1.0;

    // Placement previews the match sets.
    double summon_radius = 0.0;
    int tower_preview_width = 0;
    int tower_preview_height = 0;
    Color tower_preview_color{0.6f, 0.3f, 0.9f};
    std::string tower_preview_texture;
    bool tower_preview_valid = true;

    // Contact shapes: the "Hitbox/HitboxShape" and "TerrainCollision"
    // circles (none when the scene lacks one), on until a silhouette body
    // switches them off at the end of the tick, and the silhouette's
    // polygons, offset from the centre.
    std::optional<double> hitbox_circle = 32.0;
    std::optional<double> terrain_circle = 32.0;
    bool circles_enabled = true;
    std::vector<Bitmap::Polygon> hitbox_polygons;
    Vec2 polygon_offset;

    // The look chosen in the making order (simulation state: see CreatureLookSource).
    CreatureLookChoice look_choice;
    bool has_original_minion() const { return look_choice.source == CreatureLookChoice::Source::CLASSIC_SHEET; }

    // --- events ------------------------------------------------------------------------
    Signal<int, int> hp_changed;
    Signal<Vec2, Vec2, double> fired_projectile;
    Signal<> aim_cancelled;
    Signal<Vec2, int, Creature*> creature_exploded;

    // --- body -------------------------------------------------------------------------------
    // Joins the match: sizes the hitbox circles (the container calls it).
    void enter_match();
    bool in_match() const { return _in_match; }
    void init_mover();
    void release_mover();
    void set_silhouette_body(TowerShapePtr shape);
    bool overlaps_point(Vec2 point) const;
    Vec2 feet() const;
    std::string get_creature_name() const;
    const SpellList& get_creature_spells() const { return creature_spells; }
    int original_state() const;
    OptSound original_sound(int kind) const;
    // Applies deferred contact changes (the circles switched off).
    void end_tick();
    // [round(x * 16), round(y * 16), hp] of the mover and fields.
    std::array<int64_t, 3> light_hash_entry() const;

    // --- look decisions ------------------------------------------------------------------
    void set_animation_from_spell(std::string_view spell_name);
    void _setup_creature_sprite();
    void _play_attack_anim();
    // A melee swing of the classic look: clears the lunge offset and spin.
    void swing(Vec2 vector, int ages = 25);
    // The classic look shows the fist ready or not (drawing only).
    void show_fist_armed(bool armed);
    bool shown_facing_right() const;
    void _update_creature_sprite_facing() { look->refresh_facing(*this); }
    void _ensure_bubble() { look->bubble(*this); }
    void _start_charge_sound() { look->start_charge_sound(*this); }
    void _stop_charge_sound() { look->stop_charge_sound(*this); }
    // Drawing-only steps the match also runs while it holds.
    void _update_puff_body(double delta) { look->puff_body(*this, delta); }
    void _apply_swim_bob() { look->swim_bob(*this); }
    void _tree_sparkle(double delta) { look->tree_sparkle(*this, delta); }
    // The drawing shift the match adds when it snaps the minion to its mover.
    Vec2 _visual_shift() const { return is_mounted ? Vec2{} : visual_offset; }

    // --- turn and movement (CreatureTick.cpp) ------------------------------------------
    void tick(double delta = TICK_DELTA);
    void start_turn();
    void end_turn();
    void set_phase(Phase p);
    bool enter_aim_mode();
    void set_move_intent(double direction);
    double move_intent() const { return _move_intent; }
    void cast_command(Vec2 target, int64_t increments);
    double charge_power(int64_t increments) const;
    double get_power_normalized() const { return (power - POWER_MIN) / 1000.0; }
    void ui_aim(Vec2 pointer);
    void ui_charge(bool on, double p);
    // kind 1 the high jump, 0 the long jump.
    Vec2 _get_jump_velocities(int kind) const;
    bool _control_allowed() const;
    void _fire();
    AimBody aim_body() const;

    // --- damage (CreatureDamage.cpp) -------------------------------------------------------
    void take_damage(int amount, bool bypass = false);
    void heal(int amount);
    void add_shield(int amount);
    void _recompute_shield_hp();
    void tick_undead_rot();
    bool can_raise_as_zombie() const;
    void raise_as_zombie(int new_owner, Color new_colour);
    void apply_knockback(Vec2 direction, double force);
    void explode();

    // --- flight, riding, water (CreatureWater.cpp) ---------------------------------------
    void fly_move(double delta);
    RidingUnit* rider() const;
    RidingUnit* mount() const;
    RidingUnit* dismount_rider();
    void dismount();
    bool can_swim() const;
    bool skids() const;
    bool is_floating() const;
    void enter_water() {}
    void _update_swim_floor();
    bool _update_water();
    void _drown();
    double _fly_rearm_timer = 0.0;

    // --- views ------------------------------------------------------------------------------------
    UnitSurface& unit_surface() { return *_unit_face; }
    RidingUnit& riding() { return *_riding_face; }
    MinionSurface& minion_surface() { return *_minion_face; }
    uint64_t unit_id() const { return _unit_id; }
    // The minion behind a riding face, or null for another unit's face.
    static Creature* of(const RidingUnit* face);

protected:
    // Entering the match's scene sizes the hitbox circles.
    void on_enter_tree() override {
        if (!_in_match) enter_match();
    }

private:
    class UnitFace;
    class RidingFace;
    class MinionFace;
    friend class RidingFace;

    void _move_input();
    void _aim_input();
    void _mounted_input();
    void _apply_move_intent();
    void _follow_mover();
    void _carry_rider();
    void _jump(bool high);
    void _set_facing(bool right);
    void _emit_hp();
    void _play_sfx(const OptSound& sound, double pitch = 1.0);
    void _size_hitbox();
    void _update_birds();
    int64_t _now_frame() const;
    // Links to another unit: the face and the life of the object behind it.
    struct Link {
        RidingUnit* face = nullptr;
        ObjectRef<Object> life;
        RidingUnit* get() const;
    };
    Link _link_to(RidingUnit* face) const;

    UnitMatch* _match = nullptr;
    MinionHost* _host = nullptr;
    int _creature_size = 64;
    bool _stunned = false;
    bool _in_match = false;
    bool _birds_shown = false;
    bool _circles_off_pending = false;
    double _move_intent = 0.0;
    int64_t _move_intent_frame = -1000;
    int64_t _own_steps = 0;
    bool _held_facing = true;
    Link _mount;
    Link _rider;
    std::optional<Vec2> _rider_placed_at;
    uint64_t _unit_id = 0;

    std::unique_ptr<UnitSurface> _unit_face;
    std::unique_ptr<RidingUnit> _riding_face;
    std::unique_ptr<MinionSurface> _minion_face;
};

}  // namespace qel
