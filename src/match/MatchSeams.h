#pragma once
// The match controller's neighbours that are built elsewhere, each behind a
// small interface with no answer of its own: the composition root binds
// every one (a null object where a kind of match needs nothing there).
//
//   GameConnection  the narrow view of the game connection that start-up and
//                   the land checks use (offline: the root's null connection)
//   SeatPlayer      a computer player of one seat: its sample for this tick
//   MatchServices  the spawning, resolution and turn-start services of the
//                   combat code, the click-mode executors, the achievement log
//                   and awards sinks, the presentation pieces start-up builds
//
// Everything a hook decides reaches the simulation only through the
// controller's own calls at fixed points of the tick, so every peer calls the
// same hooks in the same order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"
#include "core/Vec2.h"
#include "match/MapEventSettings.h"

namespace qel {

class Creature;
class Game;

// Objects of the group "hold_emitters": their looks advance by hold_tick on
// every held callback of an idle freeze (nothing of the simulation moves).
class HoldEmitter {
public:
    virtual ~HoldEmitter() = default;
    virtual void hold_tick(double delta) = 0;
};

class GameConnection {
public:
    virtual ~GameConnection() = default;
    virtual bool open() const = 0;
    virtual bool spectating() const = 0;
    virtual bool is_server() const = 0;
    virtual int64_t my_peer() const = 0;
    // Peer id → identity the lobby vouched for ({"user", "role"}); empty on a
    // direct connection.
    virtual nlohmann::json vouched_accounts() const = 0;
    // Roster: list of peer records {"peer", "name", "outfit", "loadout", "spectating", "arcane"}.
    virtual nlohmann::json roster() const = 0;
    // The host's land hash once announced.
    virtual std::optional<int64_t> host_land_hash() const = 0;
    // The host's terrain picture once it arrived (PNG bytes).
    virtual std::optional<std::vector<uint8_t>> pending_terrain_png() const = 0;
    virtual void announce_terrain(const std::vector<uint8_t>& png, int64_t land_hash) = 0;
    virtual void request_terrain_png() = 0;
    virtual void net_ready() = 0;
    // The next start-up must take the host's picture (set by a failed late check).
    virtual bool force_land_png() const = 0;
    virtual void set_force_land_png(bool on) = 0;
    // Lockstep transport: a call to peer dest (0 every peer, n one, -n all but n).
    virtual void send_call(int64_t dest, const std::string& name, const nlohmann::json& args) = 0;
    // The match that takes the lockstep calls and the connection's events (null: none).
    virtual void attach_game(Game* game) = 0;
    // A spectator's name as the connection knows it ("" unknown).
    virtual std::string spectator_name(int64_t peer) const = 0;
    // The peers that asked to watch, in peer order (none off the host).
    virtual std::vector<int64_t> spectator_peers() const = 0;
    // Sends the spectator snapshot to one peer.
    virtual void send_snapshot(int64_t peer, const nlohmann::json& snapshot) = 0;
    virtual void close() = 0;
    // Asks the host for a spectator snapshot; what arrived (empty until then).
    virtual void request_snapshot() = 0;
    // A machine that watches to take its seat back: 0 no, 1 after a drop
    // (rejoining), 2 after being found out of step (resyncing).
    virtual int rejoin_state() const = 0;
    // Watching (1, 2) to take the seat back, or playing again (0).
    virtual void set_rejoin_state(int state) = 0;
    // This machine's player name ("" unknown).
    virtual std::string local_name() const = 0;
    virtual nlohmann::json pending_snapshot() const = 0;
    // The map data record the host sent with its settings (empty when none).
    virtual nlohmann::json host_map_data() const = 0;
    // Reads the connection (calls, joins, leaves); the match polls it every tick.
    virtual void poll() = 0;
};

// The arena border (child "WaterBorder"): it flashes when a unit meets the
// arena's side or top limit.
class ArenaBorder {
public:
    virtual ~ArenaBorder() = default;
    virtual void flash() = 0;
};

// Members of the group "turn_start_listeners": called at every turn opening.
class TurnStartListener {
public:
    virtual ~TurnStartListener() = default;
    virtual void on_turn_start(int seat) = 0;
};

class SeatPlayer {
public:
    virtual ~SeatPlayer() = default;
    // The seat's input sample for this tick, in the sample array form.
    virtual nlohmann::json sample(Game& game) = 0;
    // The spell ids the seat plays with; empty keeps the seat's own book.
    virtual std::vector<int64_t> book() const = 0;
    // The seat's name; empty keeps the default.
    virtual std::string display_name() const = 0;
};

class MatchServices {
public:
    virtual ~MatchServices() = default;

    // --- spawning (a cast's shots) -----------------------------------------
    virtual void _spawn_projectile(Game& g, Vec2 start, Vec2 direction, double power, int seat) = 0;
    virtual void _spawn_single_projectile(Game& g, const Spell& spell, Vec2 start, Vec2 direction, double power,
                                          int seat) = 0;
    // Projectiles of the current cast still in the world.
    virtual size_t live_projectiles(const Game& g) const = 0;
    // Each live projectile's hash entry [spell id, x bits, y bits, vx bits, vy bits, age].
    virtual std::vector<std::vector<int64_t>> projectile_state(const Game& g) const = 0;
    // Trace entries: plain "%s@%d,%d" and exact (x, y, vx, vy).
    virtual std::vector<std::string> projectile_trace(const Game& g, bool exact) const = 0;
    virtual bool rain_falling(const Game& g) const = 0;
    virtual void _process_rain(Game& g, double delta) = 0;
    virtual bool volcano_erupting(const Game& g) const = 0;
    virtual void prune_lists(Game& g) = 0;

