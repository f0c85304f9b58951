/*
 * Picks the aim indicator for a snapshot of match state and works out the numbers to draw it with.
 * The choice is a chain of early returns, so an earlier test overrides the later ones, and the aim
 * area rule asks that same chain. Nothing is kept between calls.
 */
#include "combat/TargetingIndicators.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

namespace {

template <size_t N>
bool listed(const std::array<int, N>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

constexpr double PI = 3.141592653589793;

}  // namespace

TargetingIndicators::Shown TargetingIndicators::shown(const State& s) {
    if (s.hidden || !s.spell) return Shown::NONE;
    const Spell& sp = *s.spell;
    // Decided before the aim phase is looked at, so a targeted spell gets its reticle outside that
    // phase too.
    if (s.targeting) return listed(OWN_PREVIEW_SPELLS, sp.spell_id) ? Shown::NONE : Shown::RETICLE;
    if (s.arrow_targeting) return Shown::RETICLE;
    if (s.placing || !s.aim_phase) return Shown::NONE;
    if (sp.is_sky_volley) return Shown::RETICLE;
    if (sp.spell_id == DIVE_ID) return Shown::NONE;
    // The id lists come before the category: an aerial spell with id 10 gets the small meter.
    if (listed(SMALL_METER_SPELLS, sp.spell_id)) return Shown::SMALL_METER;
    if (listed(BOLT_STAR_SPELLS, sp.spell_id)) return Shown::BOLT_STARS;
    if (sp.spell_category == SpellCategory::AERIAL) return Shown::RETICLE;
    if (sp.spell_category == SpellCategory::BOLT) return Shown::BOLT_STARS;
    return Shown::NONE;
}

// The mask wraps the phase, so 256 draws like 0; 64 is a quarter turn.
double TargetingIndicators::reticle_angle(int phase) { return 2.0 * PI * (phase & 255) / 256.0; }

// Phase 0 gives 3968 / 4096 = 0.96875, phase 128 gives 1.
double TargetingIndicators::reticle_scale(int phase) { return (4096.0 - std::abs((phase & 255) - 128)) / 4096.0; }

bool TargetingIndicators::aim_area_shows(const State& s) {
    return shown(s) == Shown::RETICLE && s.spell && s.spell->aim_area_radius > 0.0 && !s.targeting &&
           !s.arrow_targeting;
}

std::array<TargetingIndicators::Star, 3> TargetingIndicators::bolt_stars(Point2 origin, Point2 d, double aim_size) {
    const double half = aim_size / 2.0;
    std::array<Star, 3> out{};
    const double dist[3] = {half + 26.0, half + 34.0, half + 50.0};
    const double scale[3] = {0.25, 0.5, 1.0};
    for (int i = 0; i < 3; ++i)
        out[static_cast<size_t>(i)] = {Point2{origin.x + d.x * dist[i], origin.y + d.y * dist[i]}, scale[i]};
    return out;
}

}  // namespace qel
