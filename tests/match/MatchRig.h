#pragma once
// A headless match on a scene tree: the settings on a registry of its own,
// a prepared arena picture, a scripted seat sample and a wall clock the test
// drives. One frame of the headless driver is one tick.

#include <deque>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/image/Image.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel::test {

inline std::shared_ptr<Image> flat_land(int w, int h, int ground) {
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = ground; y < h; ++y) img->set_pixel(x, y, Color8{90, 140, 60, 255});
    return img;
}

inline nlohmann::json idle_sample() { return nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()}); }

inline nlohmann::json with_command(const std::string& name, nlohmann::json args = nlohmann::json::array()) {
    nlohmann::json s = idle_sample();
    s[5].push_back(nlohmann::json::array({name, std::move(args)}));
    return s;
}

// The root's match of a kind, headless by default (the standard rules,
// their hooks and the real combat side), for a rig's `make`: a fixture that plays the match as the
// shipped program does. `combat` receives the match's combat side; `needs`
// are what the test's site brings (a standing sound clock, …).
inline std::function<std::unique_ptr<Game>()> assembled(std::shared_ptr<MatchCombat>* combat = nullptr,
                                                        MatchKind kind = MatchKind::HEADLESS_BOTS,
                                                        MatchNeeds needs = {}) {
    return [combat, kind, needs] {
        AssembledMatch m = MatchAssembly::build(kind, needs);
        if (combat) *combat = m.combat;
        return std::move(m.game);
    };
}

struct MatchRig {
    SceneTree tree;
    MapRegistry reg;
    HeadlessDriver driver{tree};
    Game* game = nullptr;
    double wall = 0.0;
    // Samples the seat plays, in order; idle ones once the script ends.
    std::deque<nlohmann::json> script;

    // `make` builds the controller (a test's subclass); a plain one when
    // empty, playing by `rules`. The match layer's own tests hand no rules
    // (the libraries that own them sit above it); a test above them hands
    // the standard set.
    explicit MatchRig(nlohmann::json settings, std::shared_ptr<Image> arena = flat_land(960, 480, 400),
                      const std::function<void(Game&)>& configure = {},
                      const std::function<std::unique_ptr<Game>()>& make = {})
        : MatchRig(MatchRules{}, std::move(settings), std::move(arena), configure, make) {}
    MatchRig(MatchRules rules, nlohmann::json settings, std::shared_ptr<Image> arena = flat_land(960, 480, 400),
             const std::function<void(Game&)>& configure = {},
             const std::function<std::unique_ptr<Game>()>& make = {}) {
        reg.set_meta(MapRegistry::GAME_SETTINGS, std::move(settings));
        std::unique_ptr<Game> g = make ? make() : std::make_unique<Game>(std::move(rules));
        // A bare controller on purpose: the match layer's tests play the
        // controller's own rules alone (no combat side, no computer seats). A
        // match `make` took from MatchAssembly::build keeps the root's ports.
        if (!g->ports().services) MatchAssembly::bind_controller_only(*g);
        MatchPorts ports = g->ports();
        ports.registry = &reg;
        ports.arena_picture = std::move(arena);
        ports.wall_seconds = [this]() { return wall; };
        ports.local_sample = [this](Game&) {
            if (script.empty()) return idle_sample();
            nlohmann::json s = script.front();
            script.pop_front();
            return s;
        };
        g->bind(std::move(ports));
        g->hold().set_freeze_enabled(false);
        if (configure) configure(*g);
        game = g.get();
        _pending = std::move(g);
    }
    ~MatchRig() {
        if (!_pending && game) tree.root()->remove_child(game);
    }

    // Enters the tree (start-up begins) and runs frames until the first turn opens.
    void enter() {
        if (_pending) tree.root()->add(std::move(_pending));
    }
    bool start(int limit = 200) {
        enter();
        return driver.run_until([this]() { return game->game_started || game->startup_failed; }, limit) &&
               game->game_started;
    }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            wall += 1.0 / 60.0;
            driver.run_ticks(1);
        }
    }
    // Ticks until the phase is reached; the ticks run, or -1.
    std::unique_ptr<Game> _pending;

    int until(TurnPhase phase, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (game->turn_phase() == phase) return i;
        }
        return -1;
    }
};

}  // namespace qel::test
