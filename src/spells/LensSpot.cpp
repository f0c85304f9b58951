#include "spells/LensSpot.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace qel {

namespace {

bool finite_or_log(float v, const char* what) {
    if (std::isfinite(v)) return true;
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::warn("SPELLS ", "lens ", what, " is not a number; kept as it was");
    }
    return false;
}

}  // namespace

void LensSpot::set_intensity(float intensity) {
    if (finite_or_log(intensity, "intensity")) _intensity = std::clamp(intensity, 0.0f, 256.0f);
}

void LensSpot::set_radius(float radius) {
    if (finite_or_log(radius, "radius")) _radius = std::clamp(radius, 0.0f, MAX_RADIUS);
}

}  // namespace qel
