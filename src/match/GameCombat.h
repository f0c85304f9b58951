#pragma once
// The combat side of a match: a Combat whose neighbours are the match
// controller. MatchCombat holds one and answers the controller's services
// through it.

#include <memory>
#include <string>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "combat/SmokeCombat.h"
#include "match/MatchSeams.h"

namespace qel {

class Game;
class MapEvents;
class MatchEventLog;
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

    // --- the lasting rules' and smoke seams (GameCombatLasting.cpp) -------------------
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

}  // namespace qel
