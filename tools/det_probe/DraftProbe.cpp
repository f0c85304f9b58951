/*
 * Builds two headless matches of computer seats, lets each draft and then play on, and hashes
 * whether the draft ended, the ids in the books, the full state hash and the frame count. The
 * content, the loadout catalog, the behaviours and the forms are static, so probe_drafts sets them
 * up once before either match is built.
 */
#include "DraftProbe.h"

#include "app/MatchAssembly.h"
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "ProbeArena.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

void probe_one(const nlohmann::json& settings, DetHasher& h) {
    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    double wall = 0.0;
    // Computer seats without a window, as the root assembles them.
    AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    // The plain pointer stays usable after the tree's root takes ownership below, until the game
    // is removed at the end.
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) {
        p.registry = &reg;
        p.arena_picture = rolling_probe_arena(1280, 640, 430, 90, Color8{100, 130, 70, 255});
        // Time is a local counter moved by 1/60 before each tick, so the machine's speed cannot
        // reach the result.
        p.wall_seconds = [&]() { return wall; };
        p.local_sample = [](Game&) { return nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()}); };
    });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started(); }, 200);
    // Gives the draft at most 3600 ticks, one minute of that clock. A draft that runs out of time
    // is recorded as 0 and the probe goes on.
    for (int i = 0; i < 60 * 60 && g->draft().node() && !g->draft().node()->is_done(); ++i) {
        wall += 1.0 / 60.0;
        driver.run_ticks(1);
    }
    h.begin_list();
    h.add_int(g->draft().node() && g->draft().node()->is_done() ? 1 : 0).add_int(g->state().sim_frame);
    for (const auto& ids : g->books().loadout_ids()) {
        h.begin_list();
        for (int64_t id : ids) h.add_int(id);
        h.end_list();
    }
    for (int i = 0; i < 600; ++i) {
        wall += 1.0 / 60.0;
        driver.run_ticks(1);
    }
    h.add_int(g->full_state_hash()).add_int(g->state().sim_frame);
    h.end_list();
    // The tree was declared first and so is destroyed last, after the registry and clock that the
    // ports refer to; the game therefore leaves it while both still exist.
    tree.root()->remove_child(g);
}

}  // namespace

uint64_t probe_drafts(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    DetHasher h;
    h.begin_list();
    probe_one(nlohmann::json{{"players", 2}, {"draft", "clash"}, {"bots", {0, 1}}, {"seed", 4242}}, h);
    probe_one(nlohmann::json{{"players", 3}, {"draft", "arena"}, {"bots", {0, 1, 2}}, {"seed", 977}}, h);
    h.end_list();
    BehaviorRegistry::clear();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
