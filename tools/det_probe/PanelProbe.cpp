/*
 * Plays a headless match for 1200 ticks and folds its spell charges, trace and final state into
 * one 64-bit value. Two closures in the match ports drive it: one pins the clock at zero, the
 * other answers requests for local input from the turn number and a count of ticks within the
 * turn. Those counters are locals held by reference, so the match has to leave the tree before the
 * function returns. Spell content and the loadout catalog are shared beyond the call, so they are
 * set before the match is built and reset at the end.
 */
#include "PanelProbe.h"

#include "app/MatchAssembly.h"
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SimInput.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

std::shared_ptr<Image> panel_arena() {
    const int w = 1280, h = 480;
    auto img = std::make_shared<Image>(w, h);
    // Bands 80 px wide step the ground top through 340, 346 and 352: x = 200 lies in band 2, so
    // its top is 340 + 12 = 352.
    for (int x = 0; x < w; ++x)
        for (int y = 340 + (x / 80) % 3 * 6; y < h; ++y) img->set_pixel(x, y, Color8{100, 130, 70, 255});
    return img;
}

nlohmann::json sample(const char* command = nullptr, nlohmann::json args = nlohmann::json::array()) {
    nlohmann::json cmds = nlohmann::json::array();
    // json::array keeps the pair an array; nlohmann may read nested braces that start with a
    // string as an object.
    if (command) cmds.push_back(nlohmann::json::array({command, std::move(args)}));
    return nlohmann::json::array({0, 0, 0, 640, 200, cmds});
}

}  // namespace

uint64_t probe_panels(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    // Every starter spell limited to two uses, so casts spend charges.
    for (int id = 0; id < 12; ++id)
        if (SpellPtr s = Loadout::by_id(id)) s->charges = 2;
    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 2}, {"sim_seed", 4242}, {"turn_time", 0}});
    int turn = -1, ticks = 0;
    AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    // g stays in use after `owned` is moved into the tree, which holds the match from then on.
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) {
        p.registry = &reg;
        p.arena_picture = panel_arena();
    });
    g->hold().set_freeze_enabled(false);
    g->trace().keep_in_memory();
    g->trace().set_exact(true);
    change_ports(*g, [&](MatchPorts& p) {
        p.wall_seconds = []() { return 0.0; };
        p.local_sample = [&](Game& game) {
            if (game.turns().number() != turn) {
                turn = game.turns().number();
                ticks = 0;
            }
            // Ticks outside MOVE and AIM are not counted, so the steps below are placed by ticks
            // in which the unit can act.
            if (game.turn_phase() != TurnPhase::MOVE && game.turn_phase() != TurnPhase::AIM) return sample();
            ++ticks;
            if (ticks == 10) {
                // The first slot with uses left (the bots' rule), from the turn's own place.
                int slot = -1;
                if (const SpellbookPanel* bar = game.spell_panel) {
                    const int n = static_cast<int>(bar->spells.size());
                    // The search wraps round the bar: with 12 spells, turn 14 starts at slot 2. An
                    // empty bar skips the loop, so the modulo never sees zero, and slot stays -1,
                    // which becomes a skip.
                    for (int k = 0; k < n && slot < 0; ++k) {
                        const int i = (turn + k) % n;
                        if (bar->charges_remaining[static_cast<size_t>(i)] != 0) slot = i;
                    }
                }
                if (slot < 0) return sample("skip");
                return sample("spell", nlohmann::json::array({slot}));
            }
            if (ticks == 20 && game.click_mode() != Game::NO_MODE) {
                // A placement: a click at the unit's feet.
                const Player* p = game.player(game.current_player_index());
                const int x = p ? static_cast<int>(p->position.x) : 640, y = p ? static_cast<int>(p->position.y) : 300;
                const int64_t fire = SimInput::FIRE;
                return nlohmann::json::array({fire, fire, 0, x, y, nlohmann::json::array()});
            }
            // FIRE moves from the first two places to the third one tick later, provided click
            // mode has ended. This also follows a plain cast at tick 20.
            if (ticks == 21 && game.click_mode() == Game::NO_MODE)
                return nlohmann::json::array({0, 0, SimInput::FIRE, 640, 200, nlohmann::json::array()});
            if (ticks == 20) {
                // Spreads casts by turn: turn 8 gives 776 % 700 = 76, so target 376, with 48 as
                // the last argument.
                const int target = 300 + (turn * 97) % 700;
                return sample("cast", nlohmann::json::array({target, 250, 40 + turn % 50}));
            }
            if (ticks == 30) return sample("skip");
            return sample();
        };
    });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started; }, 200);
    DetHasher h;
    h.begin_list();
    for (int i = 0; i < 1200; ++i) {
        driver.run_ticks(1);
        // Passes at i = 29, 59 and so on up to 1199, which makes 40 samples.
        if (i % 30 != 29) continue;
        h.begin_list();
        for (const SpellbookPanel* panel : g->spellbook_panels) {
            h.begin_list();
            for (int c : panel->charges_remaining) h.add_int(c);
            h.end_list();
        }
        h.end_list();
    }
    for (const std::string& line : g->trace().lines()) h.add_bytes(line);
    h.add_int(g->full_state_hash()).add_int(g->turns().number());
    h.end_list();
    const uint64_t out = static_cast<uint64_t>(h.finish());
    // The tree is declared first and so destroyed last; the match is detached while the registry
    // and captured counters still exist.
    tree.root()->remove_child(g);
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    Loadout::reset_catalog();
    return out;
}

}  // namespace qel
