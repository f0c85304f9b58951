#include "menu/MenuFlow.h"

#include "menu/Hub.h"
#include "menu/LoginScreen.h"
#include "online/LobbyClient.h"
#include "online/Preloader.h"
#include "platform/scene/Node.h"

namespace qel {

MenuFlow::MenuFlow(LobbyClient& lobby, Node& root, Preloader& preloader)
    : _lobby(lobby), _root(root), _preloader(preloader) {
    _slot_ok = _lobby.logged_in.connect([this] {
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
    _lobby.logged_in.disconnect(_slot_ok);
    _lobby.auth_failed.disconnect(_slot_fail);
}

void MenuFlow::start() {
    _screen = Screen::SPLASH;
    if (probe_start && probe_start()) {
        _screen = Screen::MATCH;
        return;
    }
    _trying_saved = _lobby.login_saved();
    if (!_trying_saved) _lobby.connect();
}

void MenuFlow::_later(std::function<void()> change) { _pending = std::move(change); }

void MenuFlow::frame() {
    if (_pending) {
        auto change = std::move(_pending);
        _pending = nullptr;
        change();
    }
    _lobby.poll();
    if (_screen == Screen::SPLASH && _preloader.done() && !_trying_saved) _show_login();
}

void MenuFlow::_clear() {
    if (_hub) _hub->free_now();
    if (_login) _login->free_now();
    _hub = nullptr;
    _login = nullptr;
}

void MenuFlow::_show_login() {
    _clear();
    _screen = Screen::LOGIN;
    _login = _root.add(std::make_unique<LoginScreen>(_lobby));
    _login->done = [this](bool online) { _later([this, online] { go_to_hub(online); }); };
}

void MenuFlow::go_to_hub(bool online) {
    (void)online;
    _show_hub();
}

void MenuFlow::_show_hub() {
    _clear();
    _screen = Screen::HUB;
    _hub = _root.add(std::make_unique<Hub>(_lobby, fps));
    _hub->start_local_match = [this](const nlohmann::json& settings) {
        if (!open_match) return;
        _later([this, settings] {
            _clear();
            _screen = Screen::MATCH;
            open_match(settings);
        });
    };
    _hub->start_practice = [this](int arena) {
        if (practice_settings && _hub && _hub->start_local_match) _hub->start_local_match(practice_settings(arena));
    };
    _hub->play_replay = [this](const std::filesystem::path& p) {
        if (!open_replay) return;
        _later([this, p] {
            _clear();
            _screen = Screen::MATCH;
            open_replay(p);
        });
    };
    _hub->reload = [this] { _later([this] { _show_hub(); }); };
    _hub->log_out = [this] {
        _later([this] {
            if (_lobby.is_logged_in()) _lobby.logout();
            _show_login();
        });
    };
}

void MenuFlow::match_left() { _show_hub(); }

}  // namespace qel
