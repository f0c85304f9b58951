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

#include <memory>

#include "combat/Combat.h"
#include "combat/CombatHost.h"
#include "match/MatchSeams.h"

namespace qel {

class Game;
class MatchCombat;
class Player;

// Combat whose neighbours are the match controller.
class GameCombat : public Combat {
public:
    GameCombat(CombatHost& host, Game& game) : Combat(host), _game(game) {}

    void _check_win_condition() override;
    int _side_of(int seat) const override;
    int _turn_number() const override;
    void _dig_circle(Point2 at, double radius) override;
    // A ridden mount takes the blast's damage first, up to its health.
    int _mount_soak(const UnitRef& unit, int damage, Point2 at, double radius, const Spell& spell) override;

private:
    Game& _game;
};

class MatchCombat : public MatchServices, public CombatHost {
public:
    // Priority of the shots' step: after the controller and every unit.
    static constexpr int SHOT_STEP_PRIORITY = 1000;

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
    void create_reticles(Game& g) override;
    bool execute_click_mode(Game& g, int mode, Vec2 at) override;
    // The first round's Zero Shield rule binds every seat.
    bool zero_shield_allows(const Game& g, int seat, const Spell& spell) const override;
    // Deflectors, volcanoes, towers, the sanctuary and minion behaviours.
    void _tick_tower_effects(Game& g, int seat) override;
    void _reactivate_deflectors(Game& g, int seat) override;
    void _reactivate_volcanos(Game& g, int seat) override;
    void _rearm_creature_behaviors(Game& g, int seat) override;
    void attach_creature_behavior(Game& g, Creature& c, const Spell& spell) override {
        (void)g;
        _combat->_attach_creature_behavior(c, spell);
    }
    void _apply_sanctuary_cleanses(Game& g) override;
    bool volcano_erupting(const Game& g) const override;
    void prune_lists(Game& g) override;
    void _update_targeting_reticles(Game& g, double delta) override;
    // Canonical entries of what stays in the arena; empty while nothing does,
    // so a match without any keeps its state hash.
    std::vector<int64_t> placement_state() const;

    // --- CombatHost -----------------------------------------------------------------
    UnitMatch& unit_match() override;
    MinionHost& minion_host() override;
    const std::vector<Creature*>& creature_list() const override;
    void remove_creature(Creature& c) override;
    void start_resolve() override;
    void start_resolve_non_terminal() override;
    Creature* selected_creature() const override;

    // The route a cast took last (the dispatch row, 1..27), for tests and logs.
    int last_route = 0;
    // Directions of the last fan's shots, in order.
    std::vector<Vec2> last_fan;

protected:
    // A route whose executor is built elsewhere: resolves the turn.
    virtual void _route_executor(Game& g, int row, int seat);

    // The indicators' animation phase (0..255) and its unspent seconds.
    int _reticle_p = 0;
    double _reticle_accum = 0.0;

private:
    void _plain_shot(Game& g, Vec2 start, Vec2 direction, double power, int seat);
    // Click modes and dispatch rows of casts that stay or are aimed by a click.
    bool _click_targeted(Game& g, Vec2 at);
    bool _click_wall(Game& g, Vec2 at);
    bool _click_seed(Game& g, Vec2 at);
    bool _click_tower(Game& g, Vec2 at);
    void _execute_tower_placement(Game& g, int seat, Player& p, const SpellPtr& spell);
    // True when the row's executor is one of these.
    bool _route_placement(Game& g, int row, int seat);

    Game& _game;
    std::unique_ptr<GameCombat> _combat;
};

}  // namespace qel
