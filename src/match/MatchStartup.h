#pragma once
// A match's start-up: one sequence from entering the tree to the first turn
// and the ready barrier, its order written out in `run`. Every step is one
// that each peer and every replay of the match takes alike; the views come
// from the screen, told the moment through the match's views port.

#include <cstdint>
#include <vector>

#include "platform/scene/Sequence.h"

namespace qel {

class Game;
class MapRegistry;

class MatchStartup {
public:
    explicit MatchStartup(Game& game) : _g(game) {}

    // The whole start-up, step by step.
    Sequence run();

private:
    // Step 3: a replay file whose record holds an input log.
    void _take_replay_file_log(MapRegistry& reg);
    // Step 14: the settings' turn time and hotfixes.
    void _apply_game_settings();
    // Step 15: the arena, from a prepared picture, the map's scene or the generator.
    void _load_map_from_registry();
    // A host's, snapshot's or recording's land picture; false (land kept) when refused.
    bool _load_terrain_png(const std::vector<uint8_t>& png);
    // A joiner that could not check its land before: checked during Get Ready.
    Sequence _verify_land_then_ready();

    Game& _g;
};

}  // namespace qel
