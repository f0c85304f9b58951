#pragma once
// The container of a match's units. Its fixed-rate callback runs right after
// the controller's (tree order): every standing wendrel in seat order, then
// every minion in creation order, then the familiars' step, then each unit's
// end of tick. It pauses with the tree, so a held match moves no unit.

#include "platform/scene/Node.h"

namespace qel {

class Game;

class UnitTicker : public Node {
public:
    explicit UnitTicker(Game& game) : Node("Players"), _game(game) { set_fixed_process(true); }

protected:
    void on_fixed_process(double delta) override;

private:
    Game& _game;
};

}  // namespace qel
