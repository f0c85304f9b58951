/*
 * Runs the windowed client from start-up to exit. prepare() readies the user folder, the log and
 * any update pack, and run() then builds the scene, the lobby link and the menu flow and drives
 * the frame loop. The menu stays in the tree while a match covers it, and `match` is null whenever
 * the menu is in front. Callbacks from a match or the updater set flags in run(), and the loop
 * acts on them between frames, so a match is not freed inside its own callback. Settings for a new
 * match mostly pass through the MapRegistry.
 */
#include "StartupFlow.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "ArenaChoice.h"
#include "ClientOptions.h"
#include "ClientScript.h"
#include "GameWindow.h"
#include "LobbyAchievementReports.h"
#include "MatchScreen.h"
#include "PracticePages.h"
#include "ProgressionPages.h"
#include "WardrobePages.h"
#include "match/Game.h"
#include "menu/Hub.h"
#include "menu/MenuFlow.h"
#include "menu/SplashScreen.h"
#include "net/MultiplayerManager.h"
#include "online/BuildInfo.h"
#include "online/LobbyClient.h"
#include "online/PatchLoader.h"
#include "online/Preloader.h"
#include "online/UserDataMigration.h"
#include "platform/audio/AudioServer.h"
#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/gl/GlFrameLoop.h"
#include "platform/image/ImageIO.h"
#include "platform/input/InputRouter.h"
#include "platform/io/ConfigFile.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "platform/log/LogFileSink.h"
#include "platform/os/Device.h"
#include "platform/os/Process.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/backend/FontLibraryTextMeasurer.h"
#include "platform/ui/backend/GlWindowHooks.h"
#include "platform/ui/backend/UiInputBridge.h"
#include "presentation/AudioManager.h"
#include "presentation/FpsDisplay.h"
#include "progression/AchievementBanner.h"
#include "replay/ReplayFile.h"
#include "replay/ResimProbe.h"
#include "ui/UiKit.h"
#include "ui/UiThemeBuilder.h"
#include "world/ArenaSelection.h"
#include "world/MapRegistry.h"

