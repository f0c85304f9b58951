/*
 * Runs a scripted match in which the sampler port plays both seats, and hashes the outcome. First
 * the behaviours are registered and three catalog records are rewritten, then the match is built,
 * so that the seats' bars can offer the changed spells. On each turn the sampler selects a spell,
 * casts it towards the other seat and then skips, counting ticks to time the steps. The loop ends
 * at a verdict or at the tick limit.
 */
#include "CastingProbe.h"

#include "app/MatchAssembly.h"
#include <array>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/Game.h"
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

// Fills the ground in steps 96 columns wide: the surface lies at y = 330, 338, 346 and 354, then
// returns to 330 at x = 384.
std::shared_ptr<Image> casting_arena() {
    const int w = 1280, h = 480;
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 330 + (x / 96) % 4 * 8; y < h; ++y) img->set_pixel(x, y, Color8{100, 130, 70, 255});
    return img;
}

// Builds one tick's input, with the command list as its last element. Without a command the list
// is empty and args is ignored.
nlohmann::json sample(const char* command = nullptr, nlohmann::json args = nlohmann::json::array()) {
    nlohmann::json cmds = nlohmann::json::array();
    if (command) cmds.push_back(nlohmann::json::array({command, std::move(args)}));
    return nlohmann::json::array({0, 0, 0, 640, 200, cmds});
}

// A starter record's place in the catalog becomes a copy of another record
// with its own id, so the seats' bars offer it.
void recast(int id, const SpellPtr& from) {
    // Writes into the existing record instead of replacing the pointer, so holders of that pointer
    // see the new spell. If either record is missing, nothing changes.
    const SpellPtr slot = Loadout::by_id(id);
    if (!slot || !from) return;
    *slot = *from;
    // The copy has just overwritten the id, so it is put back; lookups by the old number must
    // still match.
    slot->spell_id = id;
    slot->cooldown_turns = 0;
    slot->charges = -1;
}

}  // namespace

uint64_t probe_casting(const std::string& content_root) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(content_root)));
    Loadout::reset_catalog();
    BehaviorRegistry::clear();
    SpellBehaviours::register_all();
    FormsInstall::install();
    const SpellPtr bomb = Loadout::by_id(1);
    // The fan, the sequence and the volley take the places of three starters.
    recast(7, bomb);
    if (SpellPtr fan = Loadout::by_id(7)) {
        fan->projectile_count = 3;
        fan->spread_angle = 10.0;
    }
    recast(3, bomb);
    if (SpellPtr seq = Loadout::by_id(3)) {
        seq->projectile_count = 5;
        seq->sequential_fire_delay = 10;
        seq->sequential_stops_when_caster_hurt = true;
    }
    recast(8, SpellLoader::fetch("Spells/Book of Frost/Spells/hailstorm"));
    constexpr std::array<int, 4> ORDER = {1, 7, 3, 8};

    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 2}, {"sim_seed", 2718}, {"turn_time", 0}});
    int turn = -1, ticks = 0;
    AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) {
        p.registry = &reg;
        p.arena_picture = casting_arena();
    });
    g->hold().set_freeze_enabled(false);
    g->trace().keep_in_memory();
    g->trace().set_exact(true);
    change_ports(*g, [&](MatchPorts& p) {
        p.wall_seconds = []() { return 0.0; };
        p.local_sample = [&](Game& game) {
            // A new turn number restarts the count, so the script's ticks are relative to the
            // turn.
            if (game.turns().number() != turn) {
                turn = game.turns().number();
                ticks = 0;
            }
            // Ticks outside these two phases are not counted, so the script waits while shots are
            // in flight.
            if (game.turn_phase() != TurnPhase::MOVE && game.turn_phase() != TurnPhase::AIM) return sample();
            ++ticks;
            const int seat = game.current_player_index();
            if (ticks == 10) {
                // Halving the turn number gives two turns in a row the same spell: turns 0 and 1
                // use id 1, turns 2 and 3 use id 7, and turn 8 starts over.
                const SpellPtr want = Loadout::by_id(ORDER[static_cast<size_t>((turn / 2) % 4)]);
                const SpellbookPanel* bar = game.state().spell_panel;
                // The bar is searched by the record's address, which works because recast keeps
                // the catalog's object in place. With no bar or no match, the turn is skipped.
                const int slot = bar ? bar->slot_of(want.get()) : -1;
                if (slot < 0) return sample("skip");
                return sample("spell", nlohmann::json::array({slot}));
            }
            if (ticks == 20) {
                const Player* other = game.player(1 - seat);
                const int x = other ? static_cast<int>(other->position.x) : 640;
                const int y = other ? static_cast<int>(other->position.y) - 120 : 200;
                // Aims 120 above the opponent. The third number varies with the turn between 30
                // and 99: turn 5 gives 30 + 85 % 70 = 45.
                return sample("cast", nlohmann::json::array({x, y, 30 + (turn * 17) % 70}));
            }
            if (ticks == 30) return sample("skip");
            return sample();
        };
    });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started(); }, 200);
    // Short lives, so the match reaches its verdict inside the probe.
    for (int s = 0; s < g->seat_count(); ++s)
        if (Player* p = g->player(s)) p->hp = 90;
    int ran = 0;
    // The tick count is kept because it goes into the hash: two runs with the same verdict at
    // different ticks give different results.
    for (; ran < 12000 && !g->state().game_over; ++ran) driver.run_ticks(1);
    DetHasher h;
    h.begin_list();
    for (const std::string& line : g->trace().lines()) h.add_bytes(line);
    h.add_int(g->full_state_hash()).add_int(g->turns().number()).add_int(ran);
    h.add_int(g->state().game_over ? 1 : 0).add_int(g->state().game_winner).add_int(g->sequential_fire().shots_fired());
    h.end_list();
    const uint64_t out = static_cast<uint64_t>(h.finish());
    // The game's sampler and clock ports and its registry pointer rely on locals that are
    // destroyed before tree, so it is taken out first.
    tree.root()->remove_child(g);
    BehaviorRegistry::clear();
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
    Loadout::reset_catalog();
    return out;
}

}  // namespace qel
