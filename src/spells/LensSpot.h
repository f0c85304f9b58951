#pragma once
// Where a colour-inverting lens shows and how strongly: a disc of `radius`
// whose inversion is full at the centre at intensity 256 and fades to
// nothing at the rim. Its owner sets both at each of its own steps; the
// spot draws nothing itself, the screen's piece views draw the lens there.
#include "platform/gfx/Node2D.h"

namespace qel {

class LensSpot : public Node2D {
public:
    static constexpr float MAX_RADIUS = 4096.0f;

    LensSpot() : Node2D("LensSpot") {}
    // Non-finite values are refused (logged once); radius is kept to
    // 0..MAX_RADIUS and intensity to 0..256.
    void set_intensity(float intensity);
    void set_radius(float radius);
    float intensity() const { return _intensity; }
    float radius() const { return _radius; }
    // Whether a value given to a spot is a number; the first refusal of the
    // process is logged, naming `what`.
    static bool takes(float v, const char* what);

private:
    float _intensity = 256.0f;
    float _radius = 16.0f;
};

}  // namespace qel
