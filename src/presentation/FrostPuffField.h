#pragma once
// The match's pooled frost puffs: one row of 8 frames drawn upside down and
// mirrored, optionally falling. Also turns a frost projectile that touches
// flame into a puff (melt).
#include <cstdint>
#include <string_view>
#include <vector>

#include "presentation/FxNode.h"

namespace qel {

class FxProjectile;

class FrostPuffField : public FxNode {
public:
    static constexpr std::string_view SHEET = "Spells/Puff sprite sheets/frostpuff.png";
    static constexpr int FRAMES = 8;
    static constexpr int FRAME = 16;
    static constexpr float GRAVITY = 4.0f / 16.0f;
    static constexpr int Z = 5;
    static constexpr int FROST_PARTICLE = 46;
    static constexpr std::size_t MAX_PUFFS = 20000;

    FrostPuffField();
    static FrostPuffField* of(Node* game);
    // `vel16` in sixteenths of a pixel per step.
    void add(Vector2 at, Vector2 vel16, bool falls);
    // A frost projectile (classic particle 46) becomes a puff moving on with
    // its speed and ends without a blast; anything else is left alone.
    static bool melt(Node* game, FxProjectile& proj);

    std::size_t count() const { return _x.size(); }
    Vector2 position_of(std::size_t i) const { return {_x[i], _y[i]}; }
    Vector2 velocity_of(std::size_t i) const { return {_vx[i], _vy[i]}; }
    void step();
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<float> _x, _y, _vx, _vy;
    std::vector<int> _age, _frame;
    std::vector<std::uint8_t> _falls;
};

}  // namespace qel
