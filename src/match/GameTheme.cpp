// The arena's dressing the match keeps: the background picture and its blur
// for the background layer, and the texture adjustments the generic
// generator takes before it builds the land. Nothing here reaches a rule.

#include <algorithm>
#include <cmath>

#include "match/Game.h"
#include "world/MapGenerator.h"

namespace qel {

namespace {

// Into [lo, hi], to the nearest tenth; a value that is no number keeps `old`.
double tenths(double v, double lo, double hi, double old) {
    if (!std::isfinite(v)) return old;
    return std::round(std::clamp(v, lo, hi) * 10.0) / 10.0;
}

}  // namespace

void Game::set_background_blur(double amount) {
    const double v = tenths(amount, 0.0, 5.0, background_blur);
    if (v == background_blur) return;
    background_blur = v;
    _ports.views->backdrop_changed(*this);
}

void Game::set_background_texture(const std::string& content_path) {
    if (content_path == background_texture) return;
    background_texture = content_path;
    _ports.views->backdrop_changed(*this);
}

void Game::set_dirt_edge_expansion(double v) { dirt_edge_expansion = tenths(v, -4.0, 8.0, dirt_edge_expansion); }

void Game::set_grass_vertical_offset(double v) { grass_vertical_offset = tenths(v, -2.0, 2.0, grass_vertical_offset); }

void Game::set_grass_horizontal_offset(double v) {
    grass_horizontal_offset = tenths(v, -8.0, 8.0, grass_horizontal_offset);
}

void Game::set_edge_grass_inset(double v) { edge_grass_inset = tenths(v, 0.0, 16.0, edge_grass_inset); }

void Game::_copy_texture_adjustments(MapGenerator& generator) const {
    // The grass stamps are land (they copy alpha too), so these shape the
    // arena: every peer and replay builds with the same values, which stay
    // at their defaults unless a tool sets them before the arena is built.
    generator.grass_vertical_offset = grass_vertical_offset;
    generator.grass_horizontal_offset = grass_horizontal_offset;
    generator.edge_grass_inset = edge_grass_inset;
    // `dirt_edge_expansion` stays with the match: the generator has no step that reads it.
}

}  // namespace qel
