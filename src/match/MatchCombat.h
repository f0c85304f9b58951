#pragma once
// The combat side wired into a match: the controller's spawning, resolution
// and per-tick services answered by a Combat that sees the match through a
// CombatHost, and the cast dispatch that routes a fired cast by the flags of
// its spell record (shields, summons, terrain shots, plain shots and fans).
// Routes whose executors come with the effect and status code end the cast
// through `_route_executor`, a seam that resolves the turn until they land.
//
// Every shot's frame step runs after the controller and the units each tick
// (a node of the match with a late priority), and only while the match is
// not held, so every peer steps its shots on the same ticks.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "match/ContainerHooks.h"
#include "match/GameCombat.h"
#include "match/MatchSeams.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;
class MapEvents;
class MatchEventLog;
class MapEventsNode;
class MatchCombat;
class Player;

class MatchCombat : public MatchServices, public CombatHost {
public:
    // Priority of the shots' step: after the controller and every unit.
    static constexpr int SHOT_STEP_PRIORITY = 1000;

    // The heal orbs' view outlives the match.
    MatchCombat(Game& game, HealOrbs& heal_orbs);
    // The heal orbs are events of the match's log (HealOrbSent).
    explicit MatchCombat(Game& game);
    ~MatchCombat() override;

    Combat& combat() { return *_combat; }

    // --- MatchServices ---------------------------------------------------------
    void _spawn_projectile(Game& g, Vec2 start, Vec2 direction, double power, int seat) override;
    void _spawn_single_projectile(Game& g, const Spell& spell, Vec2 start, Vec2 direction, double power,
                                  int seat) override;
    size_t live_projectiles(const Game& g) const override;
    std::vector<std::vector<int64_t>> projectile_state(const Game& g) const override;
    std::vector<std::string> projectile_trace(const Game& g, bool exact) const override;
    void _tick_mines_on_new_turn(Game& g) override;
    void _tick_damage_piles(Game& g) override;
    void _resign(Game& g, int seat) override;
    void add_shot_steppers(Game& g) override;
    bool execute_click_mode(Game& g, int mode, Vec2 at) override;
    void clear_arrow_target(Game& g) override;
    void set_arrow_target(Game& g, Vec2 at) override;
    // The first round's Zero Shield rule binds every seat.
    bool zero_shield_allows(const Game& g, int seat, const Spell& spell) const override;
    // Deflectors, volcanoes, towers, the sanctuary and minion behaviours.
    void _tick_tower_effects(Game& g, int seat) override;
    void _reactivate_deflectors(Game& g, int seat) override;
    void _reactivate_volcanos(Game& g, int seat) override;
    void _rearm_creature_behaviors(Game& g, int seat) override;
    void _lasting_turn_start(Game& g, int seat) override {
        (void)g;
        ContainerHooks::turn_start(_combat->container_node(), seat);
    }
    // Only looks advance through an idle freeze: the fields' pictures.
    void hold_visuals(Game& g, double delta) override {
        (void)g;
        ContainerHooks::hold_tick(_combat->container_node(), delta);
    }
    void attach_creature_behavior(Game& g, Creature& c, const Spell& spell) override {
        (void)g;
        _combat->_attach_creature_behavior(c, spell);
    }
    void _apply_sanctuary_cleanses(Game& g) override;
    // The flame forms (the match rules' form entries; none in a set without them).
    void apply_flame_forms(Game& g) override;
    bool flame_form_due(const Game& g, int seat) const override;
    bool volcano_erupting(const Game& g) const override;
    void prune_lists(Game& g) override;
    void _update_targeting_reticles(Game& g, double delta) override;
    // The indicators' animation phase (0..255), read by their drawing.
    int reticle_phase() const { return _reticle_p; }
    // Canonical entries of what stays in the arena; empty while nothing does,
    // so a match without any keeps its state hash.
    std::vector<int64_t> placement_state() const;

    // --- what a cast leaves (MatchLasting.cpp) -------------------------------------
    bool rain_falling(const Game& g) const override;
    void _process_rain(Game& g, double delta) override;
    void _tick_status_effects(Game& g, int seat) override;
    void _turn_start_upkeep(Game& g, int seat) override;
    void _tick_damage_auras(Game& g) override;
    void _reactivate_storms(Game& g, int seat) override;
    void _tick_buffs(Game& g, int seat) override;
    void _tick_cooldowns(Game& g, int seat) override;
    void _tick_persistent_effects(Game& g) override;
    void _check_aura_contacts(Game& g) override;
    void _tick_dark_defences(Game& g, double delta) override;
    void _update_seed_preview(Game& g) override;
    bool is_cooling_down(const Game& g, int seat, const Spell& spell) const override;
    std::vector<int64_t> lasting_state(const Game& g) const override;
    nlohmann::json lasting_snapshot(const Game& g) const override;
    bool restore_lasting(Game& g, const nlohmann::json& snap) override;
    bool _cast_flight(Game& g, int seat) override;
    bool _cast_cancel_flight(Game& g, int seat) override;
    void _on_seat_fallen(Game& g, int seat) override;
    void _on_wendrel_sunk(Game& g, int seat) override;
    void _remember_view(Game& g) override;
    // This match's number for the process-wide visibility memory (a new
    // match never inherits an old one's, whatever its address).
    static int64_t next_match_serial();
    const int64_t match_serial = next_match_serial();
    // The seed preview's look this tick (the drawing reads it).
    TreeSeeds::Preview seed_preview;
    // A click of the planting mode; true when the tree was planted.
    bool _seed_click(Game& g, Vec2 at);

