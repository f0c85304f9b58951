// The game client: a local match in a window, or an input record re-played
// without one.
//
//   qel [--settings <file>] [--players N] [--bots 1,2] [--map <type>] [--seed N]
//       [--turn-time S] [--teams] [--background-blur 0-5] [--qel-trace <file>] [--qel-trace-exact]
//   qel --headless --input <record> [--qel-trace <file>]
//   qel --headless --bots 0,1 [--players N] [--seed N] [--record <file>]
//   qel --host [--port N] [--settings <file>] | --join <host[:port]>   (a match between machines)
//   qel --replay <file.qelreplay>
//   qel --headless --match-host -- --lobby <url> --settings <file> [--spare 1] [--seed N] [--port N]
//   qel --lesson N        (a tutorial lesson, 1 to 7)
//   qel --sandbox [--map <type>]   (the practice sandbox with its dummy)
//   qel --qel-resim <file.qelreplay> [--qel-trace <file>] [--qel-trace-exact]
//   qel --script <file> [window options]   (the menu or that match, driven by the file's steps)
//
// In a window, by default (the keys are rebindable in [keys] of settings.cfg):
// Z/X walk, Enter or Ctrl long jump, Shift or Backspace high jump, 1-0 or a
// click on the spell bar pick a spell, hold the left button to charge and
// release to cast, right button cancels, Q skips the turn, N/C/Tab switch
// unit, arrows or WASD scroll the view, middle drag pans, the wheel zooms,
// Esc opens the pause menu, F11 or Alt+Enter toggle full screen. The headless
// run prints the result report as JSON and, last,
// "verdict=<seat or draw> ticks=<n> state=<hash>".
// A headless match of computer players thinks on a counted clock (a fixed
// share of work per sample), so the same options play the same match on every
// run; its input record re-plays without bots to the same verdict.

#include <cstdio>
#include <string>
#include <vector>

#include "ArenaChoice.h"
#include "ClientOptions.h"
#include "ClientScript.h"
#include "app/MatchAssembly.h"
#include "app/ProcessInstalls.h"
#include "GameWindow.h"
#include "StartupFlow.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "platform/io/UserPaths.h"
#include "practice/Sandbox.h"
#include "practice/Tutorial.h"
#include "MatchScreen.h"
#include "MatchHostRun.h"
#include "NetMatch.h"
#include "match/Game.h"
#include "match/InputLog.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/scene/HeadlessDriver.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/FpsDisplay.h"
#include "ui/UiKit.h"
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
    nlohmann::json settings = ClientOptions::clean_settings(record->value("settings", nlohmann::json::object()));
    if (!ClientOptions::check_settings(settings, error)) {
        std::fprintf(stderr, "qel: %s: %s\n", o.input_path.c_str(), error.c_str());
        return 2;
    }
    // The arena the record's match was played on.
    ArenaChoice::apply(reg, settings, -1);
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    reg.set_meta(MapRegistry::INPUT_REPLAY, *record);
    SceneTree tree;
    HeadlessDriver driver(tree);
    int quit_code = 0;
    MatchNeeds needs;
    // The re-simulation probe ends the run once it has printed its result.
    needs.quit_program = [&quit_code](int code) { quit_code = code; };
    needs.trace_path = o.trace_path;
    needs.trace_exact = o.trace_exact;
    auto g = MatchAssembly::build(MatchKind::INPUT_REPLAY, std::move(needs)).game;
    Game* game = tree.root()->add(std::move(g));
    // The record's ticks, its runs expanded, and then a tail.
    const int64_t limit = static_cast<int64_t>(InputLog::tick_count((*record)["log"])) + HEADLESS_TAIL_TICKS;
    driver.run_until(
        [&]() {
            return game->startup_failed() || game->log_replay().quit_requested() ||
                   (game->game_started() && (game->state().game_over || game->log_replay().ended()));
        },
        limit);
    if (game->startup_failed()) {
        std::fprintf(stderr, "qel: the match could not start\n");
        return 1;
    }
    nlohmann::json out = game->result_report();
    out["verdict"] = !game->state().game_over         ? "none"
                     : game->state().game_winner >= 0 ? std::to_string(game->state().game_winner)
                                                      : "draw";
    std::printf("%s\n%s\n", out.dump().c_str(), game->verdict().line().c_str());
    return game->log_replay().quit_requested() ? quit_code : 0;
}

// Game time a headless match of computer players may take before it gives up.
constexpr int64_t HEADLESS_BOT_TICKS = 60 * 60 * 60;

int run_bot_match(const ClientOptions& o) {
    MapRegistry& reg = MapRegistry::instance();
    nlohmann::json settings = o.settings;
    ArenaChoice::apply(reg, settings, o.map_type);
    reg.set_meta(MapRegistry::GAME_SETTINGS, settings);
    SceneTree tree;
    HeadlessDriver driver(tree);
    MatchNeeds needs;
    needs.trace_path = o.trace_path;
    needs.trace_exact = o.trace_exact;
    // Without --record the run is read for its verdict alone.
    const MatchKind kind = o.record_path.empty() ? MatchKind::HEADLESS_BOTS_UNRECORDED : MatchKind::HEADLESS_BOTS;
    auto g = MatchAssembly::build(kind, std::move(needs)).game;
    Game* game = tree.root()->add(std::move(g));
    driver.run_until([&]() { return game->startup_failed() || (game->game_started() && game->state().game_over); },
                     HEADLESS_BOT_TICKS);
    if (game->startup_failed()) {
        std::fprintf(stderr, "qel: the match could not start\n");
        return 1;
    }
    if (!o.record_path.empty()) {
        const std::string text = game->recording().input_record().dump();
        std::FILE* f = std::fopen(o.record_path.c_str(), "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
            if (f) std::fclose(f);
            std::fprintf(stderr, "qel: cannot write %s\n", o.record_path.c_str());
            return 1;
        }
        std::fclose(f);
    }
    nlohmann::json out = game->result_report();
    out["verdict"] = !game->state().game_over         ? "none"
                     : game->state().game_winner >= 0 ? std::to_string(game->state().game_winner)
                                                      : "draw";
    std::printf("%s\n%s\n", out.dump().c_str(), game->verdict().line().c_str());
    return 0;
}

