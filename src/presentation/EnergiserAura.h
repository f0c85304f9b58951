#pragma once
// The energiser buff shown on its wendrel ("EnergiserAura"): a dark ring
// mottled with drifting magenta, clear in its middle, drawn by a canvas
// shader over a 92 px square centred on the wendrel. It lives while its seat
// holds an energiser buff and its wendrel lives, and removes itself on the
// first frame after that. It only reads the match; its clock is frame time.
#include "match/HoldScenery.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class Combat;
class Game;

class EnergiserAura : public Node2D {
public:
    static constexpr const char* NAME = "EnergiserAura";
    static constexpr float SIDE = 92.0f;
    static constexpr double TIME_RATE = 50.0;
    static constexpr int Z = 4;

    EnergiserAura(const Game& game, const Combat& combat, int seat);
    // Energiser buffs the seat's wendrel holds (0 without a wendrel).
    static int aura_count(const Game& game, const Combat& combat, int seat);
    // One frame: follows the wendrel and advances the shader's time, or
    // removes itself when there is nothing left to show.
    void frame(double delta);
    double time() const { return _t; }
    int seat() const { return _seat; }

protected:
    void on_enter_tree() override;
    void on_process(double delta) override { frame(delta); }
    void on_draw(CanvasCommandList& canvas) override;

private:
    const Game& _game;
    const Combat& _combat;
    int _seat;
    double _t = 0.0;
};

}  // namespace qel
