#pragma once
// A map scene's steer for the fallback doodads: a third of the terrain, the
// doodad names allowed there, how many and how far apart, or one doodad at a
// fixed point. A child of the map generator that survives its clearing.

#include <string>
#include <vector>

#include "platform/scene/Node.h"

namespace qel {

class MapDoodadZone : public Node {
public:
    enum class Zone { LEFT, CENTER, RIGHT };

    explicit MapDoodadZone(std::string name = "MapDoodadZone") : Node(std::move(name)) {}

    Zone zone = Zone::LEFT;
    bool enabled = true;
    bool block_doodads = false;
    bool trees = true, big_trees = true, bushes = true;
    bool huts = false, castles = false, towers = false;
    bool fences = true, signposts = true;
    int doodad_count = 2;
    int min_spacing = 8;
    bool use_fixed_position = false;
    int fixed_x = 0;
    bool use_fixed_y = false;
    int fixed_y = 0;
    double spawn_chance = 1.0;

    // In the fixed order tree, bigtree, bush, hut, castle, tower, fence, signpost.
    std::vector<std::string> get_allowed_doodads() const {
        std::vector<std::string> out;
        const std::pair<bool, const char*> all[] = {{trees, "tree"}, {big_trees, "bigtree"}, {bushes, "bush"},
                                                    {huts, "hut"},   {castles, "castle"},    {towers, "tower"},
                                                    {fences, "fence"}, {signposts, "signpost"}};
        for (const auto& [on, name] : all) {
            if (on) out.emplace_back(name);
        }
        return out;
    }
};

}  // namespace qel
