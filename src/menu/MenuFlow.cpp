/*
 * Owns the current menu screen and moves between splash, login, hub, room and match. Screens and
 * the online games report through callbacks, most of which queue a change with _later(); frame()
 * runs the queue before it polls the lobby. Each _show method first frees the old screen through
 * _clear(), then builds the next one and wires its callbacks. During a match no menu screen
 * exists, and match_left() brings the hub back.
 */
#include "menu/MenuFlow.h"

#include "menu/Hub.h"
#include "menu/LoginScreen.h"
#include "menu/OnlineGames.h"
#include "menu/RoomScreen.h"
#include "menu/SplashScreen.h"
#include "net/MultiplayerManager.h"
#include "online/WaitingRoom.h"
#include "world/MapRegistry.h"
#include "online/LobbyClient.h"
#include "online/Preloader.h"
#include "platform/scene/Node.h"
#include "presentation/MenuScaler.h"

namespace qel {

namespace {

// A full-screen menu carries its scaler: the window's content scale follows it
// in and back to 1 when it goes, so a match never runs at the menu's scale.
template <class Screen>
Screen* scaled(Screen* screen) {
    screen->add(std::make_unique<MenuScaler>());
    return screen;
}

}  // namespace

MenuFlow::MenuFlow(LobbyClient& lobby, Node& root, Preloader& preloader)
    : _lobby(lobby),
      _root(root),
      _preloader(preloader),
      _online(std::make_unique<OnlineGames>(lobby, MapRegistry::instance())) {
    _online->room_opened = [this] { _later([this] { _show_room(); }); };
    _online->match_starting = [this] {
        _later([this] {
            // Checked when the change runs rather than when it was queued, because the connection
            // may have been given up in between.
            if (!_online->net() || !open_online_match) return;
            // One match at a time, however often it was asked for.
            if (_screen == Screen::MATCH) return;
            _clear();
            _screen = Screen::MATCH;
            open_online_match(_online->net());
        });
    };
    _online->back_to_menu = [this](const std::string& tab, const std::string& toast) {
        Hub::start_tab = tab;
        Hub::pending_toast = toast;
        // The tab and toast are already stored in the hub's statics, so the hub that match_left()
        // builds later picks them up.
        if (_screen == Screen::MATCH) return;
        _later([this] { _show_hub(); });
    };
    _slot_ok = _lobby.logged_in.connect([this] {
        // Only the remembered login is handled here. A login typed into the form reaches the hub
        // through LoginScreen::done.
        if (_trying_saved && _screen == Screen::SPLASH) {
            _trying_saved = false;
            go_to_hub(true);
        }
    });
    _slot_fail = _lobby.auth_failed.connect([this](const std::string&) {
        if (_trying_saved) {
            _trying_saved = false;
            if (_screen == Screen::SPLASH) _show_login();
        }
    });
}

MenuFlow::~MenuFlow() {
    // The screens point at the online games' room: they go first.
    _clear();
    // Both handlers capture this object and the lobby is only referenced, so they must be
    // disconnected before the flow is gone.
    _lobby.logged_in.disconnect(_slot_ok);
    _lobby.auth_failed.disconnect(_slot_fail);
}

void MenuFlow::start() {
    _screen = Screen::SPLASH;
    // When the probe opens its match, neither the splash nor a login is started.
    if (probe_start && probe_start()) {
        _screen = Screen::MATCH;
        return;
    }
    _splash = _root.add(std::make_unique<SplashScreen>(_preloader));
    // True means an answer is awaited, which holds the splash in frame(); otherwise the flow just
    // connects.
    _trying_saved = _lobby.login_saved();
    if (!_trying_saved) _lobby.connect();
}

void MenuFlow::_later(std::function<void()> change) { _pending.push_back(std::move(change)); }

void MenuFlow::frame() {
    // In the order asked (a room that opened, then the match it started).
    std::vector<std::function<void()>> changes = std::move(_pending);
    // The queue is taken over whole before it runs, so a change queued by another change waits for
    // the next frame and the loop never walks a growing vector.
    _pending.clear();
    for (auto& change : changes) change();
    _lobby.poll();
    // The running match polls its connection itself.
    if (_screen != Screen::MATCH) _online->frame(1.0 / 60.0);
    // The splash ends only when the load is done and the remembered login is no longer pending. If
    // the load finishes first, the login's answer decides between hub and login screen.
    if (_screen == Screen::SPLASH && _preloader.done() && !_trying_saved) _show_login();
}

void MenuFlow::_clear() {
    if (_hub) _hub->free_now();
    if (_login) _login->free_now();
    if (_room) _room->free_now();
    if (_splash) _splash->free_now();
    // The accessors hand these pointers out and later code tests them, so none may outlive its
    // freed screen.
    _splash = nullptr;
    _hub = nullptr;
    _login = nullptr;
    _room = nullptr;
}

void MenuFlow::_show_login() {
    _clear();
    _screen = Screen::LOGIN;
    _login = scaled(_root.add(std::make_unique<LoginScreen>(_lobby)));
    _login->done = [this](bool online) { _later([this, online] { go_to_hub(online); }); };
}

void MenuFlow::go_to_hub(bool online) {
    (void)online;
    _show_hub();
}

void MenuFlow::_show_hub() {
    _clear();
    // The state leaves MATCH here, which lets the next match open and lets frame() drive the
    // online games again.
    _screen = Screen::HUB;
    _hub = scaled(_root.add(std::make_unique<Hub>(_lobby, fps, router)));
    _hub->start_local_match = [this](const nlohmann::json& settings) {
        if (!open_match) return;
        _later([this, settings] {
            // One match at a time, however often it was asked for.
            if (_screen == Screen::MATCH) return;
            _clear();
            _screen = Screen::MATCH;
            open_match(settings);
        });
    };
    _hub->start_practice = [this](int arena) {
        // Practice goes through start_local_match, so it gets the same delay and the same
        // one-match check.
        if (practice_settings && _hub && _hub->start_local_match) _hub->start_local_match(practice_settings(arena));
    };
    _hub->play_replay = [this](const std::filesystem::path& p) {
        if (!open_replay) return;
        _later([this, p] {
            // One match at a time, however often it was asked for.
            if (_screen == Screen::MATCH) return;
            _clear();
            _screen = Screen::MATCH;
            open_replay(p);
        });
    };
    _hub->join_game = [this](int64_t id, bool watch) { _online->join(id, "", watch); };
    _hub->join_with_password = [this](int64_t id, const std::string& password, bool watch) {
        _online->join(id, password, watch);
    };
    _hub->ask_to_join = [this](int64_t id) { _online->ask(id); };
    _hub->host_game = [this](const nlohmann::json& listing) { _online->host_custom(listing); };
    _hub->rejoin = [this](const nlohmann::json& offer) { _online->rejoin(offer); };
    _hub->reload = [this] { _later([this] { _show_hub(); }); };
    _hub->log_out = [this] {
        _later([this] {
            // The logout runs inside the queued change, after the button's handler has returned
            // and just before the hub is replaced.
            if (_lobby.is_logged_in()) _lobby.logout();
            _show_login();
        });
    };
    // The page was built before the flow's actions were in place.
    _hub->refresh();
}

void MenuFlow::_show_room() {
    WaitingRoom* room = _online->room();
    // The room may have been left since the change was queued; the current screen then stays.
    if (!room) return;
    _clear();
    _screen = Screen::ROOM;
    _room = scaled(_root.add(std::make_unique<RoomScreen>(*room)));
    _room->leave = [this] {
        _later([this] {
            // The tab must be stored before the hub is built, because _show_hub() takes no tab of
            // its own.
            Hub::start_tab = _online->leave(_online->watching());
            _show_hub();
        });
    };
}

void MenuFlow::match_left() { _show_hub(); }

std::string MenuFlow::online_match_left(bool watching, bool decided) {
    // Gives up the game but leaves the screen state at MATCH. The hub itself is built by
    // match_left().
    const std::string tab = _online->leave(watching, decided);
    Hub::start_tab = tab;
    return tab;
}

}  // namespace qel
