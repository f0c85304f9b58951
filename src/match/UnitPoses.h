#pragma once
// Where the units stand and how they look between played ticks: after a
// tick's commands every unit that is not riding takes its mover's place (a
// minion with its drawing offset); through an idle freeze only the units'
// looks go on (a flying wendrel's puffs, a minion's puffs, the bob of a
// floating swimmer, the sparkles of a planted tree and the familiars' drawing
// counter), as if the ticks ran. No rule runs in the freeze and nothing draws
// from the shared random sequence.

namespace qel {

class Game;

class UnitPoses {
public:
    explicit UnitPoses(Game& game) : _game(game) {}

    // Each unit not riding a mount takes its mover's place.
    void snap_to_sim();
    // The units' drawing-only steps on a held tick of an idle freeze.
    void hold_visuals(double delta);

private:
    Game& _game;
};

}  // namespace qel
