// The game client: a local match in a window, or an input record re-played
// without one.
//
//   qel [--settings <file>] [--players N] [--bots 1,2] [--map <type>] [--seed N]
//       [--turn-time S] [--teams] [--qel-trace <file>] [--qel-trace-exact]
//   qel --headless --input <record> [--qel-trace <file>]
//   qel --host [--port N] [--settings <file>] | --join <host[:port]>   (a match between machines)
//   qel --replay <file.qelreplay>
//   qel --qel-resim <file.qelreplay> [--qel-trace <file>] [--qel-trace-exact]
//
// In a window: Z/X walk, Shift high jump, Enter long jump, 1-0 pick a spell,
// hold the left button to charge and release to cast, right button cancels,
// Q skips the turn, N switches unit, Esc opens the pause menu. The headless
// run prints the result report as JSON and, last,
// "verdict=<seat or draw> ticks=<n> state=<hash>".

#include <cstdio>
#include <string>
#include <vector>

#include "ClientOptions.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "platform/io/UserPaths.h"
#include "MatchScreen.h"
#include "NetMatch.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "world/MapRegistry.h"

using namespace qel;

namespace {

// Ticks a re-played record may run past its end before the run gives up.
constexpr int64_t HEADLESS_TAIL_TICKS = 60 * 60 * 5;

int run_headless(const ClientOptions& o) {
    std::string error;
    auto record = ClientOptions::read_json_file(o.input_path, error);
    if (!record || !record->is_object() || !record->contains("log") || !(*record)["log"].is_array()) {
        std::fprintf(stderr, "qel: %s\n",
                     error.empty() ? (o.input_path + " is not an input record").c_str() : error.c_str());
        return 2;
    }
    MapRegistry& reg = MapRegistry::instance();
    nlohmann::json settings = record->value("settings", nlohmann::json::object());
    reg.set_meta(MapRegistry::GAME_SETTINGS, ClientOptions::clean_settings(settings));
    reg.set_meta(MapRegistry::INPUT_REPLAY, *record);
    SceneTree tree;
    HeadlessDriver driver(tree);
    auto g = std::make_unique<Game>();
    g->services = std::make_shared<MatchCombat>(*g);
    g->trace_path = o.trace_path;
    g->trace_exact = o.trace_exact;
    g->record_input = false;
    Game* game = tree.root()->add(std::move(g));
    const int64_t limit = static_cast<int64_t>((*record)["log"].size()) + HEADLESS_TAIL_TICKS;
    driver.run_until(
        [&]() { return game->startup_failed || (game->game_started && (game->game_over || game->input_replay_done)); },
        limit);
    if (game->startup_failed) {
        std::fprintf(stderr, "qel: the match could not start\n");
        return 1;
    }
    nlohmann::json out = game->result_report();
    out["verdict"] = !game->game_over ? "none" : game->game_winner >= 0 ? std::to_string(game->game_winner) : "draw";
    std::printf("%s\n%s\n", out.dump().c_str(), game->verdict_line().c_str());
    return 0;
}

int run_window(const ClientOptions& o) {
    SceneTree tree;
    GlFrameLoop loop(tree);
    WindowSettings ws;
    ws.title = "Qel";
    ws.hidden = o.hidden;
    if (!loop.open(ws)) {
        std::fprintf(stderr, "qel: no window could be opened\n");
        return 1;
    }
    loop.set_clear_color(Color(0.31f, 0.47f, 0.47f));
    auto* screen = tree.root()->add(std::make_unique<MatchScreen>(o.settings, o.map_type));
    screen->game()->trace_path = o.trace_path;
    screen->game()->trace_exact = o.trace_exact;
    bool leave = false;
    screen->on_leave = [&leave]() { leave = true; };
    GlWindow& window = loop.window();
    // Focus loss releases every held action.
    window.focus_changed.connect([screen](bool focused) {
        if (!focused) screen->focus_lost();
    });
    screen->fit({static_cast<float>(window.width()), static_cast<float>(window.height())});
    auto* router = tree.root()->make_child<InputRouter>();
    router->add_pre_widget_hook([screen](InputEvent& e) { screen->handle(e); }, screen);
    loop.set_router(router);
    int frames = 0;
    while (!leave) {
        const bool last = o.frames > 0 && frames + 1 >= o.frames;
        if (last && !o.screenshot.empty()) loop.capture_next_frame();
        if (!(o.frames > 0 ? loop.frame(1.0 / 60) : loop.frame())) break;
        ++frames;
        if (last) {
            if (!o.screenshot.empty() && !ImageIO::save_png(o.screenshot, loop.captured())) return 1;
            break;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The spell records come from the content root.
    SpellLoader::set_content(std::make_shared<FolderContentDir>(UserPaths::content_root().string()));
    if (const int probe = NetMatch::run_probe(args); probe >= 0) return probe;
    std::string error;
    const ClientOptions o = ClientOptions::parse(args, error);
    if (!error.empty()) {
        std::fprintf(stderr, "qel: %s\n", error.c_str());
        return 2;
    }
    if (!o.replay_path.empty()) return NetMatch::run_replay(o);
    if (o.host || !o.join_address.empty()) return NetMatch::run_headless(o);
    return o.headless ? run_headless(o) : run_window(o);
}
