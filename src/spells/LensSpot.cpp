/*
 * Keeps a lens's numbers finite and in range, and holds the check that the glow spot shares.
 */
#include "spells/LensSpot.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

bool LensSpot::takes(float v, const char* what) {
    if (std::isfinite(v)) return true;
    // One flag serves every caller, so a refused glow value also silences later lens warnings.
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::warn("SPELLS ", "spot's ", what, " is not a number; kept as it was");
    }
    return false;
}

void LensSpot::set_intensity(float intensity) {
    if (takes(intensity, "lens intensity")) _intensity = std::clamp(intensity, 0.0f, 256.0f);
}

void LensSpot::set_radius(float radius) {
    if (takes(radius, "lens radius")) _radius = std::clamp(radius, 0.0f, MAX_RADIUS);
}

}  // namespace qel
