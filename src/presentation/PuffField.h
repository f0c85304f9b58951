#pragma once
// The match's pooled sprite puffs of seven kinds (fire, smoke, storm, vine,
// frost, stone, clockwork): one node under the projectile container, its
// particles in parallel arrays in insertion order, stepped at 50 Hz from the
// fixed-rate callback's time and drawn in one pass from one sheet. Callers
// choose positions and speeds; the field draws no random numbers.
#include <cstdint>
#include <string_view>
#include <vector>

#include "presentation/FxNode.h"

namespace qel {

class PuffField : public FxNode {
public:
    enum Kind : int { FIRE = 87, SMOKE = 88, STORM = 100, VINE = 129, FROST = 95, STONE = 104, CLOCKWORK = 166 };
    static constexpr std::string_view SHEET = "Spells/Spell Sprite Sheet/puffs16.png";
    static constexpr int FRAMES = 8;
    static constexpr int FRAME = 16;
    static constexpr int Z = 8;
    // Far more than any match sheds at once; beyond it new puffs are dropped.
    static constexpr std::size_t MAX_PUFFS = 20000;

    PuffField();
    // The field of the match (made on first use), or null without a match
    // or projectile container.
    static PuffField* of(Node* game);
    static int row_of(int kind);

    void add(int kind, Vector2 at, Vector2 vel, int age = 0, int frame = 0, bool gravity = false);
    std::size_t count() const { return _x.size(); }
    Vector2 position_of(std::size_t i) const { return {_x[i], _y[i]}; }
    int frame_of(std::size_t i) const { return _frame[i]; }
    void step();
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<float> _x, _y, _vx, _vy;
    std::vector<int> _age, _frame, _row;
    std::vector<std::uint8_t> _gravity;
};

}  // namespace qel
