#pragma once
// The match controller's combat side: shots and summons spawned from a cast,
// every blast resolved in one fixed sequence (dig, effects on every unit
// through the damage pipeline, removal of dead minions, drain payout,
// falling and death checks), the damage pipeline itself, and the blast's
// knockback and pull. It owns the projectile container and the tables a
// blast fills (drain totals, damage piles), and runs every shot's frame step
// after the controller's tick.
//
// What the program around it must answer (the match's rules, smoke rules,
// spell bars, builders, heal orbs) and what it tells the views (looks,
// sounds, the recorder) and the tally (awards, achievements) come in as
// ports when it is made. Its own steps that the tests record are virtual
// hooks.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "combat/ChainLightning.h"
#include "combat/CombatPorts.h"
#include "combat/DamageAuras.h"
#include "combat/DarkDefences.h"
#include "combat/Deflectors.h"
#include "combat/MinionBehaviors.h"
#include "combat/PersistentEffects.h"
#include "combat/Placements.h"
#include "combat/ProjectileFlightSound.h"
#include "combat/Point2.h"
#include "combat/Sanctuary.h"
#include "combat/SeatTables.h"
#include "combat/SecondaryShots.h"
#include "combat/SpecialCasts.h"
#include "combat/SpotRules.h"
#include "combat/Storms.h"
#include "combat/Targeting.h"
#include "combat/TerrainRings.h"
#include "combat/Towers.h"
#include "combat/TreeSeeds.h"
#include "combat/UnitRef.h"
#include "combat/Volcanoes.h"
#include "core/Spell.h"
#include "core/UnitMask.h"
#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Combat;
class MatchRules;
class CombatHost;
class Creature;
class Image;
class LastingEntity;
class PixelTerrain;
class Player;
class Projectile;
class UnitMatch;

// The parent of every shot of a match; shots find the controller through it.
class ShotContainer : public Node {
public:
    explicit ShotContainer(Combat* combat) : Node("Projectiles"), combat(combat) {}
    Combat* combat;
};

class Combat {
public:
    static constexpr double SUMMON_RANGE = 128.0;
    static constexpr int IMP_CREATURE_TYPE = 11;
    static constexpr int ICE_CASTLE_ID = 55;
    static constexpr int ICE_CASTLE_POOL = 75;
    static constexpr int ARCANE_FLASH_ID = 10;
    static constexpr int ARCANE_HEAL_CAP = 250;
    static constexpr int MONKEY_TYPE = 36;
    static constexpr int DARK_KNIGHT_TYPE = 7;
    static constexpr int PLANTED_TREE_TYPE = 12;
    // The classic spell bank's sound of an aura planted where a blast went off.
    static constexpr int AURA_PLANTED_SOUND = 132;
    // Live shots of one match at most: a record whose children or carpet
    // bombs refer back to itself cannot grow the match without bound. Shots
    // beyond it are not made (one logged line per cast), alike on every peer.
    static constexpr size_t MAX_LIVE_SHOTS = 512;

    Combat(CombatHost& host, CombatPorts ports);
    virtual ~Combat();
    Combat(const Combat&) = delete;
    Combat& operator=(const Combat&) = delete;

    // --- the match's state this side reads ---------------------------------------
    UnitMatch& match() const;
    CombatHost& host() const { return _host; }
    // The rules the match was built with.
    const MatchRules& rules() const;
    PixelTerrain* terrain() const;
    ShotContainer& projectile_container() { return *_container; }
    Node& container_node() const;
    std::vector<Player*> players() const;
    const std::vector<Creature*>& creatures() const;
    bool in_match(const UnitRef& u) const;
    // The unit the current seat plays (its wendrel unless a minion is picked).
    virtual UnitRef selected_entity() const;

    // --- the fixed step -------------------------------------------------------------
    // Every shot's frame step in container order, then the frees of the frame.
    void frame_step();
    void flush_frees();
    // Work bound now and run at the end of the step, after every shot has
    // stepped and before the frees, in the order deferred (work deferred by
    // deferred work runs in the same flush).
    void defer(std::function<void()> work);
    void run_deferred();
    size_t deferred_pending() const { return _deferred.size(); }
    size_t live_shots() const;
    std::vector<Projectile*> shots() const;
    // The lasting entities of the container, in its order.
    std::vector<LastingEntity*> lasting_entities() const;
    // Turn starts and hold ticks of the lasting entities the scene tree's
    // groups cannot reach (a container outside the tree), in container order.
    void _lasting_turn_start(int seat);
    void _lasting_hold_tick(double delta);

