#pragma once
// The named null objects of the match's ports. The root binds one only where
// a match profile names the port; each says why through its marker, and one
// that stands in for an answer still to be built carries the title of the
// work that builds it (the port table test lists those).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/NullPortMarker.h"
#include "match/MatchLobby.h"
#include "match/MatchPresentation.h"
#include "match/MatchRuleHooks.h"
#include "match/MatchSeams.h"
#include "match/MatchViews.h"

namespace qel {

// A match on one machine: no peer, no lockstep calls, this machine serves.
class NullConnection : public GameConnection, public NullPortMarker {
public:
    bool open() const override { return false; }
    bool spectating() const override { return false; }
    bool is_server() const override { return true; }
    int64_t my_peer() const override { return 1; }
    nlohmann::json vouched_accounts() const override { return nlohmann::json::object(); }
    nlohmann::json roster() const override { return nlohmann::json::array(); }
    std::optional<int64_t> host_land_hash() const override { return std::nullopt; }
    std::optional<std::vector<uint8_t>> pending_terrain_png() const override { return std::nullopt; }
    void announce_terrain(const std::vector<uint8_t>&, int64_t) override {}
    void request_terrain_png() override {}
    void net_ready() override {}
    bool force_land_png() const override { return false; }
    void set_force_land_png(bool) override {}
    void send_call(int64_t, const std::string&, const nlohmann::json&) override {}
    void attach_game(Game*) override {}
    std::string spectator_name(int64_t) const override { return std::string(); }
    std::vector<int64_t> spectator_peers() const override { return {}; }
    void send_snapshot(int64_t, const nlohmann::json&) override {}
    void close() override {}
    void request_snapshot() override {}
    int rejoin_state() const override { return 0; }
    void set_rejoin_state(int) override {}
    std::string local_name() const override { return std::string(); }
    nlohmann::json pending_snapshot() const override { return nlohmann::json::object(); }
    nlohmann::json host_map_data() const override { return nlohmann::json::object(); }
    void poll() override {}
    NullPortNote null_port() const override;
};

// The controller's own rules alone, without a combat side: no shot is made,
// nothing lasts and no click mode places anything. Probes, benchmarks and
// fixtures of the controller bind it on purpose; no kind of match plays it.
class NullMatchServices : public MatchServices, public NullPortMarker {
public:
    void _spawn_projectile(Game&, Vec2, Vec2, double, int) override {}
    void _spawn_single_projectile(Game&, const Spell&, Vec2, Vec2, double, int) override {}
    size_t live_projectiles(const Game&) const override { return 0; }
    std::vector<std::vector<int64_t>> projectile_state(const Game&) const override { return {}; }
    std::vector<std::string> projectile_trace(const Game&, bool) const override { return {}; }
    bool rain_falling(const Game&) const override { return false; }
    void _process_rain(Game&, double) override {}
    bool volcano_erupting(const Game&) const override { return false; }
    void prune_lists(Game&) override {}
    void _tick_mines_on_new_turn(Game&) override {}
    void _tick_status_effects(Game&, int) override {}
    void _turn_start_upkeep(Game&, int) override {}
    void _tick_tower_effects(Game&, int) override {}
    void _tick_damage_auras(Game&) override {}
    void _reactivate_deflectors(Game&, int) override {}
    void _reactivate_volcanos(Game&, int) override {}
    void _rearm_creature_behaviors(Game&, int) override {}
    void _lasting_turn_start(Game&, int) override {}
    void attach_creature_behavior(Game&, Creature&, const Spell&) override {}
    void _reactivate_storms(Game&, int) override {}
    void map_events_turn(Game&, int) override {}
    bool sky_volley_at(Game&, const SpellPtr&, int, double, double) override { return false; }
    int monkey_throws_pending(const Game&) const override { return 0; }
    void _tick_buffs(Game&, int) override {}
    void _tick_cooldowns(Game&, int) override {}
    void _tick_persistent_effects(Game&) override {}
    void _tick_damage_piles(Game&) override {}
    void _check_aura_contacts(Game&) override {}
    void _apply_sanctuary_cleanses(Game&) override {}
    void _tick_dark_defences(Game&, double) override {}
    void _update_seed_preview(Game&) override {}
    void _update_targeting_reticles(Game&, double) override {}
    void hold_visuals(Game&, double) override {}
    bool zero_shield_allows(const Game&, int, const Spell&) const override { return true; }
    bool is_cooling_down(const Game&, int, const Spell&) const override { return false; }
    std::vector<int64_t> lasting_state(const Game&) const override { return {}; }
    nlohmann::json lasting_snapshot(const Game&) const override { return nlohmann::json::object(); }
    bool restore_lasting(Game&, const nlohmann::json&) override { return true; }
    bool _cast_flight(Game&, int) override { return false; }
    bool _cast_cancel_flight(Game&, int) override { return false; }
    void _on_seat_fallen(Game&, int) override {}
    void _remember_view(Game&) override {}
    void _on_wendrel_sunk(Game&, int) override {}
    bool execute_click_mode(Game&, int, Vec2) override { return true; }
    void clear_arrow_target(Game&) override {}
    void set_arrow_target(Game&, Vec2) override {}
    void _resign(Game&, int) override {}
    void _place_dodozazoz_debris(Game&) override {}
    void add_shot_steppers(Game&) override {}
    void create_map_events(Game&, const MapEventSettings&) override {}
    void apply_flame_forms(Game&) override {}
    bool flame_form_due(const Game&, int) const override { return false; }
    void leave_to_menu(Game&, const std::string&, const std::string&) override {}
    NullPortNote null_port() const override;
};

// No lobby holds the match: nothing ranked to report or leave.
class NullMatchLobby : public MatchLobby, public NullPortMarker {
public:
    bool is_ranked() const override { return false; }
    void report_result(const std::string&) override {}
    void match_leave() override {}
    NullPortNote null_port() const override;
};

// A match nobody sees or hears: no flight sound, no bank entry, so the
// records' own sounds stand (they are never played).
class SilentPresentation : public MatchPresentation, public NullPortMarker {
public:
    std::unique_ptr<ProjectileFlightSound> flight_sound(Game&, const SpellPtr&, double) override { return nullptr; }
    OptSound bank_unit_sound(int, int) const override { return std::nullopt; }
    OptSound bank_sound(int) const override { return std::nullopt; }
    OptSound bank_familiar_charge(int) const override { return std::nullopt; }
    OptSound charge_sound_for(const Spell&) const override { return std::nullopt; }
    OptSound bank_fist(int) const override { return std::nullopt; }
    NullPortNote null_port() const override;
};

// A match without a screen: no backdrop, no replay player, no get-ready
// stage and no re-simulation bar is built.
class NullMatchViews : public MatchViews, public NullPortMarker {
public:
    void backdrop_changed(const Game&) override {}
    void picture_replay_begins(Game&, const nlohmann::json&) override {}
    void match_opens(Game&) override {}
    void log_replay_begins(Game&) override {}
    NullPortNote null_port() const override;
};

// The rule answers of a controller run alone (a probe, benchmark or fixture
// with no combat side): a minion casts nothing, its aim and death do nothing,
// zombie monkeys never hop, no Gate is offered by itself and early watchers
// get no snapshot.
class NullMatchRuleHooks : public MatchRuleHooks, public NullPortMarker {
public:
    void minion_fired(Game& g, Creature& c, Vec2 start, Vec2 direction, double power) override;
    void minion_aim_cancelled(Game& g, Creature& c) override;
    void minion_exploded(Game& g, Vec2 at, int hp, Creature& c) override;
    bool zombie_monkeys(const Game& g) const override;
    void auto_select_gate(Game& g) override;
    void send_snapshots(Game& g) override;
    NullPortNote null_port() const override;
};

// A routine slot of the match (a factory, a callback) the root leaves empty
// on purpose: the match's own neutral path runs. The note names the slot.
class EmptySlot : public NullPortMarker {
public:
    EmptySlot(std::string_view name, std::string_view reason, std::string_view known_gap = {})
        : _name(name), _reason(reason), _known_gap(known_gap) {}
    // The note views the slot's own copies: a name made for the call dies with the call.
    NullPortNote null_port() const override { return {_name, _reason, _known_gap}; }

private:
    std::string _name;
    std::string _reason;
    std::string _known_gap;
};

// Titles of the work that binds a port answered by a stand-in today.
namespace KnownGaps {
inline constexpr std::string_view MATCH_WHOLE =
    "The match, whole: every rule, seat, book and netplay step reaches the shipped program";
inline constexpr std::string_view SCREENS_WHOLE =
    "The client's screens, whole: menu to match at every window size, rebinding, achievements and profile "
    "pages, the HUD's rules";
}  // namespace KnownGaps

}  // namespace qel