int run_window(const ClientOptions& o, ClientScript* script) {
    SceneTree tree;
    GlFrameLoop loop(tree);
    if (!GameWindow::open(loop, o.hidden)) return 1;
    auto* fps = tree.root()->add(std::make_unique<FpsDisplay>());
    fps->start();
    // Sound: a machine without a device plays silently.
    AudioServer::shared().open();
    tree.add_singleton(std::make_unique<AudioManager>());
    nlohmann::json settings = o.settings;
    MapRegistry& reg = MapRegistry::instance();
    if (o.lesson >= 0 || o.sandbox) {
        if (o.lesson >= 0) Tutorial::start(reg, o.lesson);
        else Sandbox::start(reg);
        settings = reg.get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object());
    }
    bool leave = false;
    // A lesson's end panel starts a lesson: a new match screen in the same window.
    bool restart = false;
    MatchScreen* screen = nullptr;
    fps->keep_below = [&screen] { return screen ? screen->top_left_bottom() : 0.0f; };
    GlWindow& window = loop.window();
    auto* router = tree.root()->make_child<InputRouter>();
    auto open_screen = [&](const nlohmann::json& with) {
        screen = tree.root()->add(std::make_unique<MatchScreen>(with, o.map_type));
        screen->game()->trace().set_path(o.trace_path);
        screen->game()->trace().set_exact(o.trace_exact);
        if (script) script->drive_clock(*screen->game());
        if (o.background_blur) screen->set_background_blur(*o.background_blur);
        screen->stages().intro_on = true;
        screen->on_leave = [&leave]() { leave = true; };
        screen->on_restart = [&restart]() { restart = true; };
        change_ports(*screen->game(), [&](MatchPorts& p) { p.quit_program = [&leave](int) { leave = true; }; });
        screen->fit({static_cast<float>(window.width()), static_cast<float>(window.height())});
        screen->set_router(router);
    };
    open_screen(settings);
    // Focus loss releases every held action.
    window.focus_changed.connect([&screen](bool focused) {
        if (!focused && screen) screen->focus_lost();
    });
    window.resized.connect([&screen](int w, int h) {
        if (screen) screen->fit({static_cast<float>(w), static_cast<float>(h)});
    });
    router->add_pre_widget_hook([fps](InputEvent& e) { fps->handle_window_key(e); }, fps);
    router->add_pre_widget_hook(
        [&screen](InputEvent& e) {
            if (screen) screen->handle(e);
        },
        router);
    loop.set_router(router);
    if (script) script->bind(tree, loop, *router, [&screen] { return screen; });
    int frames = 0;
    while (!leave) {
        if (script && !script->before_frame()) break;
        const bool last = o.frames > 0 && frames + 1 >= o.frames;
        if (last && !o.screenshot.empty()) loop.capture_next_frame();
        if (!(o.frames > 0 || script ? loop.frame(1.0 / 60) : loop.frame())) break;
        ++frames;
        if (script) script->after_frame();
        if (restart) {
            restart = false;
            screen->queue_free();
            open_screen(reg.get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()));
        }
        if (last) {
            if (!o.screenshot.empty() && !ImageIO::save_png(o.screenshot, loop.captured())) return 1;
            break;
        }
    }
    fps->keep_below = nullptr;
    if (o.lesson >= 0) Tutorial::leave(reg);
    return script ? script->finish() : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The spell records come from the content root.
    const ProcessInstalls installs(std::make_shared<FolderContentDir>(UserPaths::content_root().string()));
    // Saved spellbooks and presets live in the user data folder.
    Loadout::set_user_dir(UserPaths::user_dir());
    if (const int probe = NetMatch::run_probe(args); probe >= 0) return probe;
    // A match process started by a lobby server.
    if (MatchHostRun::wanted(args)) return MatchHostRun::run(args);
    std::string error;
    // Read and checked before anything runs.
    const std::unique_ptr<ClientScript> script = ClientScript::take(args, error);
    if (!error.empty()) {
        std::fprintf(stderr, "qel: %s\n", error.c_str());
        return ClientScript::EXIT_BAD_SCRIPT;
    }
    const std::vector<std::string> command_line = args;
    const bool menu = StartupFlow::wanted(args);
    const ClientOptions o = ClientOptions::parse(args, error);
    if (error.empty() && script && (o.headless || o.host || !o.join_address.empty() || !o.replay_path.empty()))
        error = "--script drives the client in a window: the menu, a local match or practice";
    if (error.empty() && script && o.frames > 0) error = "--script and --frames exclude each other";
    if (!error.empty()) {
        std::fprintf(stderr, "qel: %s\n", error.c_str());
        return 2;
    }
    if (!o.replay_path.empty()) return NetMatch::run_replay(o);
    if (o.host || !o.join_address.empty()) return NetMatch::run_headless(o);
    if (o.headless) return o.input_path.empty() ? run_bot_match(o) : run_headless(o);
    if (menu) StartupFlow::prepare();
    const int rc = menu ? StartupFlow::run(o, command_line, script.get()) : run_window(o, script.get());
    // After the window's tree and its players are gone.
    AudioServer::shared().close();
    return rc;
}
