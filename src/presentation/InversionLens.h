#pragma once
// A disc that inverts the colours of the picture beneath it, fully at the
// centre (at intensity 256) and fading to nothing at the rim. Its shader
// reads the copy of the screen drawn so far, which the backend makes just
// before the lens draws, at the lens' own pixel. The owner sets intensity
// and radius at each of its own steps; the lens has no clock.
#include "platform/gfx/Node2D.h"

namespace qel {

class InversionLens : public Node2D {
public:
    static constexpr float MAX_RADIUS = 4096.0f;

    InversionLens();
    // Non-finite values are refused (logged once); radius is kept to
    // 0..MAX_RADIUS and intensity to 0..256.
    void set_intensity(float intensity);
    void set_radius(float radius);
    float intensity() const { return _intensity; }
    float radius() const { return _radius; }

    // The colour fold of one channel c (0..255) at threshold t.
    static int fold(int c, float t);
    // The threshold at squared distance d2 from the centre; above 256 (no
    // change) outside the disc.
    static float threshold(float intensity, float radius, float d2);

    static ShaderHandle shader();

protected:
    void on_draw(CanvasCommandList& canvas) override;

private:
    void _push();
    float _intensity = 256.0f;
    float _radius = 16.0f;
};

}  // namespace qel