    // --- spawning --------------------------------------------------------------------
    Projectile* _spawn_single_projectile(Point2 pos, Point2 direction, double power, UnitRef firing_entity,
                                         int player_index);
    Projectile* _make_projectile(Point2 pos);
    int _summoned_health(const Spell& spell, int player_index) const;
    void _spawn_creature(int player_index, Point2 pos, Point2 direction, double power);
    static int _summon_spot_size(const Spell* spell);
    // `bodies`, when given, are the match's bodies as summon_bodies() makes
    // them now: a search asking many spots makes them once.
    bool _summon_spot_ok(const UnitRef& entity, const Spell* spell, Point2 click,
                         const UnitMask::Bodies* bodies = nullptr) const;
    // The two halves of that test: the spot in range, on the arena and clear
    // of round bodies; then its disc clear of rock and towers. A search that
    // knows a spot's square holds no rock asks the first alone.
    bool _summon_spot_open(const UnitRef& entity, const Spell* spell, Point2 click,
                           const UnitMask::Bodies& bodies) const;
    bool _summon_spot_rock_free(const Spell* spell, Point2 click, const UnitMask::Bodies& bodies) const;
    // The whole-pixel disc that rock test reads round a spot: every pixel
    // within `ri` of (cx, cy) along each axis.
    struct SummonDisc {
        int cx, cy, ri;
    };
    static SummonDisc _summon_disc_of(const Spell* spell, Point2 click);
    UnitMask::Bodies summon_bodies() const;
    Point2 _summon_clear_spot(Point2 centre, double r) const;
    bool _summon_disc_clear(Point2 c, double r) const;
    void _execute_summon_placement(int player_index, const UnitRef& entity, Point2 target_pos);
    Creature* _make_minion(const SpellPtr& spell, int player_index, Point2 at);
    void _on_carpet_bomb_dropped(Projectile* sub);
    void _on_became_mine(Projectile* p);
    void _start_resolve_non_terminal();
    // Opening of a living seat's turn: mines count their turns down.
    void _tick_mines_on_new_turn();
    // A shot whose blast builds a terrain shape instead.
    Projectile* _spawn_shield_projectile(int player_index, Point2 pos, Point2 direction, double power,
                                         UnitRef firing_entity);
    void _on_shield_exploded(Point2 pos, double radius, const Spell* spell, UnitRef hit, Point2 velocity);

    // --- blasts ------------------------------------------------------------------------
    void _on_projectile_exploded(Point2 pos, double radius, const Spell* spell, UnitRef hit, Point2 velocity);
    void _apply_explosion(Point2 pos, double radius, const Spell* spell_res, UnitRef direct_hit_player,
                          Point2 parent_velocity = {}, bool keep_projectile_active = false,
                          double dig_radius_override = -1.0);
    void _apply_spell_effects(Point2 explosion_pos, double radius, const Spell* spell, UnitRef direct_hit_entity = {},
                              Point2 parent_velocity = {});
    void _remove_dead_creatures(const std::vector<Creature*>& dead);
    void _after_explosion_drain(Point2 explosion_pos, const Spell* spell, const UnitRef& caster);

    // --- the damage pipeline --------------------------------------------------------------
    void _apply_damage_to_entity(const UnitRef& entity, Point2 explosion_pos, double radius, const Spell& spell,
                                 const UnitRef& direct_hit_entity = {}, const UnitRef& caster_entity = {});
    void _tick_damage_piles();
    bool _void_form_dodges(Player& unit);
    int _tether_split(const UnitRef& unit, int damage, const Spell& spell, const UnitRef& caster);
    int _pile_capped(const UnitRef& unit, int damage, int cap);
    bool _in_arcane_tower(const UnitRef& u) const;
    bool _is_undead(const UnitRef& u) const;
    void _heal_undead(const UnitRef& u, int amount);
    bool _try_raise_zombie(const UnitRef& u, int damage, const UnitRef& caster);