    // --- the map events (MatchMapEvents.cpp) ------------------------------------------
    void create_map_events(Game& g, const MapEventSettings& settings) override;
    void map_events_turn(Game& g, int seat) override;
    bool sky_volley_at(Game& g, const SpellPtr& spell, int seat, double x, double y) override {
        _sky_volley_at(g, spell, seat, Point2{x, y});
        return true;
    }
    int monkey_throws_pending(const Game& g) const override;
    void _place_dodozazoz_debris(Game& g) override;
    // A headless host: drawing-only pieces (the shrine debris) are not made.
    bool server_mode = false;

    // --- the screen around the match (the client sets these) -------------------------
    // Leaving for the main menu (a lost host, a failed watch); none: nothing happens.
    std::function<void(Game&, const std::string& tab, const std::string& toast)> on_leave_to_menu;
    void leave_to_menu(Game& g, const std::string& tab, const std::string& toast) override {
        if (on_leave_to_menu) on_leave_to_menu(g, tab, toast);
    }

    // --- CombatHost -----------------------------------------------------------------
    const MatchRules& rules() const override;
    UnitMatch& unit_match() override;
    MinionHost& minion_host() override;
    const std::vector<Creature*>& creature_list() const override;
    void remove_creature(Creature& c) override;
    void start_resolve() override;
    void start_resolve_non_terminal() override;
    Creature* selected_creature() const override;
    void select_creature(Creature* c) override;

    // The route a cast took last (the dispatch row, 1..27), for tests and logs.
    int last_route = 0;
    // Directions of the last fan's shots, in order.
    std::vector<Vec2> last_fan;

    // --- direct casts, transforms and the redo (MatchDispatch.cpp) -------------------
    // A seat's last plain shot or sky volley, cast again by the redo.
    struct LastCast {
        std::string spell_path;
        Vec2 direction;
        double power = 0.0;
    };
    std::map<int, LastCast> last_spell_cast;
    // The spot a seat's recall device marked and has not used yet.
    std::map<int, Point2> recall_markers;
    // One volley of `spell` dropped onto `target` for the seat.
    void _sky_volley_at(Game& g, const SpellPtr& spell, int seat, Point2 target);

protected:
    // The other rows' executors; false for a row that is not one of them.
    bool _route_other(Game& g, int row, int seat);
    // The flame form's map-wide rain takes a sky volley (see MatchRules).
    virtual bool _map_rain_takes(Game& g, int seat, const Spell& spell);
    // A nightfall field of the seat, darkening the arena for the side this
    // machine shows (nothing without the fields' maker).
    virtual void _spawn_nightfall_field(Game& g, int seat);
    void _transform(Game& g, int seat);
    void _handle_self_cast(Game& g, int seat, const UnitRef& unit, Vec2 direction, double power);
    void _fire_sky_volley(Game& g, int seat, Vec2 pos, Vec2 direction, double power);
    void _handle_recall_device(Game& g, int seat, const UnitRef& unit);
    void _handle_redo_spell(Game& g, int seat, Vec2 pos);
    void _remember_cast(int seat, const Spell* spell, Vec2 direction, double power);
    // A fallen seat's minions leave without a death effect but their sound, and
    // its deflectors and volcanoes go with them.
    void _remove_fallen_seat_pieces(Game& g, int seat);
    // The firing point, aim and strength of the cast being dispatched.
    Vec2 _cast_start, _cast_direction;
    double _cast_power = 0.0;

protected:
    // A route whose executor is built elsewhere: resolves the turn.
    virtual void _route_executor(Game& g, int row, int seat);
    // The dispatch rows whose executors are the lasting rules; false for any other row.
    bool _route_lasting(Game& g, int row, int seat);

    // The indicators' animation phase (0..255) and its unspent seconds.
    int _reticle_p = 0;
    double _reticle_accum = 0.0;

private:
    void _plain_shot(Game& g, Vec2 start, Vec2 direction, double power, int seat);
    // Click modes and dispatch rows of casts that stay or are aimed by a click.
    bool _click_targeted(Game& g, Vec2 at);
    bool _click_wall(Game& g, Vec2 at);
    bool _click_tower(Game& g, Vec2 at);
    void _execute_tower_placement(Game& g, int seat, Player& p, const SpellPtr& spell);
    // True when the row's executor is one of these.
    bool _route_placement(Game& g, int row, int seat);
    void _add_lasting_steppers(Game& g);

    Game& _game;
    std::unique_ptr<GameCombat> _combat;
    // The scene and the computer seats the bots' books are told each tick,
    // their buffers kept from tick to tick.
    SmokeScene _book_scene;
    std::vector<int> _book_bots;
};

}  // namespace qel
