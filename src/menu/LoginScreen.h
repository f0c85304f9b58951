#pragma once
// The first screen after the splash: log in, create an account, remember
// this machine, or play offline. The lobby's refusals show under the
// fields; the password field is cleared after every try and never logged.
// The form is one card in the middle of the window.

#include <functional>
#include <string>

#include "ui/MenuColumn.h"

namespace qel {

class Button;
class Label;
class LineEdit;
class LobbyClient;

class LoginScreen : public MenuColumn {
public:
    static constexpr const char* OFFLINE = "Play offline";

    explicit LoginScreen(LobbyClient& lobby);
    ~LoginScreen() override;

    void submit_login();
    void submit_register();
    void play_offline();
    void set_fields(const std::string& name, const std::string& password, bool remember);

    const std::string& error_text() const { return _error; }
    bool busy() const { return _busy; }

    // Logged in (or chose to play offline): on to the hub.
    std::function<void(bool online)> done;

private:
    void _submit(bool create);
    void _show_error(const std::string& text);

    LobbyClient& _lobby;
    LineEdit* _name = nullptr;
    LineEdit* _password = nullptr;
    Button* _remember = nullptr;
    Label* _error_label = nullptr;
    std::string _error;
    bool _busy = false;
};

}  // namespace qel
