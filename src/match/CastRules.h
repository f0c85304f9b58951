#pragma once
// The casting rules: what a pick asks before a unit may cast (the refusal
// text, the first-round lock, the minion cap, the Zero Shield rule, the Gate
// from below and what it costs), which spells a single click casts, and the
// Gate picked for a sunk wendrel. Queries read the match state only, so every
// peer answers alike.

#include <string>
#include <vector>

#include "core/Spell.h"

namespace qel {

class Game;
class Node;

class CastRules {
public:
    // Minions a seat may keep (and four a seat across the match).
    static constexpr int MINION_CAP = 4;
    static constexpr int SMOKE_STEP_ID = 193;
    static constexpr int DRAIN_BOLT_ID = 62;

    explicit CastRules(Game& game) : _game(game) {}

    // Whether a spell waits for its first round (the settings' "spell_rounds";
    // a lesson lifts it).
    bool round_lock() const { return _round_lock; }
    void set_round_lock(bool on) { _round_lock = on; }

    // Why the unit (null: the active unit) may not cast the spell; "" when it may.
    std::string refusal(const Spell* spell, const Node* unit = nullptr) const;
    bool round_blocks(const Spell* spell, const Node* unit = nullptr) const;
    // The first round (from 0) the spell may be cast in.
    int first_round(const Spell* spell) const;
    bool minion_cap_blocks(const Spell* spell, int seat) const;
    // The spell ids that count as summoning casts (the minion cap, the judging).
    static std::vector<int> summon_cast_ids();
    // Standing minions of the seat (-1: of every seat); planted trees are none.
    int minion_count(int seat = -1) const;
    bool zero_shield_active() const;
    bool allowed_under_zero_shield(const Spell* spell) const;
    bool below_floor(int seat) const;
    bool gate_from_below(int seat, const Spell* spell) const;
    // A spell cooling down may still be cast: the Gate from below, Smoke Step.
    bool cooldown_cast_allowed(int seat, const Spell* spell) const;
    bool gate_costs_health(int seat, const Spell* spell) const;
    // What a Gate from below costs a unit of this health: a third, at least 5, leaving at least 1.
    static int gate_health_cost(int hp);
    SpellPtr gate_spell_for(int seat) const;
    // Cast on the caster by one confirming click rather than aimed.
    static bool casts_on_click(const Spell& spell);
    // The selected minion while it exists, else the current seat's wendrel.
    const Node* active_unit() const;
    // A sunk wendrel gets the Gate picked for it (deferred after the tick's work).
    void auto_select_gate();

private:
    Game& _game;
    bool _round_lock = true;
};

}  // namespace qel
