#include "match/ArenaDressing.h"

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

void ArenaDressing::_backdrop_changed() { _game.ports().views->backdrop_changed(_game); }

void ArenaDressing::set_background_blur(double amount) {
    const double v = tenths(amount, 0.0, 5.0, _background_blur);
    if (v == _background_blur) return;
    _background_blur = v;
    _backdrop_changed();
}

void ArenaDressing::set_background_texture(const std::string& content_path) {
    if (content_path == _background_texture) return;
    _background_texture = content_path;
    _backdrop_changed();
}

void ArenaDressing::set_dirt_edge_expansion(double v) {
    _dirt_edge_expansion = tenths(v, -4.0, 8.0, _dirt_edge_expansion);
}

void ArenaDressing::set_grass_vertical_offset(double v) {
    _grass_vertical_offset = tenths(v, -2.0, 2.0, _grass_vertical_offset);
}

void ArenaDressing::set_grass_horizontal_offset(double v) {
    _grass_horizontal_offset = tenths(v, -8.0, 8.0, _grass_horizontal_offset);
}

void ArenaDressing::set_edge_grass_inset(double v) { _edge_grass_inset = tenths(v, 0.0, 16.0, _edge_grass_inset); }

void ArenaDressing::copy_texture_adjustments(MapGenerator& generator) const {
    // The grass stamps are land (they copy alpha too), so these shape the
    // arena: every peer and replay builds with the same values, which stay
    // at their defaults unless a tool sets them before the arena is built.
    generator.grass_vertical_offset = _grass_vertical_offset;
    generator.grass_horizontal_offset = _grass_horizontal_offset;
    generator.edge_grass_inset = _edge_grass_inset;
    // The dirt edge stays with the match: the generator has no step that reads it.
}

}  // namespace qel
