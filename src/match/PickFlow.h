#pragma once
// A pick's way through the turn: a spell picked from the bar (refused, held
// for a landing, switched, or taken into its click mode or aim), a click
// cast confirmed, a pick dropped by moving, and a pick held back mid-jump
// that is taken once the unit stands, and the pick's end: its cast fired.
// The spell and its click mode live in
// the match's TurnPick; this is the flow between them.

#include "core/Spell.h"
#include "core/Vec2.h"
#include "platform/scene/Node.h"

namespace qel {

class Creature;
class Game;
class Player;

class PickFlow {
public:
    explicit PickFlow(Game& game) : _game(game) {}

    // The active unit aims a picked spell (simulation state only).
    bool pick_is_open() const;
    // The bar shows the pick the match holds.
    void resync_bar_pick();
    void drop_pick();
    // The unit's charging loop for a pick of `spell` (sound only).
    void set_charge_sound(Player& unit, const Spell& spell);
    bool on_spell_selected(const SpellPtr& spell);
    void cast_confirmed();
    // The pick's cast goes off: the phase turns to FIRE, the bar lets go, and
    // the spell's first shot leaves (a spell of spaced shots sends the rest after it).
    void fire(Vec2 start, Vec2 direction, double power, int seat);
    // A pick waiting in a click mode takes this tick's world click (its
    // executor decides whether the mode ends) or its cancel; true while a
    // mode is open, when the phase waits.
    bool click_mode_step();
    // Walking or jumping drops an open pick.
    void move_drops_pick();
    // A pick held back mid-jump is taken once the unit stands.
    void tick_held_pick();
    // A pick held back until the bar's seat may take it.
    const SpellPtr& held_pick() const { return _held_pick; }
    // What a dropped or cancelled pick takes back from the unit that aimed it.
    static void clear_pick(Player& unit);
    static void clear_pick(Creature& unit);

private:
    Game& _game;
    SpellPtr _held_pick;
    ObjectRef<Node> _held_pick_entity;
};

}  // namespace qel
