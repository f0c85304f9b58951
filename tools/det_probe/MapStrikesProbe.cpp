/*
 * Fires map strikes inside a real headless match, once for each of four maps at turns 4 and 6, and
 * hashes what they launch and what follows. Each map gets its own scene tree, registry and game.
 * The strikes come from a separate MapEvents object configured with the map's name, while the
 * match itself is set to another map and uses a drawn arena. Behaviours and content are global, so
 * they are registered before the loop and cleared after it.
 */
#include "MapStrikesProbe.h"

#include "app/MatchAssembly.h"
#include <bit>
#include <memory>

#include <nlohmann/json.hpp>

#include "combat/Projectile.h"
#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "match/MatchCombat.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "forms/FormsInstall.h"
#include "spells/SpellBehaviours.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

std::shared_ptr<Image> strike_arena() {
    const int w = 1280, h = 560;
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x) {
        // The surface steps through 420, 432 and 444 in strips 80 pixels wide: x = 170 is in strip
        // 2, so its top row is 444.
        const int top = 420 + ((x / 80) % 3) * 12;
        for (int y = top; y < h; ++y) img->set_pixel(x, y, Color8{95, 120, 70, 255});
    }
    return img;
}

nlohmann::json idle() { return nlohmann::json::array({0, 0, 0, 0, 0, nlohmann::json::array()}); }

}  // namespace

uint64_t probe_map_strikes(const char* content_dir) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(content_dir));
    Loadout::reset_catalog();
    // The strikes fly with their behaviours, as in every match of the game.
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    DetHasher h;
    h.begin_list();
    for (const char* map : {"Zovud Odova", "Graveyard", "Sky Castles", "Verad Izize"}) {
        SceneTree tree;
        MapRegistry reg;
        reg.set_meta(MapRegistry::GAME_SETTINGS,
                     nlohmann::json{{"players", 2}, {"sim_seed", 5151}, {"turn_time", 0}, {"map", "Grassy Hills"}});
        // The ports hold a reference to this clock and a pointer to the registry, so both must
        // live until the game leaves the tree.
        double wall = 0.0;
        AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
        std::unique_ptr<Game> owned = std::move(assembled.game);
        // Ownership moves into the tree below; this plain pointer stays usable until remove_child.
        Game* g = owned.get();
        change_ports(*g, [&](MatchPorts& p) {
            p.registry = &reg;
            p.arena_picture = strike_arena();
        });
        g->hold().set_freeze_enabled(false);
        change_ports(*g, [&](MatchPorts& p) {
            p.wall_seconds = [&]() { return wall; };
            p.local_sample = [](Game&) { return idle(); };
        });
        std::shared_ptr<MatchCombat> services = assembled.combat;
        tree.root()->add(std::move(owned));
        HeadlessDriver driver(tree);
        // Stops as soon as the game has started, with 200 as the limit.
        driver.run_until([&]() { return g->game_started; }, 200);
        Combat& c = services->combat();
        MapEvents e;
        e.configure(nlohmann::json{{"arma_from", 0}}, map);
        for (int turn : {4, 6}) {
            // The turn number is set by hand before firing instead of playing up to it. Both turns
            // are even, so fire receives 0 each time.
            g->turns().set_number(turn);
            // Marks where new shots begin: with 2 entries before the call and 5 after it, only
            // indices 2 to 4 are hashed.
            const size_t before = c.active_projectiles.size();
            h.add_int(e.fire(*g, c, turn % 2) ? 1 : 0);
            for (size_t i = before; i < c.active_projectiles.size(); ++i) {
                const Projectile* p = c.active_projectiles[i].get();
                if (!p) continue;
                h.add_int(std::bit_cast<int64_t>(p->position.x)).add_int(std::bit_cast<int64_t>(p->position.y));
                h.add_int(std::bit_cast<int64_t>(p->vel_x)).add_int(std::bit_cast<int64_t>(p->vel_y));
            }
            h.add_int(static_cast<int64_t>(c.storms.active_storms.size()));
            // Follows the strike for 240 ticks, four seconds of wall time, moving the clock before
            // each tick.
            for (int i = 0; i < 240; ++i) {
                wall += 1.0 / 60.0;
                driver.run_ticks(1);
            }
            h.add_int(g->full_state_hash());
        }
        tree.root()->remove_child(g);
    }
    h.end_list();
    BehaviorRegistry::clear();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    return static_cast<uint64_t>(h.finish());
}

}  // namespace qel
