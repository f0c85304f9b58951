#pragma once
// The first turn's forms: staff seats whose spellbook fields the Arcane
// familiar take the arcane form (with the neutral land palette and the tinted
// backdrop), then the flame forms; the staff flags freeze here, so replays
// and watchers see the same staff seats as the match they follow. The flame
// form's dragon link, outfit and summons come from the match's rules.

#include <optional>

#include <nlohmann/json.hpp>

namespace qel {

class Creature;
class Game;
struct Spell;

class MatchForms {
public:
    explicit MatchForms(Game& game) : _game(game) {}

    // First turn only: the staff flags freeze and the seats due a form take it.
    void apply_arcane_forms();
    // The seat takes the arcane form on the first turn (or has it already).
    bool arcane_form_due(int seat) const;
    // The first standing seat due a first-turn form, which opens the match; -1 for none.
    int first_turn_seat() const;
    void tint_backdrop_arcane();
    int flame_split(int seat, int amount);
    std::optional<nlohmann::json> flame_form_look() const;
    void flame_form_on_summoned(Creature& c, const Spell& spell, int seat);

private:
    Game& _game;
};

}  // namespace qel
