// The arena's dressing through the match: a change of the backdrop is told
// to the screen's views.

#include "match/Game.h"

namespace qel {

void Game::set_background_blur(double amount) {
    if (_dressing.set_background_blur(amount)) _ports.views->backdrop_changed(*this);
}

void Game::set_background_texture(const std::string& content_path) {
    if (_dressing.set_background_texture(content_path)) _ports.views->backdrop_changed(*this);
}

void Game::set_dirt_edge_expansion(double v) { _dressing.set_dirt_edge_expansion(v); }

void Game::set_grass_vertical_offset(double v) { _dressing.set_grass_vertical_offset(v); }

void Game::set_grass_horizontal_offset(double v) { _dressing.set_grass_horizontal_offset(v); }

void Game::set_edge_grass_inset(double v) { _dressing.set_edge_grass_inset(v); }

}  // namespace qel
