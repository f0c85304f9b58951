/*
 * Builds a headless match from a lesson's own settings and loadout, steps it with scripted input
 * and hashes the outcome. Spell content and the behaviour, form and practice registrations are put
 * in place before the match is built. The run loop advances a local clock and the input closure
 * keeps local counters, both read through references, so the match is detached before those locals
 * go. The hash joins the input log, trace, final state, lesson counters and per-turn hashes.
 */
#include "PracticeProbe.h"

#include "app/MatchAssembly.h"
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "ProbeArena.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SimInput.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "practice/PracticeInstall.h"
#include "practice/Tutorial.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

nlohmann::json sample(int64_t held, int mx, int my, const char* command = nullptr) {
    nlohmann::json cmds = nlohmann::json::array();
    if (command) cmds.push_back(nlohmann::json::array({command, nlohmann::json::array()}));
    return nlohmann::json::array({held, 0, 0, mx, my, cmds});
}

}  // namespace

uint64_t probe_practice(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    SpellBehaviours::register_all();
    FormsInstall::install();
    PracticeInstall::install();
    // Progress never reaches the user's folder from the probe.
    Tutorial::progress_dir = std::filesystem::temp_directory_path() / "qel-det-probe-practice";
    SceneTree tree;
    MapRegistry reg;
    // Settings and loadout must name the same lesson, here 6 in both calls.
    reg.set_meta(MapRegistry::GAME_SETTINGS, Tutorial::settings_for(6));
    reg.set_meta(Game::PLAYER_LOADOUT, Tutorial::loadout_paths(6));
    double wall = 0.0;
    int64_t tick = 0;
    AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) {
        p.registry = &reg;
        // With this height and margin the ground stays between y = 320 and y = 840.
        p.arena_picture = rolling_probe_arena(1920, 960, 606, 120, Color8{100, 130, 70, 255});
    });
    g->trace().keep_in_memory();
    g->trace().set_exact(true);
    change_ports(*g, [&](MatchPorts& p) { p.wall_seconds = [&]() { return wall; }; });
    // The fixed log: a page turn every 40 ticks, walks, and a skip of every
    // turn of the player after 150 ticks in it.
    int64_t turn_ticks = 0;
    int last_turn = -1;
    change_ports(*g, [&](MatchPorts& p) {
        p.local_sample = [&](Game& game) {
            // `tick` counts each request for input, in other seats' turns too, while turn_ticks
            // counts just the MOVE ticks of seat 0. A page turn therefore goes out when a multiple
            // of 40 falls inside the player's own MOVE phase, and it takes precedence over the
            // skip and the walk.
            ++tick;
            if (game.turns().number() != last_turn) {
                last_turn = game.turns().number();
                turn_ticks = 0;
            }
            if (game.turn_phase() != TurnPhase::MOVE || game.current_player_index() != 0) return sample(0, 0, 0);
            ++turn_ticks;
            if (tick % 40 == 0) return sample(0, 0, 0, Tutorial::PAGE_COMMAND);
            if (turn_ticks == 150) return sample(0, 0, 0, "skip");
            // Holds move_right for turn ticks 1 to 29, then stands still until the skip.
            const int64_t walk = turn_ticks < 30 ? SimInput::_bit("move_right") : 0;
            return sample(walk, 600, 300);
        };
    });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started; }, 200);
    for (int i = 0; i < 3000 && !g->game_over; ++i) {
        // Clock time comes from the loop, not the host: 1/60 s per tick, and 0.0 throughout
        // startup. The full 3000 ticks make 50 seconds.
        wall += 1.0 / 60.0;
        driver.run_ticks(1);
    }
    DetHasher h;
    h.begin_list();
    for (const nlohmann::json& s : g->input_log) h.add_bytes(s.dump());
    for (const std::string& line : g->trace().lines()) h.add_bytes(line);
    h.add_int(g->full_state_hash()).add_int(g->turns().number()).add_int(g->_sim_frame);
    // If the practice object is not a Tutorial the cast gives null, and the lesson counters are
    // left out of the hash.
    if (auto* t = dynamic_cast<Tutorial*>(g->practice)) {
        h.add_int(t->step).add_int(t->pages_turned).add_int(t->cyclopes_left(*g));
        // The cast drops the fraction, so power counts in whole units here.
        h.add_int(static_cast<int64_t>(t->last_cast_power)).add_int(t->failed ? 1 : 0);
    }
    for (const auto& th : g->turn_hashes) h.add_int(th[0]).add_int(th[2]);
    h.end_list();
    const uint64_t out = static_cast<uint64_t>(h.finish());
    // Must precede the return: the tree, declared first, outlives the registry and the captured
    // locals.
    tree.root()->remove_child(g);
    Tutorial::progress_dir.clear();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return out;
}

}  // namespace qel