    // --- turn-start services, in the order the controller calls them --------
    virtual void _tick_mines_on_new_turn(Game& g) = 0;
    virtual void _tick_status_effects(Game& g, int seat) = 0;
    virtual void _turn_start_upkeep(Game& g, int seat) = 0;
    virtual void _tick_tower_effects(Game& g, int seat) = 0;
    virtual void _tick_damage_auras(Game& g) = 0;
    virtual void _reactivate_deflectors(Game& g, int seat) = 0;
    virtual void _reactivate_volcanos(Game& g, int seat) = 0;
    virtual void _rearm_creature_behaviors(Game& g, int seat) = 0;
    // The lasting field entities, outside the scene tree, hear the turn start
    // right after the group "turn_start_listeners".
    virtual void _lasting_turn_start(Game& g, int seat) = 0;
    // A new minion gets its summon spell's behaviour (none without a combat side).
    virtual void attach_creature_behavior(Game& g, Creature& c, const Spell& spell) = 0;
    virtual void _reactivate_storms(Game& g, int seat) = 0;
    // Map events: fire, then monkeys_throw; pending throws hold an opening.
    virtual void map_events_turn(Game& g, int seat) = 0;
    // One sky volley of `spell` onto a point for the seat (the map events'
    // strikes from the sky), the point in binary64; false where there is no
    // combat to drop it.
    virtual bool sky_volley_at(Game& g, const SpellPtr& spell, int seat, double x, double y) = 0;
    virtual int monkey_throws_pending(const Game& g) const = 0;

    // --- turn-end services ---------------------------------------------------
    virtual void _tick_buffs(Game& g, int seat) = 0;
    virtual void _tick_cooldowns(Game& g, int seat) = 0;
    virtual void _tick_persistent_effects(Game& g) = 0;

    // --- per-tick rules, in the order the controller runs them ------------------
    virtual void _tick_damage_piles(Game& g) = 0;
    virtual void _check_aura_contacts(Game& g) = 0;
    virtual void _apply_sanctuary_cleanses(Game& g) = 0;
    virtual void _tick_dark_defences(Game& g, double delta) = 0;
    virtual void _update_seed_preview(Game& g) = 0;
    virtual void _update_targeting_reticles(Game& g, double delta) = 0;
    // Looks that advance through an idle freeze (reticles, familiars, unit
    // visuals); never the simulation.
    virtual void hold_visuals(Game& g, double delta) = 0;

    // --- casting rules of the picks ---------------------------------------------
    // The first round's Zero Shield rule: whether a spell stays on the bar.
    virtual bool zero_shield_allows(const Game& g, int seat, const Spell& spell) const = 0;

    // The seat's cooldown of the spell is running (cooldowns live with the statuses).
    virtual bool is_cooling_down(const Game& g, int seat, const Spell& spell) const = 0;

    // --- what a cast leaves once its shot is gone -----------------------------------
    // Canonical entries of the lasting tables (seat tables, auras, effects, rain,
    // storms, dark defences, map events) for the full state hash; none: no entry.
    virtual std::vector<int64_t> lasting_state(const Game& g) const = 0;
    // The lasting tables a watcher starts from, and their checked restore
    // (false, tables kept, when the record is refused).
    virtual nlohmann::json lasting_snapshot(const Game& g) const = 0;
    virtual bool restore_lasting(Game& g, const nlohmann::json& snap) = 0;
    // The confirmed click of a spell that grants flight; false: the cast
    // dispatch takes it.
    virtual bool _cast_flight(Game& g, int seat) = 0;
    // A pick of Cancel Flight; false: picked like any spell.
    virtual bool _cast_cancel_flight(Game& g, int seat) = 0;
    // A seat's wendrel fell (its auras, storms and volcanoes end with it).
    virtual void _on_seat_fallen(Game& g, int seat) = 0;
    // Start of a tick of a match with computer players: the visibility rules
    // remember what each bot side sees.
    virtual void _remember_view(Game& g) = 0;
    // A seat's wendrel sank (its washed buffs, statuses and own auras).
    virtual void _on_wendrel_sunk(Game& g, int seat) = 0;

    // --- click-mode executors (targeted casts, placements) ---------------------
    // Runs the click of an open mode at the point; true when the mode closed.
    virtual bool execute_click_mode(Game& g, int mode, Vec2 at) = 0;
    // The pick's targeting closed without a cast (a cancel, a dropped pick,
    // the turn's end): the arrow's homing target goes with it.
    virtual void clear_arrow_target(Game& g) = 0;
    // A cast command named the arrow's homing target itself.
    virtual void set_arrow_target(Game& g, Vec2 at) = 0;

    // --- match rules of the next issues --------------------------------------------
    // A seat resigns (marks it resigned, tests the win, skips its turn).
    virtual void _resign(Game& g, int seat) = 0;
    virtual void _place_dodozazoz_debris(Game& g) = 0;

    // --- start-up steps of the combat side -------------------------------------------
    // The shots' parent and stepper and the lasting pieces' steppers join the match.
    virtual void add_shot_steppers(Game& g) = 0;

    // --- map events, replay files and the program (later subsystems) -----------------
    // The map events object (child "MapEvents") made with the settings' switches.
    virtual void create_map_events(Game& g, const MapEventSettings& settings) = 0;
    // The flame forms of the seats due one (first turn, after the arcane forms).
    virtual void apply_flame_forms(Game& g) = 0;
    // The seat is due the flame form on the first turn.
    virtual bool flame_form_due(const Game& g, int seat) const = 0;
    // Leaves for the main menu with a notice on one of its tabs.
    virtual void leave_to_menu(Game& g, const std::string& tab, const std::string& toast) = 0;
};

}  // namespace qel
