/*
 * Plays a scripted three-seat match without a window for 600 ticks and hashes its trace, its full
 * state and its turn number. The game pulls its input from the local_sample port, which picks an
 * action from the turn number and the ticks spent moving. Time comes from a variable the probe
 * advances itself, so no real clock can alter the result.
 */
#include "MatchProbe.h"

#include "app/MatchAssembly.h"
#include <memory>

#include <nlohmann/json.hpp>

#include "core/SimInput.h"
#include "match/Game.h"
#include "platform/det/DetHasher.h"
#include "platform/image/Image.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

std::shared_ptr<Image> probe_arena() {
    const int w = 1280, h = 480;
    auto img = std::make_shared<Image>(w, h);
    for (int x = 0; x < w; ++x) {
        // The ground steps every 64 pixels, with a block 40 pixels higher between 601 and 699: x =
        // 650 gives 330 + 20 - 40 = 310.
        const int top = 330 + ((x / 64) % 4) * 10 - (x > 600 && x < 700 ? 40 : 0);
        for (int y = top; y < h; ++y) img->set_pixel(x, y, Color8{100, 130, 70, 255});
    }
    return img;
}

// A command is wrapped as its name with an empty argument list; null leaves the command list
// empty.
nlohmann::json sample(int64_t held, int64_t pressed, int x, const char* command = nullptr) {
    nlohmann::json cmds = nlohmann::json::array();
    if (command) cmds.push_back(nlohmann::json::array({command, nlohmann::json::array()}));
    return nlohmann::json::array({held, pressed, 0, x, 150, cmds});
}

}  // namespace

uint64_t probe_match() {
    SceneTree tree;
    MapRegistry reg;
    reg.set_meta(MapRegistry::GAME_SETTINGS, nlohmann::json{{"players", 3}, {"sim_seed", 31337}, {"turn_time", 3.0}});
    double wall = 0.0;
    int turn = -1, ticks = 0;
    // Seats one machine plays without a window, as the root assembles them.
    AssembledMatch assembled = MatchAssembly::build(MatchKind::HEADLESS_BOTS);
    std::unique_ptr<Game> owned = std::move(assembled.game);
    Game* g = owned.get();
    change_ports(*g, [&](MatchPorts& p) {
        p.registry = &reg;
        p.arena_picture = probe_arena();
    });
    g->hold().set_freeze_enabled(false);
    g->trace().keep_in_memory();
    // Has to be switched on before the match runs, since the trace lines are hashed below.
    g->trace().set_exact(true);
    change_ports(*g, [&](MatchPorts& p) {
        p.wall_seconds = [&]() { return wall; };
        p.local_sample = [&](Game& game) {
            // A new turn number restarts the tick count, so each turn plays its script from the
            // beginning.
            if (game.turns().number() != turn) {
                turn = game.turns().number();
                ticks = 0;
            }
            // Only ticks in the MOVE phase are counted, so the script's times do not slip while
            // the game is in another phase.
            if (game.turn_phase() != TurnPhase::MOVE) return sample(0, 0, 0);
            ++ticks;
            const int kind = turn % 4;
            int64_t held = 0, pressed = 0;
            if (ticks < 40) held = SimInput::_bit(kind % 2 == 0 ? "move_right" : "move_left");
            // Assigns the combined mask, so the walking bit held at tick 20 is reported as pressed
            // along with the jump.
            if (ticks == 20 && kind != 3) pressed = held |= SimInput::_bit("high_jump");
            if (ticks == 45 && kind == 2) pressed = held |= SimInput::_bit("long_jump");
            if (ticks == 90) {
                // Jumps the clock 10 seconds past a 3-second turn, so turns 1, 5 and so on run out
                // of time; the other turns send a skip.
                if (kind == 1) wall += 10.0;
                else return sample(0, 0, 0, "skip");
            }
            return sample(held, pressed, 200 + turn * 7);
        };
    });
    tree.root()->add(std::move(owned));
    HeadlessDriver driver(tree);
    driver.run_until([&]() { return g->game_started; }, 200);
    for (int i = 0; i < 600; ++i) {
        wall += 1.0 / 60.0;
        driver.run_ticks(1);
    }
    DetHasher h;
    h.begin_list();
    for (const std::string& line : g->trace().lines()) h.add_bytes(line);
    h.add_int(g->full_state_hash()).add_int(g->turns().number());
    h.end_list();
    const uint64_t out = static_cast<uint64_t>(h.finish());
    // Comes after the state is hashed, and while the registry and clock used by the ports still
    // exist.
    tree.root()->remove_child(g);
    return out;
}

}  // namespace qel
