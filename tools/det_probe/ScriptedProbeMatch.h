#pragma once
// A two-seat headless match the probes script turn by turn: each new MOVE
// turn the probe's callback casts between ticks, as a peer's command would,
// or asks for a skip; the full state hash is added every 15 ticks.

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "ProbeArena.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

class ScriptedProbeMatch {
public:
    // Returns true when it cast, false to skip the turn.
    using TurnScript = std::function<bool(Game&, MatchCombat&)>;

    ScriptedProbeMatch(const nlohmann::json& settings, int64_t arena_seed) {
        _reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
        // A match of computer seats without a window, as the root assembles it.
        AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
        std::unique_ptr<Game> owned = std::move(assembled.game);
        services = assembled.combat;
        game = owned.get();
        change_ports(*game, [&](MatchPorts& p) {
            p.registry = &_reg;
            p.arena_picture = rolling_probe_arena(1280, 560, arena_seed, 100, Color8{96, 120, 70, 255});
        });
        game->hold().set_freeze_enabled(false);
        change_ports(*game, [&](MatchPorts& p) {
            p.wall_seconds = [this]() { return _wall; };
            p.local_sample = [this](Game&) {
                nlohmann::json cmds = nlohmann::json::array();
                if (_skip) cmds.push_back(nlohmann::json::array({"skip", nlohmann::json::array()}));
                _skip = false;
                return nlohmann::json::array({0, 0, 0, 640, 200, cmds});
            };
        });
        _tree.root()->add(std::move(owned));
        _driver = std::make_unique<HeadlessDriver>(_tree);
        _driver->run_until([this]() { return game->game_started || game->startup_failed; }, 300);
    }
    ~ScriptedProbeMatch() { _tree.root()->remove_child(game); }
    ScriptedProbeMatch(const ScriptedProbeMatch&) = delete;
    ScriptedProbeMatch& operator=(const ScriptedProbeMatch&) = delete;

    void run(DetHasher& h, int ticks, const TurnScript& on_turn) {
        int acted_turn = -1;
        for (int i = 0; i < ticks && !game->game_over; ++i) {
            _wall += 1.0 / 60.0;
            _driver->run_ticks(1);
            if (game->turn_phase() == TurnPhase::MOVE && game->turns().number() != acted_turn) {
                acted_turn = game->turns().number();
                if (!on_turn(*game, *services)) _skip = true;
            }
            if (i % 15 == 0) h.add_int(game->full_state_hash());
        }
    }

    Game* game = nullptr;
    std::shared_ptr<MatchCombat> services;

private:
    SceneTree _tree;
    MapRegistry _reg;
    std::unique_ptr<HeadlessDriver> _driver;
    double _wall = 0.0;
    bool _skip = false;
};

}  // namespace qel
