/*
 * Plays a two-bot match without a display and folds its inputs, trace and final state into one
 * 64-bit number. Content and catalog are set before the match is built, and the ports are filled
 * before the game joins the tree. The match advances one tick at a time under a clock that the
 * loop itself moves.
 */
#include "BotProbe.h"

#include "app/MatchAssembly.h"
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "ProbeArena.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

uint64_t probe_bots(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 2},
                                                            {"sim_seed", 4242},
                                                            {"turn_time", 0},
                                                            {"bots", {0, 1}},
                                                            {"bot_levels", {1, 2}},
                                                            {"bot_difficulties", {1, 2}},
                                                            {"round_limit", 4}});
    double wall = 0.0;
    AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    // The plain pointer is taken before ownership moves into the tree, and serves as the handle
    // from then on.
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) {
        p.registry = &reg;
        p.arena_picture = rolling_probe_arena(1280, 560, 77, 60, Color8{100, 130, 70, 255});
    });
    g->hold().set_freeze_enabled(false);
    g->trace().keep_in_memory();
    g->trace().set_exact(true);
    // The clock reads a local variable, so the machine's speed does not enter the result through
    // it.
    change_ports(*g, [&](MatchPorts& p) { p.wall_seconds = [&]() { return wall; }; });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started; }, 200);
    // At most 4000 ticks, about 67 seconds of play; a match still running then is hashed as it
    // stands.
    for (int i = 0; i < 4000 && !g->game_over; ++i) {
        wall += 1.0 / 60.0;
        driver.run_ticks(1);
    }
    DetHasher h;
    h.begin_list();
    for (const nlohmann::json& s : g->input_log) h.add_bytes(s.dump());
    for (const std::string& line : g->trace().lines()) h.add_bytes(line);
    h.add_int(g->full_state_hash()).add_int(g->turns().number()).add_int(g->_sim_frame);
    h.end_list();
    const uint64_t out = static_cast<uint64_t>(h.finish());
    // The ports refer to reg and wall, which are destroyed before tree, so the game leaves the
    // tree while both still exist.
    tree.root()->remove_child(g);
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return out;
}

}  // namespace qel
