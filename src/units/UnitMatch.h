#pragma once
// The slice of the match controller that units and familiars use. The match
// controller implements it; so does the headless driver that the unit tests,
// the determinism probe and the benchmark run on. Units reach the match's
// simulation state (its SimWorld: terrain, movers, unit mask, the shared
// random sequence, the tick's input sample) and the water only through here,
// never through process-wide state.
//
// Every hook is answered by the match controller, which passes what is not
// its own on to the neighbours the composition root bound (the flame form,
// the sound bank, the achievement log and awards, effects drawn in the
// world); none has a neutral answer here, so a match that leaves one out
// does not compile.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/RidingUnit.h"
#include "core/Spell.h"
#include "core/TowerShape.h"
#include "core/UnitSurface.h"
#include "core/Vec2.h"
#include "units/SoundRef.h"

namespace qel {

class Familiars;
class MinionSurface;
class PixelMover;
class PixelTerrain;
class Player;
class SimWorld;
class Water;

enum class TurnPhase : int { MOVE = 0, AIM = 1, FIRE = 2, RESOLVE = 3 };

class UnitMatch {
public:
    UnitMatch();
    virtual ~UnitMatch();
    UnitMatch(const UnitMatch&) = delete;
    UnitMatch& operator=(const UnitMatch&) = delete;

    // --- seats and units ---------------------------------------------------
    virtual int seat_count() const = 0;
    // The wendrel of a seat (fallen ones stay), null outside the seats.
    virtual Player* player(int seat) const = 0;
    virtual bool player_dead(int seat) const = 0;
    virtual size_t creature_count() const = 0;
    // Null past the end.
    virtual MinionSurface* creature(size_t i) const = 0;
    virtual int current_player_index() const = 0;
    virtual TurnPhase turn_phase() const = 0;
    // The spell being picked or cast; null outside a cast.
    virtual const Spell* current_spell() const = 0;
    virtual int64_t sim_frame() const = 0;
    virtual bool is_staff(int seat) const = 0;
    virtual SpellList loadout_of(int seat) const = 0;
    // Seconds; 0 or less means no limit.
    virtual double turn_time_limit() const = 0;
    virtual void add_turn_time(double seconds) = 0;
    // The turn's seat is played elsewhere: its aim and pick stay hidden here.
    virtual bool turn_is_private() const = 0;
    // Steeper than 45 degrees becomes 45 for a few spells.
    Vec2 aim_clamp(const Spell* spell, Vec2 v) const;
    // Null until the match has made its familiars.
    virtual Familiars* familiars() const = 0;
    // The game settings record the opening screen left; an empty object when none.
    virtual nlohmann::json game_settings() const = 0;

    // --- the world -----------------------------------------------------------
    // The match's simulation state; everything below reads it.
    virtual SimWorld& world() const = 0;
    PixelTerrain* terrain() const;
    virtual Water* water() const = 0;
    // Binds a new mover to the world (its terrain and its set of colliding
    // bodies) with that radius.
    void init_mover(PixelMover& mover, int radius);
    void release_mover(PixelMover& mover);
    // The tower a spell raises; null when it raises none.
    virtual TowerShapePtr tower_shape_for(const Spell& spell) const = 0;
    // The tower shape from the packaged content; null without content.
    static TowerShapePtr packaged_tower_shape(const Spell& spell);

    // The four draws of the shared sequence, each named by what it takes:
    // one 32-bit output; one real in [0, 1); a whole number in [a, b] (one
    // output or more, unbiased); from + one real draw * (to - from).
    uint32_t shared_u32();
    double shared_randf();
    int64_t shared_range_int(int64_t a, int64_t b);
    double randf_range(double from, double to);

    // --- the tick's input sample --------------------------------------------
    bool action_held(std::string_view action) const;
    bool action_just_pressed(std::string_view action) const;
    // Whole world pixels.
    Vec2 pointer() const;
    // Fire just pressed and the click not taken by a click mode.
    bool world_click() const;

    // --- match rules the units call --------------------------------------------
    virtual void on_unit_sunk(Player& wendrel) = 0;
    virtual void check_win_condition() = 0;
    virtual void spawn_arcane_effect(Vec2 at) = 0;

    // --- sinks and neighbours, passed on by the match -------------------------------
    virtual void award_jumped(int seat) = 0;
    virtual void award_stepped(int seat, int steps) = 0;
    virtual void award_sunk(int seat) = 0;
    virtual void ach_sank(int seat, int kinds) = 0;
    virtual void ach_jar_destroyed(int owner_seat, int by_seat) = 0;
    // Kinds of protection a unit holds when it sinks (shields, deflectors, ...).
    virtual int shield_kinds(const Player& wendrel) const = 0;
    // The kinds a wendrel's own shield makes (one or none), for a match that
    // knows no others.
    static int own_shield_kinds(const Player& wendrel);
    // The flame form's dragon link: the part of `amount` the wendrel keeps.
    virtual int flame_split(int seat, int amount) = 0;
    // The flame form's outfit record; none keeps the wendrel's own.
    virtual std::optional<nlohmann::json> flame_form_look() const = 0;
    // Sound bank entries; none where the bank has no such entry.
    virtual OptSound unit_sound(int id) const = 0;
    virtual OptSound familiar_charge_sound(int familiar) const = 0;
    // The water troll's fist by the troll's minion type.
    virtual OptSound fist_sound(int state) const = 0;
    // Plays a one-shot sound (presentation); the sound log is kept here.
    virtual void play_sound(const SoundRef& sound, Vec2 at) = 0;
    bool sound_log_on = false;
    std::vector<std::string> sound_log;
    // Clock-tower smoke and other world effects that a look draws; nothing headless.
    virtual void spawn_tower_smoke(Vec2 at) = 0;

    // --- views for the core's unit rules ------------------------------------
    MatchSurface& match_surface() { return *_surface; }
    RidingMatch& riding_match() { return *_riding; }

private:
    class SurfaceView;
    class RidingView;
    std::unique_ptr<MatchSurface> _surface;
    std::unique_ptr<RidingMatch> _riding;
};

}  // namespace qel
