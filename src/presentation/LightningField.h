#pragma once
// The match's pooled lightning: bolts, dragon breath and crackles in
// parallel arrays, aged at 50 Hz and drawn in one pass with fresh jags at
// every redraw: glow discs along each line and every segment of the field
// in one multi-line call.
#include <string_view>
#include <vector>

#include "presentation/FxNode.h"

namespace qel {

class LightningField : public FxNode {
public:
    enum Kind : int { BOLT = 30, BREATH = 93, CRACKLE = 112 };
    static constexpr int CRACKLE_LIFE = 50;
    static constexpr float GLOW_RADIUS = 8.0f;
    static constexpr int Z = 19;
    static constexpr std::size_t MAX_ENTRIES = 4096;
    static constexpr int MAX_LIFE = 100000;

    LightningField();
    static LightningField* of(Node* game);
    void add_crackle(Vector2 at, Vector2 vel16);
    void add_bolt(Vector2 from, Vector2 to, int life_ticks, int kind = BOLT, int start_age = 0);

    std::size_t count() const { return _kind.size(); }
    int age_of(std::size_t i) const { return _age[i]; }
    void step();
    void advance(double delta) override;
    // Glow value and line opacity of point i of n for an entry.
    static int glow_of(int kind, int age, int i, int n);
    static float line_opacity(int kind, int g);

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _push(int kind, Vector2 at, Vector2 vec16, int age, int life);
    std::vector<int> _kind, _x, _y, _vx, _vy, _age, _life;
};

}  // namespace qel
