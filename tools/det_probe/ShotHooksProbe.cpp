#include "ShotHooksProbe.h"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "ProbeArena.h"
#include "combat/Silhouette.h"
#include "core/DetMath.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "spells/SpellBehaviours.h"
#include "units/Player.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

const char* const CASTS[] = {"Spells/Book of Stone/Spells/fissure", "Spells/Book of Cogs/Spells/clockwork_bomb"};

void run_match(DetHasher& h, int64_t seed, int ticks) {
    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::GAME_SETTINGS,
                 nlohmann::json{{"players", 2}, {"sim_seed", seed}, {"turn_time", 0}, {"spell_rounds", false}});
    auto owned = std::make_unique<Game>();
    Game* g = owned.get();
    g->registry = &reg;
    g->arena_picture = rolling_probe_arena(1280, 560, seed, 100, Color8{96, 120, 70, 255});
    g->freeze_enabled = false;
    double wall = 0.0;
    g->wall_seconds = [&wall]() { return wall; };
    bool skip = false;
    g->local_sample = [&skip](Game&) {
        nlohmann::json cmds = nlohmann::json::array();
        if (skip) cmds.push_back(nlohmann::json::array({"skip", nlohmann::json::array()}));
        skip = false;
        return nlohmann::json::array({0, 0, 0, 640, 200, cmds});
    };
    auto services = std::make_shared<MatchCombat>(*g);
    services->server_mode = true;
    g->services = services;
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started || g->startup_failed; }, 300);
    int acted_turn = -1;
    for (int i = 0; i < ticks && !g->game_over; ++i) {
        wall += 1.0 / 60.0;
        driver.run_ticks(1);
        if (g->turn_phase() == TurnPhase::MOVE && g->turn_number != acted_turn) {
            acted_turn = g->turn_number;
            const int seat = g->current_player_index();
            const Player* me = g->player(seat);
            const Player* other = g->player(1 - seat);
            // Each seat casts on its first two turns, then lets the casts work.
            const SpellPtr spell = g->turn_number < 4 ? SpellLoader::fetch(CASTS[(g->turn_number / 2) % 2]) : nullptr;
            if (spell && me && other) {
                g->current_spell_v = spell;
                const double sx = other->position.x > me->position.x ? 1.0 : -1.0;
                services->_spawn_projectile(*g, me->position, DetMath::norm(DetMath::make(sx, -1.0)), 400.0, seat);
            } else {
                skip = true;
            }
        }
        if (i % 15 == 0) h.add_int(g->full_state_hash());
    }
    h.add_int(g->full_state_hash()).add_int(g->turn_number);
    h.add_int(static_cast<int64_t>(services->combat().shots().size()));
    tree.root()->remove_child(g);
}

}  // namespace

uint64_t probe_shot_hooks(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    Silhouette::clear_caches();
    SpellBehaviours::register_all();
    DetHasher h;
    h.begin_list();
    run_match(h, 7301, 3000);
    run_match(h, 7302, 3000);
    h.end_list();
    Silhouette::clear_caches();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    Loadout::reset_catalog();
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