    // --- knockback and pull -----------------------------------------------------------------
    Point2 blast_knockback(const UnitRef& u, Point2 at, double radius, double k) const;
    Point2 blast_pull(const UnitRef& u, Point2 at, double radius, double k) const;
    void apply_blast_knockback(const UnitRef& u, Point2 at, double radius, double k);
    double void_orb_guard(const UnitRef& u) const;
    double void_pull_boost(const UnitRef& caster) const;

    // --- match fields ----------------------------------------------------------------------
    std::vector<ObjectRef<Projectile>> active_projectiles;
    std::vector<ObjectRef<Projectile>> persistent_mines;
    ObjectRef<Projectile> active_projectile;
    // The shot whose `exploded` is being handled right now.
    ObjectRef<Projectile> ach_projectile;
    std::vector<int> player_kill_count;
    bool combat_on = true;
    bool _summon_placing = false;
    Point2 _arrow_target_pos;

    struct Pile {
        int piled = 0;
        Point2 noted;
        UnitRef unit;
        int still = 0;
    };
    // Insertion order, keyed by unit id.
    std::vector<std::pair<uint64_t, Pile>> _damage_piles;
    std::map<uint64_t, int> _pending_drain;

    // Canonical entries of shots, damage piles and drains for the full state hash.
    std::vector<int64_t> hash_entries() const;
    // A unit as the state hash names it: its seat for a wendrel, 100 plus its
    // place in `creatures` for a minion, -1 for none. Never the unit's id:
    // ids count every unit the process ever made, so they differ between
    // peers and between a replay and its match.
    int64_t hash_key(const UnitRef& unit) const;
    static constexpr int64_t CREATURE_HASH_BASE = 100;
    // The same for a unit known by its id; -1 when no unit of the match has it.
    int64_t hash_key_of_id(uint64_t id) const;
    // The lasting entities' entries; empty while there is none, so a match
    // without any keeps its hashes.
    std::vector<int64_t> field_hash_entries() const;

    // --- what a cast leaves once its shot is gone ------------------------------------------------
    // Per-seat buffs, cooldowns and statuses; dark defences; chain hops.
    SeatTables seat_tables;
    DarkDefences dark_defences;
    ChainLightning chain_lightning{*this};
    DamageAuras damage_auras{*this};
    PersistentEffects persistent{*this};
    Storms storms{*this};
    TreeSeeds seeds{*this};
    SpecialCasts special{*this};
    // The turn's opening for a living seat: statuses (then the win test when
    // the seat has a status table), then the upkeep.
    void _tick_status_effects(int seat);
    void _turn_start_upkeep(int seat);
    // The turn's end for the seat whose turn ends.
    void _tick_buffs(int seat);
    void _tick_cooldowns(int seat);
    bool _is_on_cooldown(int seat, const Spell& spell) const;
    void _tick_dark_defences(double delta);
    void _check_aura_contacts() { damage_auras._check_aura_contacts(); }
    void _tick_damage_auras(int seat) { damage_auras._tick_damage_auras(seat); }
    void _tick_persistent_effects() { persistent._tick_persistent_effects(); }
    void _reactivate_storms(int seat) { storms._reactivate_storms(seat); }
    // The lasting rules of one tick after the controller's: rain drops (the
    // controller's), then, after the shots' step, aura contacts, dark
    // defences, effect clocks, and the deferred chain hops.
    void lasting_tick_rules(double delta);
    // End of a tick: the deferred chain hops (when no scene tree runs them).
    void end_of_tick();
    // Canonical entries of the seat tables, dark defences and pending hops.
    std::vector<int64_t> lasting_hash_entries() const;

    // --- what stays in the arena: deflectors, rings, volcanoes, towers, the sanctuary -----------
    Deflectors deflectors{*this};
    TerrainRings rings{*this};
    Volcanoes volcanoes{*this};
    Towers towers{*this};
    Sanctuary sanctuary{*this};
    // --- clicked casts: spot rules, targeting and moves, placements ---------------------------
    SpotRules spots{*this};
    Targeting targeting{*this};
    Placements placements{*this};
    // --- child shots and minion behaviours ---------------------------------------------------------
    SecondaryShots secondary{*this};
    MinionBehaviors behaviors{*this};

