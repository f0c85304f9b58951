/*
 * Stores a glow's numbers after a finite check and a clamp; a refused value leaves the old one in
 * place.
 */
#include "spells/GlowSpot.h"

#include <algorithm>

#include "spells/LensSpot.h"

namespace qel {

void GlowSpot::set_intensity(float intensity) {
    if (LensSpot::takes(intensity, "glow intensity")) _intensity = std::clamp(intensity, 0.0f, 256.0f);
}

void GlowSpot::set_radius(float radius) {
    if (LensSpot::takes(radius, "glow radius")) _radius = std::clamp(radius, 0.0f, MAX_RADIUS);
}

void GlowSpot::set_column(float top, float spacing) {
    // Both values are checked before either is stored, so a refusal never leaves half a column.
    if (!LensSpot::takes(top, "glow column top") || !LensSpot::takes(spacing, "glow column spacing")) return;
    _top = top;
    _spacing = std::max(spacing, MIN_SPACING);
}

}  // namespace qel
