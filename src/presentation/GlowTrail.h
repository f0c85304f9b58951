/*
 * Declares a trail in which one disc is one index across six parallel vectors, filled by add and
 * aged by step, which advance drives.
 */
#pragma once
// A pooled trail of fading glow discs, one field per name per match
// ("GlowTrail", "LightSparks", ...).
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"
#include "presentation/FxNode.h"

namespace qel {

class GlowTrail : public FxNode {
public:
    static constexpr int Z = 5;
    static constexpr std::size_t MAX_ENTRIES = 20000;

    GlowTrail();
    static GlowTrail* of(Node* game, std::string_view name = "GlowTrail");
    // `counter` starts the fade part-way: at 100 the disc has a brightness of 150 before its first
    // step.
    void add(Vector2 at, float radius, Color tint, int step, int counter = 0);

    std::size_t count() const { return _x.size(); }
    // An index holds only until the next step, which may move entries down.
    Vector2 position_of(std::size_t i) const { return {_x[i], _y[i]}; }
    int counter_of(std::size_t i) const { return _counter[i]; }
    float radius_of(std::size_t i) const { return _radius[i]; }
    Color tint_of(std::size_t i) const { return _tint[i]; }
    void step();
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    // These and the vectors below must keep one length; count reads _x alone.
    std::vector<float> _x, _y, _radius;
    std::vector<int> _counter, _step;
    std::vector<Color> _tint;
};

}  // namespace qel
