#pragma once
// Where a soft additive glow shows and how bright it is (the glow kit's
// 0..256 scale): one disc of `radius` at the spot, or, for a column of light
// falling from the sky, a disc every `spacing` px from world height `top`
// down to the spot. Its owner sets them at each of its own steps; the spot
// draws nothing itself, the screen's piece views draw the glow there.
#include <optional>

#include "platform/gfx/Node2D.h"

namespace qel {

class GlowSpot : public Node2D {
public:
    static constexpr float MAX_RADIUS = 4096.0f;
    static constexpr float MIN_SPACING = 1.0f;

    GlowSpot() : Node2D("GlowSpot") {}
    // Non-finite values are refused (logged once); radius is kept to
    // 0..MAX_RADIUS, intensity to 0..256 and spacing to at least MIN_SPACING.
    void set_intensity(float intensity);
    void set_radius(float radius);
    // A column from world height `top` down to the spot, a disc every `spacing` px.
    void set_column(float top, float spacing);
    float intensity() const { return _intensity; }
    float radius() const { return _radius; }
    // The column's top and spacing; none for a single disc.
    std::optional<float> top() const { return _top; }
    float spacing() const { return _spacing; }

private:
    float _intensity = 0.0f;
    float _radius = 32.0f;
    std::optional<float> _top;
    float _spacing = 16.0f;
};

}  // namespace qel
