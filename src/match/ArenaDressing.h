#pragma once
// The arena's dressing a match keeps: the background picture and its blur
// for the background layer, and the texture adjustments the generic
// generator takes before it builds the land. Nothing here reaches a rule.
// Each value is brought into its range and to steps of 0.1; a value that is
// no number keeps the old one. A change of the backdrop is told to the
// match's views.

#include <string>

namespace qel {

class Game;
class MapGenerator;

class ArenaDressing {
public:
    explicit ArenaDressing(Game& game) : _game(game) {}

    // The background picture (a content path; empty: the arena's own).
    const std::string& background_texture() const { return _background_texture; }
    // 0..5.
    double background_blur() const { return _background_blur; }
    double dirt_edge_expansion() const { return _dirt_edge_expansion; }          // -4..8
    double grass_vertical_offset() const { return _grass_vertical_offset; }      // -2..2
    double grass_horizontal_offset() const { return _grass_horizontal_offset; }  // -8..8
    double edge_grass_inset() const { return _edge_grass_inset; }                // 0..16

    void set_background_blur(double amount);
    void set_background_texture(const std::string& content_path);
    void set_dirt_edge_expansion(double v);
    void set_grass_vertical_offset(double v);
    void set_grass_horizontal_offset(double v);
    void set_edge_grass_inset(double v);

    // The adjustments onto the generic generator, before it builds.
    void copy_texture_adjustments(MapGenerator& generator) const;

private:
    void _backdrop_changed();

    Game& _game;
    std::string _background_texture;
    double _background_blur = 1.0;
    double _dirt_edge_expansion = 0.0;
    double _grass_vertical_offset = 0.0;
    double _grass_horizontal_offset = 0.0;
    double _edge_grass_inset = 0.0;
};

}  // namespace qel
