#pragma once
// The way from start-up to a match and back, as logic the client's window
// drives: the splash (a re-simulation probe opens its match first; the
// background load runs meanwhile), then the login screen (skipped when a
// remembered session logs in), then the hub; a match replaces the screen
// and leaving it builds the hub again on the tab the match handed back.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class FpsDisplay;
class Hub;
class InputRouter;
class LobbyClient;
class LoginScreen;
class MultiplayerManager;
class Node;
class OnlineGames;
class Preloader;
class RoomScreen;
class SplashScreen;

class MenuFlow {
public:
    enum class Screen { SPLASH, LOGIN, HUB, ROOM, MATCH };

    MenuFlow(LobbyClient& lobby, Node& root, Preloader& preloader);
    ~MenuFlow();

    // A re-simulation probe: true when it opened its match (first, before anything).
    std::function<bool()> probe_start;
    // Opens the match screen with these settings (on the registry already, when empty).
    std::function<void(const nlohmann::json& settings)> open_match;
    std::function<void(const std::filesystem::path& replay)> open_replay;
    // Opens the match screen of a networked match on this connection (settings on the registry).
    std::function<void(std::shared_ptr<MultiplayerManager> connection)> open_online_match;
    // The hub's Practice: writes the sandbox's records for an arena (-1: the
    // default) and answers the settings to open the match with.
    std::function<nlohmann::json(int arena)> practice_settings;
    // The flow asks for a new build of the hub (a text scale or theme change).
    FpsDisplay* fps = nullptr;
    // The window's router: the hub's key binding panel captures keys through it.
    InputRouter* router = nullptr;

    void start();
    // Once a frame: the lobby, the splash's progress, the remembered login.
    void frame();
    // The match ended and its screen is gone.
    void match_left();
    // A networked match ended on this machine: leaves the game and answers the hub's tab.
    std::string online_match_left(bool watching, bool decided = false);
    void go_to_hub(bool online);

    Screen screen() const { return _screen; }
    Hub* hub() const { return _hub; }
    LoginScreen* login() const { return _login; }
    RoomScreen* room_screen() const { return _room; }
    SplashScreen* splash() const { return _splash; }
    OnlineGames& online() { return *_online; }

private:
    void _clear();
    // Screen changes asked for by a screen's own buttons wait for the next
    // frame, so no screen is destroyed while its handler runs.
    void _later(std::function<void()> change);
    void _show_login();
    void _show_hub();
    void _show_room();

    LobbyClient& _lobby;
    Node& _root;
    Preloader& _preloader;
    Screen _screen = Screen::SPLASH;
    Hub* _hub = nullptr;
    LoginScreen* _login = nullptr;
    RoomScreen* _room = nullptr;
    SplashScreen* _splash = nullptr;
    std::unique_ptr<OnlineGames> _online;
    bool _trying_saved = false;
    std::vector<std::function<void()>> _pending;
    uint64_t _slot_ok = 0;
    uint64_t _slot_fail = 0;
};

}  // namespace qel
