#pragma once
// Which unit the seat to move controls: its wendrel, or one of the minions
// it may take over (its own, or in team play its side's). Cycling walks
// them in creation order; fallen minions leave the match at a tick's start.

#include <vector>

#include "platform/scene/Node.h"

namespace qel {

class Creature;
class Game;
class Player;

class UnitControl {
public:
    explicit UnitControl(Game& game) : _game(game) {}

    // The minion the seat controls now; null while it controls its wendrel.
    Creature* selected() const { return _selected.get(); }
    // Gives the seat's control to one of its minions (null: its wendrel).
    void select(Creature* c) { _selected = c; }
    // The wendrel of the seat to move.
    Player* active_wendrel() const;
    // The units a seat may control: its wendrel, then its (or, in team
    // play, its side's) minions in creation order, planted trees left out.
    std::vector<Node*> owned_units(int seat) const;
    // The control passes to the seat's next unit (a "cycle" command).
    void cycle();
    // Two seats on one side (team play only).
    bool friendly(int a, int b) const;
    // Minions with no health left leave the match.
    void reap_dead();

private:
    Game& _game;
    ObjectRef<Creature> _selected;
};

}  // namespace qel
