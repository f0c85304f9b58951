#pragma once
// A headless match driver on the units' facade: seats of wendrels on one
// terrain with its water, the shared random sequence reseeded every tick, the
// tick's input sample (all in its SimWorld), a small turn machine and the
// familiars. It runs a tick
// in the match controller's order: reseed the shared sequence from the hash
// of [seed, tick], apply the sample and run its commands, count the tick,
// snap units to their movers, the controller's phase work, then every
// wendrel's tick, then the familiars' step.
//
// The unit tests, the determinism probe and the benchmark run on it; the
// match controller implements the same facade and passes the same tests.
// Its units carry the null looks: nothing here is drawn.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PixelTerrain.h"
#include "core/SimWorld.h"
#include "core/Water.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/Node.h"
#include "units/Familiars.h"
#include "units/Player.h"
#include "units/UnitMatch.h"

namespace qel {

class HeadlessMatch : public UnitMatch {
public:
    static constexpr double TICK_DELTA = 1.0 / 60.0;
    static constexpr double RESOLVE_SETTLE = 4.0 / 60.0;
    // Water surface this far above the terrain's bottom edge (the floor).
    static constexpr double WATER_DEPTH = 32.0;

    // A terrain picture (may be null: no terrain) and the simulation seed.
    HeadlessMatch(std::shared_ptr<Image> picture, int64_t seed);
    ~HeadlessMatch() override;

    // Seats a new wendrel with its feet at `feet`; returns it.
    Player& add_player(Vec2 feet, SpellList loadout = {});
    // Makes the familiars object (after the spellbooks are set).
    Familiars& make_familiars();
    void give_control(int seat);
    void next_turn();
    // The match's pick of a spell for the active wendrel.
    bool pick_spell(const SpellPtr& spell);
    // A sample from outside (checked field by field) or one built here.
    void tick(const nlohmann::json& sample);
    void tick(const InputSample& sample);

    // --- UnitMatch -----------------------------------------------------------
    int seat_count() const override { return static_cast<int>(_players.size()); }
    Player* player(int seat) const override;
    bool player_dead(int seat) const override;
    int current_player_index() const override { return _current; }
    TurnPhase turn_phase() const override { return phase; }
    const Spell* current_spell() const override { return spell.get(); }
    int64_t sim_frame() const override { return _sim_frame; }
    bool is_staff(int seat) const override;
    SpellList loadout_of(int seat) const override;
    double turn_time_limit() const override { return time_limit; }
    void add_turn_time(double seconds) override { turn_timer += seconds; }
    Familiars* familiars() const override { return _familiars; }
    bool turn_is_private() const override { return private_turn; }
    nlohmann::json game_settings() const override { return settings; }
    SimWorld& world() const override { return *_world; }
    Water* water() const override { return _water; }
    void on_unit_sunk(Player& wendrel) override;
    void check_win_condition() override;
    void award_jumped(int seat) override;
    void award_stepped(int seat, int steps) override;
    void award_sunk(int seat) override;
    void ach_jar_destroyed(int owner_seat, int by_seat) override;
    // No minions, flame form, sound bank or world effects here: a test that
    // needs one overrides it.
    size_t creature_count() const override { return 0; }
    MinionSurface* creature(size_t) const override { return nullptr; }
    void spawn_arcane_effect(Vec2) override {}
    void ach_sank(int, int) override {}
    int shield_kinds(const Player& wendrel) const override { return own_shield_kinds(wendrel); }
    int flame_split(int, int amount) override { return amount; }
    std::optional<nlohmann::json> flame_form_look() const override { return std::nullopt; }
    OptSound unit_sound(int) const override { return std::nullopt; }
    OptSound familiar_charge_sound(int) const override { return std::nullopt; }
    OptSound fist_sound(int) const override { return std::nullopt; }
    void play_sound(const SoundRef&, Vec2) override {}
    void spawn_tower_smoke(Vec2) override {}
    TowerShapePtr tower_shape_for(const Spell& spell) const override { return packaged_tower_shape(spell); }

    // --- state the tests and the probe read ------------------------------------
    TurnPhase phase = TurnPhase::MOVE;
    SpellPtr spell;
    nlohmann::json settings = nlohmann::json::object();
    std::vector<bool> staff;
    double time_limit = 0.0;
    // Another machine or a computer player plays the turn (aims and picks hidden).
    bool private_turn = false;
    double turn_timer = 0.0;
    double resolve_timer = 0.0;
    bool non_terminal_resolve = false;
    int64_t seed = 0;
    struct Shot {
        int seat;
        Vec2 start;
        Vec2 direction;
        double power;
    };
    std::vector<Shot> shots;
    std::vector<int> jumps, steps, sinkings, jars_destroyed;
    int aim_cancels = 0;

    Node& root() { return _root; }

private:
    void _reseed();
    void _after_sample();
    void _run_commands();
    void _phase_work();
    void _on_fired(Vec2 start, Vec2 direction, double power, int seat);

    Node _root{"Game"};
    Node* _players_node = nullptr;
    std::unique_ptr<SimWorld> _world = std::make_unique<SimWorld>();
    Water* _water = nullptr;
    Familiars* _familiars = nullptr;
    std::vector<Player*> _players;
    std::vector<bool> _dead;
    std::vector<SpellList> _loadouts;
    int _current = 0;
    int64_t _sim_frame = 0;
};

}  // namespace qel
