#pragma once
// How fast the match's tree plays its ticks (an input log's fast forward and
// rate, a watcher's catch-up): the rate stays 60 a second and every tick
// stays 1/60 s of game time; faster play scales the tree's clock and lets
// more ticks run per frame. Time only; no rule reads it.

namespace qel {

class Game;

class SimSpeed {
public:
    explicit SimSpeed(Game& game) : _game(game) {}

    // `k` times the normal speed (ignored unless above 0, or outside a tree).
    void set(double k);

private:
    Game& _game;
};

}  // namespace qel