namespace qel {

namespace {

// Holds the sink outside both functions, as prepare() fills it and run() empties it.
std::unique_ptr<LogFileSink>& log_sink() {
    static std::unique_ptr<LogFileSink> sink;
    return sink;
}

// Without a settings file the built-in endpoint is used as it is, and a missing url key keeps its
// own default.
LobbyEndpoint endpoint_from_settings() {
    LobbyEndpoint e;
    ConfigFile cfg;
    if (!cfg.load(UserPaths::user_path("settings.cfg"))) return e;
    e.url = cfg.get_text("lobby", "url", e.url);
    e.fallback_url = cfg.get_text("lobby", "fallback_url", e.fallback_url);
    std::string cert = cfg.get_text("lobby", "cert_file");
    if (!cert.empty()) {
        // Reads with a limit of 64 << 10 = 65536 bytes. On failure the endpoint's certificate
        // field is left alone and the start goes on with a warning.
        if (auto pem = Files::read(cert, 64 << 10)) e.pinned_cert_pem = *pem;
        else Log::warn("LOBBY ", "the pinned certificate file cannot be read; the system's roots are used");
    }
    return e;
}

}  // namespace

// Removes the flag from the caller's list, so later parsing does not meet it: {"--menu", "x"}
// becomes {"x"} and answers true. Without the flag, the menu is wanted just when there are no
// arguments.
bool StartupFlow::wanted(std::vector<std::string>& args) {
    auto it = std::find(args.begin(), args.end(), "--menu");
    if (it != args.end()) {
        args.erase(it);
        return true;
    }
    return args.empty();
}

void StartupFlow::prepare() {
    std::filesystem::path user = UserPaths::user_dir();
    // Old user data is brought over before this run opens its own log in the user folder.
    UserDataMigration::run(user, UserDataMigration::default_old_dir(user));
    log_sink() = std::make_unique<LogFileSink>(user / "logs" / "live.log");
    log_sink()->install();
    const BuildInfo& build = BuildInfo::current();
    if (auto pack = PatchLoader::activate(user / PatchLoader::FOLDER, PatchLoader::release_key(), build.base,
                                          Device::os_name())) {
        // The pack has to be in place before the build stamp is read again, or the stamp read
        // would be that of the installed files.
        UserPaths::set_override_pack(*pack);
        // The pack's own stamp names the build it makes.
        BuildInfo::set_current(BuildInfo::read_current());
    }
}

// Returns 1 when no window can be opened, otherwise the script's result, or 0 without a script.
int StartupFlow::run(const ClientOptions& o, const std::vector<std::string>& args, ClientScript* script) {
    SceneTree tree;
    GlFrameLoop loop(tree);
    if (!GameWindow::open(loop, o.hidden)) return 1;
    FontLibraryTextMeasurer::install_shared();
    auto* fps = tree.root()->add(std::make_unique<FpsDisplay>());
    fps->start();
    AudioServer::shared().open();
    tree.add_singleton(std::make_unique<AudioManager>());
    GlWindow& window = loop.window();
    UiViewport* vp = UiViewport::install(tree, {float(window.width()), float(window.height())});
    GlWindowHooks::install(*vp, loop);
    auto* router = tree.root()->make_child<InputRouter>();
    // The counter sees window keys ahead of the widgets, so a focused control cannot swallow them
    // first.
    router->add_pre_widget_hook([fps](InputEvent& e) { fps->handle_window_key(e); }, fps);
    UiInputBridge::connect(*router, *vp);
    loop.set_router(router);

    auto* menu = tree.root()->make_child<Control>("Menu");
    menu->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    menu->set_theme(UiThemeBuilder::menu_theme());
    Control* stars = UiKit::background(menu);

    LobbyClient& lobby = LobbyClient::instance();
    lobby.set_endpoint(endpoint_from_settings());
    lobby.set_session_store(
        SessionStore(UserPaths::user_path(SessionStore::FILE_NAME), Device::device_id(UserPaths::user_dir().string())));
    const BuildInfo& build = BuildInfo::current();
    PatchLoader updates(lobby, UserPaths::user_dir() / PatchLoader::FOLDER, PatchLoader::release_key(), build.base,
                        build.id, Device::os_name());
    // The updater just raises this flag. The restart waits in the loop until no match is on
    // screen.
    bool restart = false;
    updates.ready.connect([&restart](const std::string&) { restart = true; });

    MenuFlow flow(lobby, *menu, Preloader::instance());
    MatchScreen::achievement_reports = std::make_shared<LobbyAchievementReports>(lobby);
    // Each newly granted achievement is announced above the menu and matches.
    auto* banner_layer = tree.root()->add(std::make_unique<CanvasLayer>(110, "AchievementBanner"));
    auto* banner = banner_layer->add(std::make_unique<AchievementBanner>());
    lobby.achievement_unlocked.connect(banner, [banner](int id, const std::string&) { banner->show_achievement(id); });
    flow.fps = fps;
    flow.router = router;
    // The tree owns the screen and this is a plain pointer to it. The lambdas below capture the
    // variable by reference, so they follow each change of match and must test for null.
    MatchScreen* match = nullptr;
    fps->keep_below = [&match] { return match ? match->top_left_bottom() : 0.0f; };
    MatchScreen::lobby = &lobby;
    bool match_over = false;
    // A lesson's end panel asked for a lesson: its settings are on the registry.
    bool next_lesson = false;
    // The match asked to be loaded anew: a fresh screen on the same connection.
    bool reload_match = false;
    bool quit = false;
    // How the match hands back: a networked one leaves its game; a tab, a toast and a rejoin.
    bool online_match = false;
    std::string back_tab;
    std::string back_toast;
    bool back_rejoin = false;
    // Every kind of match starts here: local, networked, replay and probe. A null connection means
    // it is not networked. The values for handing back are cleared first, so a tab, toast or
    // rejoin from the previous match cannot carry over.
    auto open = [&](const nlohmann::json& settings, std::shared_ptr<GameConnection> connection) {
        menu->hide();
        // Must be read before the connection is moved into the screen below, after which the
        // pointer is empty.
        online_match = connection != nullptr;
        back_tab.clear();
        back_toast.clear();
        back_rejoin = false;
        match = tree.root()->add(std::make_unique<MatchScreen>(settings, o.map_type, std::move(connection)));
        match->on_leave = [&match_over] { match_over = true; };
        match->on_restart = [&next_lesson] { next_lesson = true; };
        match->on_reload = [&reload_match] { reload_match = true; };
        match->on_return = [&](const std::string& tab, const std::string& toast, bool rejoin) {
            back_tab = tab;
            back_toast = toast;
            back_rejoin = rejoin;
            match_over = true;
        };
        // A match that asks to quit the program ends up back at the menu instead of closing the
        // client.
        change_ports(*match->game(),
                     [&](MatchPorts& p) { p.quit_program = [&match_over](int) { match_over = true; }; });
        if (script) script->drive_clock(*match->game());
        match->stages().intro_on = true;
        // The results offer "Send logs" while the lobby is logged in.
        match->stages().lobby_online = [&lobby] { return lobby.is_logged_in(); };
        match->stages().send_logs = [&lobby](const std::string& note) { return lobby.send_logs(note); };
        // The resize signal reports later changes, so a new screen needs the present size given to
        // it here.
        match->fit({float(window.width()), float(window.height())});
        match->set_router(router);
        router->add_pre_widget_hook(
            [&match](InputEvent& e) {
                if (match) match->handle(e);
            },
            match);
    };
    flow.open_match = [&](const nlohmann::json& settings) { open(settings, nullptr); };
    // A networked start brings no settings of its own; they are taken from the registry, or an
    // empty object if none are there.
    flow.open_online_match = [&](std::shared_ptr<MultiplayerManager> connection) {
        open(MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()),
             std::move(connection));
    };
    flow.practice_settings = [](int arena) { return PracticePages::sandbox_settings(arena); };
    // A lesson goes through the hub and not straight to `open`; without a hub or its start handler
    // the press does nothing.
    PracticePages::install([&flow](const nlohmann::json& settings) {
        if (Hub* hub = flow.hub(); hub && hub->start_local_match) hub->start_local_match(settings);
    });
    WardrobePages::install();
    ProgressionPages::install([&flow] {
        if (Hub* hub = flow.hub()) hub->close_arena_draft();
    });
    flow.open_replay = [&](const std::filesystem::path& p) {
        // The arena the recording was built on; one that names none was built on the default.
        MapRegistry& reg = MapRegistry::instance();
        if (!ArenaChoice::select_recorded(reg, ReplayFile::read_meta(p))) ArenaSelection::select_default(reg);
        // The replay's path travels through the registry, which is why the screen is opened with
        // empty settings.
        reg.set_meta(MapRegistry::REPLAY_PATH, p.string());
        open(nlohmann::json::object(), nullptr);
    };
    // Answers whether a probe match was opened. With no request in the user folder, or one that
    // cannot start, no screen is made.
    flow.probe_start = [&] {
        auto request = ResimProbe::from_file(UserPaths::user_dir());
        if (!request || !ResimProbe::start(*request, MapRegistry::instance())) return false;
        open(MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()), nullptr);
        return true;
    };
    window.resized.connect([&](int w, int h) {
        if (match) match->fit({float(w), float(h)});
    });
    // The menu's pictures load in the background while the splash shows.
    Preloader::instance().queue(SplashScreen::preload_list());
    flow.start();
    if (script) script->bind(tree, loop, *router, [&match] { return match; });
    int frames = 0;
    while (!quit) {
        if (script && !script->before_frame()) break;
        // Known before the frame is drawn, because a capture must be requested ahead of it. With
        // o.frames = 3 this is true when `frames` is 2, on the third pass; 0 means no limit.
        const bool last = o.frames > 0 && frames + 1 >= o.frames;
        if (last && !o.screenshot.empty()) loop.capture_next_frame();
        // Runs with a frame limit or a script advance by a fixed 1/60 s, so their timing does not
        // depend on the machine's speed. Other runs let the loop measure time.
        if (!(o.frames > 0 || script ? loop.frame(1.0 / 60) : loop.frame())) break;
        ++frames;
        if (script) script->after_frame();
        // The menu's stars drift while the menu shows.
        if (stars && !match) UiKit::drift(stars, 1.0 / 60);
        flow.frame();
        // Leaving wins over a next lesson when both were asked for in one frame. The old screen is
        // freed before the new one is opened.
        if (next_lesson && match && !match_over) {
            next_lesson = false;
            match->free_now();
            match = nullptr;
            open(MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()), nullptr);
        }
        // Cleared even when not acted on, so that a stale request cannot hit a later match.
        next_lesson = false;
        if (reload_match && match && !match_over) {
            // This shared pointer keeps the connection alive while the old screen, which also uses
            // it, is freed.
            std::shared_ptr<GameConnection> connection = match->connection();
            match->free_now();
            match = nullptr;
            open(MapRegistry::instance().get_meta(MapRegistry::GAME_SETTINGS, nlohmann::json::object()),
                 std::move(connection));
        }
        reload_match = false;
        if (match_over && match) {
            match_over = false;
            // Both answers come from the match's game, so they are taken before the screen is
            // freed; online_match_left needs them afterwards.
            const bool watching = match->game() && match->game()->watching();
            const bool decided = match->game() && match->game()->state().game_over;
            match->free_now();
            match = nullptr;
            menu->show();
            // An empty tab leaves the hub's start tab as it was.
            if (!back_tab.empty()) Hub::start_tab = back_tab;
            // A networked match leaves its game; the tab is the online one.
            if (online_match) flow.online_match_left(watching, decided);
            if (!back_toast.empty()) Hub::pending_toast = back_toast;
            if (back_rejoin) Hub::pending_rejoin = true;
            online_match = false;
            flow.match_left();
        }
        if (restart && !match) {
            Log::info("UPDATE ", "restarting to use the new update");
            // Detached, so the new process can outlive this one. It gets the same arguments that
            // were passed to run().
            SpawnOptions detached;
            detached.detached = true;
            Process::spawn_self(args, detached);
            quit = true;
        }
        if (last) {
            if (!o.screenshot.empty() && !ImageIO::save_png(o.screenshot, loop.captured())) quit = true;
            break;
        }
    }
    // The callback refers to the local `match`, while the counter lives in the tree, so it is
    // dropped before the locals go.
    fps->keep_below = nullptr;
    lobby.disconnect();
    // These static members outlast run(), so they are cleared here and do not keep pointing at
    // this session's objects.
    MatchScreen::lobby = nullptr;
    MatchScreen::achievement_reports.reset();
    Preloader::instance().stop();
    // The script finishes while the log sink is still installed, so what it logs can still reach
    // the file.
    const int rc = script ? script->finish() : 0;
    // Before the log's own state goes at exit.
    log_sink().reset();
    return rc;
}

}  // namespace qel
