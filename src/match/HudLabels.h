#pragma once
// The HUD's two lines: whose turn it is (or which of their minions moves)
// and what the phase asks of the player. Read by the views only.

#include <string>
#include <utility>

namespace qel {

class Game;

class HudLabels {
public:
    explicit HudLabels(Game& game) : _game(game) {}

    // Both lines anew from the turn's seat, unit and phase.
    void update();
    const std::string& turn_label() const { return _turn_label; }
    const std::string& phase_label() const { return _phase_label; }
    // A click mode's or a replay's own line in place of the phase's.
    void set_phase_label(std::string label) { _phase_label = std::move(label); }

private:
    Game& _game;
    std::string _turn_label;
    std::string _phase_label;
};

}  // namespace qel
