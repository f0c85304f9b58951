#pragma once
// A match's start-up: one sequence from entering the tree to the first turn
// and the ready barrier, its order written out in `run`. Every step is one
// that each peer and every replay of the match takes alike; the views come
// from the screen, told the moment through the match's views port.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/LazyPng.h"
#include "platform/scene/Sequence.h"

namespace qel {

class Game;
class MapRegistry;

class MatchStartup {
public:
    explicit MatchStartup(Game& game) : _g(game) {}

    // The whole start-up, step by step.
    Sequence run();

    // The step reached (1..37), for tests and logs.
    int step() const { return _step; }
    // The first turn is open.
    bool started() const { return _started; }
    // The match cannot start (it lacks a port, its land, ...), and whether it
    // was left for that before it began.
    bool failed() const { return _failed; }
    bool left() const { return _left; }
    void refuse() { _failed = true; }
    void leave() { _left = _failed = true; }
    // Leaves for a reason (logged): a window goes back to the menu with it, a
    // headless run sees the flags.
    void leave_to_menu(const std::string& why);
    // The land hash the start-up built, and whether a joiner still has to
    // check it against the host's (the late land check).
    int64_t initial_land_hash() const { return _initial_land_hash; }
    bool land_unverified() const { return _land_unverified; }
    // The arena came from the map's prepared arena record.
    bool using_per_map_scene() const { return _using_per_map_scene; }
    // Times the match screen was loaded anew.
    int screen_reloads() const { return _screen_reloads; }
    void note_reload() { ++_screen_reloads; }
    // Loads the match screen anew: the site's fresh match when the root bound
    // one, else the tree's own reload.
    void reload_screen();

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
    int _step = 0;
    bool _started = false;
    bool _failed = false;
    bool _left = false;
    int64_t _initial_land_hash = 0;
    bool _land_unverified = false;
    bool _using_per_map_scene = false;
    int _screen_reloads = 0;
    // The land was built here from the seed (a watcher may then skip the host's picture).
    bool _built_own_map = false;
    // The opening land, encoded only when a reader asks for it.
    LazyPng _initial_terrain_png;
};

}  // namespace qel
