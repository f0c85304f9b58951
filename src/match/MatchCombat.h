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
#include "combat/SmokeCombat.h"
#include "match/ContainerHooks.h"
#include "match/MatchSeams.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;
class MapEvents;
class MatchEventLog;
class MapEventsNode;
class MatchCombat;
class Player;

// Combat whose neighbours are the match controller: it answers the match's
// rules, smoke rules, spell bars and builders itself, and tells its looks,
// sounds, recording and tally as events of the match's log; the heal orbs
// are events of that log too, unless the program around the match gives
// their view. The ports are bases listed before Combat, so they exist when
// Combat is handed them.
class GameCombat : public CombatRules,
                   public CombatSmoke,
                   public CombatSpellBars,
                   public CombatBuilders,
                   public CombatViews,
                   public CombatTally,
                   public HealOrbs,
                   public Combat {
public:
    GameCombat(CombatHost& host, Game& game, HealOrbs& heal_orbs) : GameCombat(host, game, &heal_orbs) {}
    // The heal orbs become events of the match's log.
    GameCombat(CombatHost& host, Game& game) : GameCombat(host, game, nullptr) {}
    // The events the match tells its views through.
    MatchEventLog& events() const;

    void _check_win_condition() override;
    int _side_of(int seat) const override;
    int _turn_number() const override;
    void _dig_circle(Point2 at, double radius) override;
    // A ridden mount takes the blast's damage first, up to its health.
    int _mount_soak(const UnitRef& unit, int damage, Point2 at, double radius, const Spell& spell) override;

    // The volcanoes' puffs go to the match's puff field through the events.
    void _show_volcano_puffs();

    // --- the lasting rules' and smoke seams (MatchLasting.cpp) -------------------
    void _smoke_turn_start(int seat) override;
    bool _smoke_hidden(const UnitRef& unit) override;
    void _smoke_end_vanish(const UnitRef& unit) override;
    bool _smoke_hidden_from(const UnitRef& caster, const UnitRef& unit) override;
    void _smoke_struck(const UnitRef& caster) override;
    bool _smoke_marked_by(const UnitRef& unit, const UnitRef& caster) override;
    bool _map_events_started() const override;
    bool _turn_opening() const override;
    int _buff_count(int seat, const std::string& type) const override;
    void _refresh_spell_bar(int seat) override;
    void _update_hud() override;

    // --- looks and sounds, handed to the match's presentation (GameCombatPresentation.cpp)
    void _spawn_explosion_at(Point2 at, const Spell& spell, bool with_sound) override;
    void _spawn_unit_puff(Point2 at, const Spell& spell) override;
    void _spawn_arcane_effect(Point2 at) override;
    void _spawn_light_burst(Point2 at) override;
    // The burst of the Smoke book's casts, in dark smoke.
    static constexpr const char* SMOKE_BURST_SHEET = "Spells/Explosion sprite sheets/darksmokeexplosion.png";
    void _spawn_smoke_burst(Point2 at) override;
    void _frost_puff(Point2 at, Point2 velocity16) override;
    void _lightning_crackle(Point2 at, Point2 velocity16) override;
    void _cast_sound(Point2 at, const Spell& spell) override;
    void _impact_sound(Point2 pos, const Spell& spell) override;
    void _summon_sound(Point2 at, const Spell& spell) override;
    void _death_sound(Creature& c) override;
    void _bounce_sound(Point2 at, const Spell* spell) override;
    void _bank_sound(int id) override;
    // --- HealOrbs: the orb is shown from where it is sent to where the caster stands now.
    void send_heal_orb(Point2 from, const UnitRef& to) override;
    // The blast's line in the match's replay recording.
    void _record_boom(Point2 pos, const Spell* spell) override;
    std::unique_ptr<ProjectileFlightSound> _start_flight_sound(const Projectile& p) override;
    // --- neighbours built on the spells side (GameCombatSeams.cpp) ----------------
    // The ring builder joins the match itself, so it steps and holds the
    // resolve under the match's tree.
    bool _start_ring_builder(const RingPlan& plan) override;
    // The charge goes back to the slot of the current spell bar holding the
    // record (a shot carries a copy: the slot is found by resource path).
    void _refund_charge(const Spell& record) override;
    // The same for the shot's own seat's bar (the current one without a seat).
    void _refund_charge_to(int seat, const Spell& record) override;
    void _reset_spell_bars_except(const Spell& spent) override;
    bool _seat_below_floor(int seat) const override;
    void _cast_spends_turn() override;
    void _smoke_set_vanish(const UnitRef& unit, int turns) override;
    // The children an exploding shot scatters join the cast's shots.
    void _spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity) override;
    // A copy of the picture snapped to the arena's palette by the match's map
    // generator; the picture itself on a map of another kind.
    std::shared_ptr<const Image> _quantize_to_palette(std::shared_ptr<const Image> picture) override;

    // --- the awards and the achievement log of the match (GameCombatTally.cpp) --------
    void _award_blast_caught(int seat, int damage) override;
    void _award_damage(int seat, int damage, int target_seat, bool survives, bool tree, bool imp_arrow, bool dragon,
                       bool by_minion) override;
    void _award_healed(int seat, int amount) override;
    void _award_summoned(int seat, int count) override;
    void _award_monkey_died(int seat) override;
    void _ach_hit(int target_seat, int caster_seat, const Spell& spell, double x, bool by_minion, int damage) override;
    void _ach_hurt_minion(int owner_seat, int damage) override;
    void _ach_cast(int seat, const Spell& spell) override;
    void _ach_raised(int seat, Creature& c) override;
    void _ach_drained(int seat, int amount) override;

    // Smoke and night over this match's units (tags by unit id).
    SmokeCombat smoke{*this};
    // The match's map events, once start-up made them.
    MapEvents* map_events = nullptr;

private:
    // The bases before Combat exist when its ports are handed to it.
    GameCombat(CombatHost& host, Game& game, HealOrbs* heal_orbs)
        : Combat(host, CombatPorts{*this, *this, *this, *this, heal_orbs ? *heal_orbs : *this, *this, *this}),
          _game(game) {
        _bind_smoke_sources();
        _show_volcano_puffs();
    }

    SmokeCombat& _smoke();
    // The visibility rules read the live clouds and the night from the fields.
    void _bind_smoke_sources();
    Game& _game;
    // The damage step's last visibility answer (attacker hidden from the
    // target's side), kept for the hit record it reports next; -1 seats: none.
    struct SeenHit {
        int viewer = -1;
        int attacker = -1;
        bool hidden = false;
    } _seen_hit;
};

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
