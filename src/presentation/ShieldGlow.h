#pragma once
// The pulsing glow of a shielded unit: one triangle-wave blob per shield,
// faster for a shield that has absorbed more. The phases are the glow's own
// (one per shield, by position in the stack): the shield records' "counter"
// is match state and stays untouched.
#include <functional>
#include <vector>

#include "presentation/FxNode.h"
#include "units/ShieldStack.h"

namespace qel {

class ShieldGlow : public FxNode {
public:
    static constexpr int Z = 5;
    static constexpr int BASE_STEP = 8;
    static constexpr int CYCLE = 256;
    static constexpr int HALF_CYCLE = 128;

    ShieldGlow();
    // The unit's shield stack, asked for on every step (null: no shields).
    std::function<const ShieldStack*()> shields;
    float radius = 16.0f;

    const std::vector<double>& phases() const { return _phases; }
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    std::vector<double> _phases;
};

class InvulnerabilityGlow : public FxNode {
public:
    static constexpr int Z = 5;
    static constexpr int STEP = 16;
    static constexpr int CYCLE = 256;
    static constexpr int HALF_CYCLE = 128;
    static constexpr int INTENSITY_FLOOR = 128;
    static constexpr int SATELLITES = 3;

    InvulnerabilityGlow();
    float radius = 16.0f;
    double counter() const { return _counter; }
    int intensity() const;
    void advance(double delta) override;

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    double _counter = 0.0;
};

}  // namespace qel