    DeflectionEntity* _spawn_deflection_shield(int player_index, const UnitRef& firing_entity) {
        return deflectors._spawn_deflection_shield(player_index, firing_entity, _current_spell_copy());
    }
    DeflectionEntity* _execute_wall_placement(int player_index, const UnitRef& entity, Point2 target_pos) {
        return deflectors._execute_wall_placement(player_index, entity, target_pos, _current_spell_copy());
    }
    void _reactivate_deflectors(int seat) { deflectors._reactivate_deflectors(seat); }
    void _reactivate_volcanos(int seat) { volcanoes._reactivate_volcanos(seat); }
    void _remove_deflectors_for_owner(int seat) { deflectors._remove_deflectors_for_owner(seat); }
    void _remove_volcanos_for_owner(int seat) { volcanoes._remove_volcanos_for_owner(seat); }
    bool is_ring_orb_blocked(Point2 world_pos, double footprint) const {
        return rings.is_ring_orb_blocked(world_pos, footprint);
    }
    bool _spawn_terrain_ring(int player_index, const UnitRef& firing_entity) {
        return rings._spawn_terrain_ring(player_index, firing_entity, _current_spell_copy());
    }
    VolcanoEntry* _spawn_volcano(int player_index, Point2 target_pos, const UnitRef& firing_entity) {
        return volcanoes._spawn_volcano(player_index, target_pos, firing_entity, _current_spell_copy());
    }
    bool _is_tower_placement_valid(const UnitRef& caster, const Spell* spell = nullptr) {
        return towers._is_tower_placement_valid(caster, spell);
    }
    void _tick_tower_effects(int seat) { towers._tick_tower_effects(seat); }
    void _apply_sanctuary_cleanses() { sanctuary._apply_sanctuary_cleanses(); }
    void _begin_targeting(int seat, const SpellPtr& spell) { targeting._begin_targeting(seat, spell); }
    void _pay_targeted(int seat, const SpellPtr& spell) { targeting._pay_targeted(seat, spell); }
    bool gate_spot_valid(const UnitRef& entity, Point2 feet) const { return spots.gate_spot_valid(entity, feet); }
    bool _cast_rock_slab(const Spell& spell, Point2 target) { return placements._cast_rock_slab(spell, target); }
    bool slab_spot_ok(Point2 target) const { return placements.slab_spot_ok(target); }
    int _rearm_creature_behaviors(int seat) { return behaviors._rearm_creature_behaviors(seat); }
    bool _attach_creature_behavior(Creature& c, const Spell& spell) {
        return behaviors._attach_creature_behavior(c, spell);
    }
    // Connects a shot made outside a cast's spawners like a cast's own shot
    // (blast, carpet bombs, behaviours' children, mines) and lists it.
    void _register_shot(Projectile& p);
    // End of a tick: expired deflectors and volcanoes leave their lists.
    void prune_placements();
    // Canonical entries of deflectors, volcanoes, mines, portals and targeting.
    std::vector<int64_t> placement_hash_entries() const;

    // --- seams: neighbours not built here ------------------------------------------------------
    virtual void _start_resolve();
    // A unit named for the hit log: "seat 2", "seat 2 (in <tower>)", "<summon> of seat 1", "-".
    static std::string _who(const UnitRef& unit);
    virtual void _check_win_condition();
    virtual void _on_chain_lightning(Point2 pos, const Spell& spell);
    virtual void _spawn_persistent_effect(Point2 at, const Spell& spell, int seat);
    virtual void _plant_damage_aura(Point2 at, const Spell& spell, int seat);
    virtual void _attach_damage_aura_to(Creature& c, const Spell& spell, int seat);
    virtual void _apply_status_effect(int seat, const Spell& spell);
    virtual void _lich_lifesteal(const UnitRef& unit, int damage, const UnitRef& caster);
    virtual void _corpse_stamp(Creature& c);
    virtual void _arcane_tower_fountain(const UnitRef& unit);
    virtual const Spell* _harpy_boost(const Spell& spell, const UnitRef& owner);
    virtual void _flame_form_extras(const Spell& spell, Point2 at, const UnitRef& owner, Projectile& p);
    // The flame form's immunity: true when the fire spell spares the unit
    // (it may heal a flame-form unit first).
    virtual bool _flame_immune(const UnitRef& unit, const Spell& spell, int damage);
    // The damage auras a minion carries end with it.
    virtual void _end_carried_auras(Creature& c);
    virtual void _set_cooldown(int seat, const Spell& spell);
    virtual void _dig_circle(Point2 at, double radius);
    virtual bool _familiars_on() const;
    virtual int _familiar_level(int seat, int familiar) const;
    virtual void _break_jar(Player& p);

