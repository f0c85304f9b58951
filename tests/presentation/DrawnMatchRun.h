#pragma once
// One scripted match (each seat walks, jumps and skips or lets the clock run
// out), hashed after every tick, played either as the root's headless match
// with nothing drawn or as its window match (its effects and sounds) with
// the match's looks and its lasting pieces attached and a canvas frame built
// after every tick. Two runs that differ only in the drawing must hash the
// same tick by tick and trace the same lines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Combat.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gfx/CanvasFrameBuilder.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/FlameLooks.h"
#include "presentation/LastingPiecesView.h"
#include "presentation/MatchLooks.h"

namespace qel::test {

struct DrawnRun {
    std::vector<int64_t> hashes;
    std::vector<std::string> trace;
};

struct DrawnMatch {
    nlohmann::json settings;
    int ticks = 1500;
    // Before the match enters the tree (seats, loadouts, flags).
    std::function<void(Game&)> prepare;
    // Before each tick: what the run places in the match.
    std::function<void(Game&, Combat&, int tick)> before_tick;
    // After each drawn frame: what the drawing shows.
    std::function<void(const LastingPiecesView&, const MatchLooks&, int tick)> drawn_frame;
    // The flame aura's shader of the drawn run's looks (unset: no aura).
    std::function<ShaderHandle()> flame_aura_shader;
};

inline DrawnRun run_match(const DrawnMatch& plan, bool drawn) {
    TextureRegistry textures;  // outlives the looks
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(
        MatchRules{}, plan.settings, script_arena(),
        [&](Game& g) {
            g.trace().keep_in_memory();
            g.trace().set_exact(true);
            if (plan.prepare) plan.prepare(g);
        },
        assembled(&combat, drawn ? MatchKind::WINDOW : MatchKind::HEADLESS_BOTS));
    MatchScript script;
    change_ports(*rig.game, [&](MatchPorts& p) { p.local_sample = [&](Game& g) { return script.next(g, rig.wall); }; });
    EXPECT_TRUE(rig.start());
    LastingPiecesView* view = nullptr;
    MatchLooks* looks = nullptr;
    if (drawn) {
        LastingPiecesView::load_pictures();
        view = rig.tree.root()->add(std::make_unique<LastingPiecesView>(combat->combat()));
        looks = rig.tree.root()->add(std::make_unique<MatchLooks>(*rig.game, textures));
        looks->shots = [&] { return combat->combat().shots(); };
        looks->visible_world_width = [] { return 1280.0f; };
        auto flame = std::make_shared<FlameLooks>();
        flame->aura_shader = plan.flame_aura_shader;
        looks->flame_world = flame;
        looks->dress_wendrel = [flame](WendrelLook& look, const Player& p) { flame->dress(look, p); };
    }
    DrawnRun run;
    for (int i = 0; i < plan.ticks; ++i) {
        if (plan.before_tick) plan.before_tick(*rig.game, combat->combat(), i);
        rig.tick();
        run.hashes.push_back(rig.game->full_state_hash());
        if (!drawn) continue;
        looks->sync();
        (void)CanvasFrameBuilder::build(rig.tree, {1280, 720});
        if (plan.drawn_frame) plan.drawn_frame(*view, *looks, i);
    }
    if (view) (void)rig.tree.root()->remove_child(view);
    if (looks) (void)rig.tree.root()->remove_child(looks);
    run.trace = rig.game->trace().lines();
    return run;
}

}  // namespace qel::test
