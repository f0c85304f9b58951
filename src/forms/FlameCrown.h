#pragma once
// The flame-form wendrel's crown: at every start of its owner's turn it burns
// every other seat's units for 1 to 5, and every fifth turn it erupts,
// throwing 15 fireballs and napalm bombs from the wendrel's head. It sits in
// the match's volcano list, so the turn's opening waits for its eruption and
// its owner's death ends it; the eruption steps in the controller's 60 Hz
// tick and draws once from the shared sequence per shot.

#include <array>
#include <cstdint>
#include <vector>

#include "combat/UnitRef.h"
#include "combat/Volcanoes.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class FlameCrown : public VolcanoEntry {
public:
    static constexpr int ERUPT_EVERY = 5;
    // The eruption ends once its queue is empty and more ticks than this passed.
    static constexpr int ERUPTION_TAIL = 50;
    static constexpr const char* FIREBALL = "Spells/Book of Flame/Spells/fireball";
    static constexpr const char* NAPALM_BOMB = "Spells/Book of Flame/Spells/napalm_bomb";
    static constexpr const char* VOLCANO = "Spells/Book of Flame/Spells/volcano";

    struct Shot {
        int frame = 0;
        bool napalm = false;
    };
    static const std::array<Shot, 15>& ERUPTION();

    void setup(Combat& game, const UnitRef& owner, int seat);

    // --- VolcanoEntry ---
    void tick_turn() override;
    void step() override;
    // The crown's fire runs on match ticks only.
    void hold_tick(double delta) override { (void)delta; }
    int owner_index() const override { return _owner_index; }
    bool expired() const override { return _expired; }
    bool erupting() const override { return _erupting; }
    void expire() override { _expired = true; }
    Point2 position() const override;
    void hash_into(std::vector<int64_t>& out) const override;

    int heat_step() const;
    double heat() const;

    UnitRef owner_entity;
    Combat* game_ref = nullptr;
    int turn_count = 0;
    int _eruption_frame = 0;
    std::vector<Shot> _eruption_queue;
    // Shots fired this match (for tests and the probe).
    int shots_fired = 0;

private:
    void _burn(int amount);
    void _start_eruption();
    void _fire(const Shot& shot);
    Point2 _head() const;

    int _owner_index = -1;
    bool _expired = false;
    bool _erupting = false;
    SpellPtr _fireball, _napalm, _volcano;
    bool _records_read = false;
};

}  // namespace qel
