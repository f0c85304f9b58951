/*
 * Steps a recorded match headless until its input log ends, hashing light hashes on the way and
 * the last frame number. The record reaches the match through registry metadata, which is set
 * before the match is built.
 */
#include "ResimLogProbe.h"

#include "app/MatchAssembly.h"
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "match/Game.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

uint64_t probe_resim_log(const std::string& record_path) {
    std::ifstream in(record_path);
    // With exceptions off, a missing or malformed file parses to a discarded value, which is no
    // object, so the probe returns 0.
    const nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
    if (!record.is_object() || !record.contains("log")) return 0;
    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::INPUT_REPLAY, record);
    // An input record re-played without a window, as the root assembles it.
    AssembledMatch assembled = MatchAssembly::build(MatchKind::INPUT_REPLAY);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) { p.registry = &reg; });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started() || g->startup_failed(); }, 400);
    DetHasher h;
    h.begin_list();
    // After a failed start the loop does not run, and just the frame number is hashed.
    for (int i = 0; i < 20000 && g->game_started() && !g->log_replay().ended(); ++i) {
        const int64_t before = g->state().sim_frame;
        driver.run_ticks(1);
        // A driver tick may leave the frame unchanged; comparing with `before` keeps one frame
        // from being hashed twice.
        if (g->state().sim_frame != before && g->state().sim_frame % Game::LIGHT_HASH_EVERY == 0)
            h.add_int(g->_light_hash());
    }
    h.add_int(g->state().sim_frame);
    h.end_list();
    const uint64_t out = static_cast<uint64_t>(h.finish());
    tree.root()->remove_child(g);
    return out;
}

}  // namespace qel