    // A picture of the spell content (decoded once per call); null when missing.
    virtual std::shared_ptr<const Image> _spell_picture(const SpellAsset& asset) const;
    // Fields of the turn-start listeners released inside the reach (their count).
    virtual int _sanctuary_release_fields(Point2 centre, double reach_sq);
    // Choke clouds whose centre lies closer than reach + their radius, dispelled (their count).
    virtual int _sanctuary_dispel_clouds(Point2 centre, double reach);
    // The Gate from below the water floor costs health while it is cooling
    // down or missing from the seat's spellbook.
    virtual bool _gate_costs_health(int seat, const Spell& spell);
    virtual void _smoke_cloud(Point2 at, int owner_seat, double radius, int turns);
    virtual void _spawn_smoke_burst(Point2 at);
    virtual void _open_arcane_portal(const UnitRef& caster, Point2 target);
    virtual void _glyph_ring(const UnitRef& caster);
    virtual void _place_glyph(const UnitRef& caster, Point2 at);
    virtual SpellPtr _pounce_spell();
    virtual SpellPtr _arrow_launcher_spell();
    // The arrow carrier's first age, set on a launcher before its first step.
    virtual void _set_launcher_start_age(Projectile& launcher, int age);

    // --- answered by the program around the combat side (see CombatPorts) ---------------------
    // The match's rules.
    int _mount_soak(const UnitRef& unit, int damage, Point2 at, double radius, const Spell& spell) {
        return _ports.rules._mount_soak(unit, damage, at, radius, spell);
    }
    int _side_of(int seat) const { return _ports.rules._side_of(seat); }
    bool _map_events_started() const { return _ports.rules._map_events_started(); }
    bool _turn_opening() const { return _ports.rules._turn_opening(); }
    int _turn_number() const { return _ports.rules._turn_number(); }
    int _buff_count(int seat, const std::string& type) const { return _ports.rules._buff_count(seat, type); }
    bool _seat_below_floor(int seat) const { return _ports.rules._seat_below_floor(seat); }
    void _cast_spends_turn() { _ports.rules._cast_spends_turn(); }
    // The smoke rules.
    void _smoke_turn_start(int seat) { _ports.smoke._smoke_turn_start(seat); }
    bool _smoke_hidden(const UnitRef& unit) { return _ports.smoke._smoke_hidden(unit); }
    void _smoke_end_vanish(const UnitRef& unit) { _ports.smoke._smoke_end_vanish(unit); }
    void _smoke_set_vanish(const UnitRef& unit, int turns) { _ports.smoke._smoke_set_vanish(unit, turns); }
    bool _smoke_hidden_from(const UnitRef& caster, const UnitRef& unit) {
        return _ports.smoke._smoke_hidden_from(caster, unit);
    }
    void _smoke_struck(const UnitRef& caster) { _ports.smoke._smoke_struck(caster); }
    bool _smoke_marked_by(const UnitRef& unit, const UnitRef& caster) {
        return _ports.smoke._smoke_marked_by(unit, caster);
    }
    // The spell bars and the HUD.
    void _refresh_spell_bar(int seat) { _ports.spell_bars._refresh_spell_bar(seat); }
    void _update_hud() { _ports.spell_bars._update_hud(); }
    void _refund_charge(const Spell& record) { _ports.spell_bars._refund_charge(record); }
    void _refund_charge_to(int seat, const Spell& record) { _ports.spell_bars._refund_charge_to(seat, record); }
    void _reset_spell_bars_except(const Spell& spent) { _ports.spell_bars._reset_spell_bars_except(spent); }
    // The builders.
    void _spawn_secondary_projectiles(Point2 explosion_pos, const Spell& spell, Point2 parent_velocity) {
        _ports.builders._spawn_secondary_projectiles(explosion_pos, spell, parent_velocity);
    }
    bool _start_ring_builder(const RingPlan& plan) { return _ports.builders._start_ring_builder(plan); }
    std::shared_ptr<const Image> _quantize_to_palette(std::shared_ptr<const Image> picture) {
        return _ports.builders._quantize_to_palette(std::move(picture));
    }
    // The heal orbs' view.
    void _heal_orb(Point2 from, const UnitRef& to) { _ports.heal_orbs.send_heal_orb(from, to); }
    // The looks, sounds and recording.
    void _spawn_explosion_at(Point2 at, const Spell& spell, bool with_sound) {
        _ports.views._spawn_explosion_at(at, spell, with_sound);
    }
    void _spawn_unit_puff(Point2 at, const Spell& spell) { _ports.views._spawn_unit_puff(at, spell); }
    void _spawn_arcane_effect(Point2 at) { _ports.views._spawn_arcane_effect(at); }
    void _spawn_light_burst(Point2 at) { _ports.views._spawn_light_burst(at); }
    void _frost_puff(Point2 at, Point2 velocity16 = {}) { _ports.views._frost_puff(at, velocity16); }
    void _lightning_crackle(Point2 at, Point2 velocity16) { _ports.views._lightning_crackle(at, velocity16); }
    void _cast_sound(Point2 at, const Spell& spell) { _ports.views._cast_sound(at, spell); }
    void _impact_sound(Point2 pos, const Spell& spell) { _ports.views._impact_sound(pos, spell); }
    void _summon_sound(Point2 at, const Spell& spell) { _ports.views._summon_sound(at, spell); }
    void _death_sound(Creature& c) { _ports.views._death_sound(c); }
    void _bounce_sound(Point2 at, const Spell* spell) { _ports.views._bounce_sound(at, spell); }
    void _bank_sound(int id) { _ports.views._bank_sound(id); }
    std::unique_ptr<ProjectileFlightSound> _start_flight_sound(const Projectile& p) {
        return _ports.views._start_flight_sound(p);
    }
    void _record_boom(Point2 pos, const Spell* spell) { _ports.views._record_boom(pos, spell); }
    // The awards and the achievements.
    void _award_blast_caught(int seat, int damage) { _ports.tally._award_blast_caught(seat, damage); }
    void _award_damage(int seat, int damage, int target_seat, bool survives, bool tree, bool imp_arrow, bool dragon,
                       bool minion) {
        _ports.tally._award_damage(seat, damage, target_seat, survives, tree, imp_arrow, dragon, minion);
    }
    void _award_healed(int seat, int amount) { _ports.tally._award_healed(seat, amount); }
    void _award_summoned(int seat, int count) { _ports.tally._award_summoned(seat, count); }
    void _award_monkey_died(int seat) { _ports.tally._award_monkey_died(seat); }
    void _ach_hit(int target_seat, int caster_seat, const Spell& spell, double x, bool by_minion, int damage) {
        _ports.tally._ach_hit(target_seat, caster_seat, spell, x, by_minion, damage);
    }
    void _ach_hurt_minion(int owner_seat, int damage) { _ports.tally._ach_hurt_minion(owner_seat, damage); }
    void _ach_cast(int seat, const Spell& spell) { _ports.tally._ach_cast(seat, spell); }
    void _ach_raised(int seat, Creature& c) { _ports.tally._ach_raised(seat, c); }
    void _ach_drained(int seat, int amount) { _ports.tally._ach_drained(seat, amount); }

    // Awards flag set by the pipeline.
    bool awards_auto_fired = false;

private:
    SpellPtr _current_spell_copy() const;
    bool _blast_reaches(const UnitRef& u, Point2 at, double radius, double& distance, double& size) const;
    double _knock_strength(const UnitRef& u, double d, double radius, double k) const;
    int _caster_seat(const UnitRef& caster) const;

    CombatHost& _host;
    CombatPorts _ports;
    std::vector<std::function<void()>> _deferred;
    // The container's members in step order, its buffer kept between steps.
    std::vector<ObjectRef<Node>> _step_order;
    // The last Harpy-widened copy a blast is reading.
    SpellPtr _harpy_copy;
    std::unique_ptr<ShotContainer> _owned_container;
    ShotContainer* _container = nullptr;
};

}  // namespace qel
