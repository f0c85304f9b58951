/*
 * Builds the login form and passes its fields to the lobby, whose answer arrives later through two
 * signals. Both submit methods go through _submit(), which clears the password field and marks the
 * screen busy once a request is sent. The signals logged_in and auth_failed end that state: one
 * calls done, the other shows the reason. Playing offline calls done directly, without the lobby.
 */
#include "menu/LoginScreen.h"

#include "menu/HubLists.h"
#include "online/LobbyClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/VBoxContainer.h"
#include "ui/MenuKit.h"
#include "ui/UiKit.h"

namespace qel {

LoginScreen::LoginScreen(LobbyClient& lobby) : MenuColumn(MenuKit::COLUMN_WIDTH, "LoginScreen"), _lobby(lobby) {
    set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    VBoxContainer* form = MenuKit::card(this, "LoginCard", UiKit::INK);
    // The cast holds only while MenuKit::card nests the form two levels below a Control.
    static_cast<Control*>(form->parent()->parent())->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    auto* title = form->add(UiKit::label("Qel", 48, UiKit::TEXT, true));
    title->set_horizontal_alignment(HAlign::CENTER);
    _name = form->add(UiKit::field("Account name"));
    _password = form->add(UiKit::field("Password", true));
    _remember = form->add(UiKit::button("Remember me on this computer", 15));
    _remember->set_toggle_mode(true);
    // Remembering is on from the start; setting it this way emits no toggle signal.
    _remember->set_pressed_no_signal(true);
    form->add(UiKit::button("Log in", 18, true))->pressed.connect(this, [this] { submit_login(); });
    form->add(UiKit::button("Create account", 16))->pressed.connect(this, [this] { submit_register(); });
    form->add(UiKit::button(OFFLINE, 16))->pressed.connect(this, [this] { play_offline(); });
    _error_label = form->add(UiKit::label("", 15, UiKit::TEXT));
    _error_label->set_autowrap(AutowrapMode::WORD);
    form->add(UiKit::label(UiKit::version_text(), 12, UiKit::MUTED))->set_horizontal_alignment(HAlign::CENTER);
    _password->text_submitted.connect(this, [this](const std::string&) { submit_login(); });
    _lobby.logged_in.connect(this, [this] {
        _busy = false;
        if (done) done(true);
    });
    _lobby.auth_failed.connect(this, [this](const std::string& why) {
        _busy = false;
        // The label is never left blank after a refusal: an empty reason gets a general sentence.
        _show_error(why.empty() ? "The lobby refused the login." : why);
    });
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::set_fields(const std::string& name, const std::string& password, bool remember) {
    _name->set_text(name);
    _password->set_text(password);
    _remember->set_pressed_no_signal(remember);
}

void LoginScreen::_show_error(const std::string& text) {
    // The kept text and the label show the same string, cut to 300 characters and without control
    // characters, since the reason may come from the lobby.
    _error = HubLists::plain(text, 300);
    _error_label->set_text(_error);
}

void LoginScreen::_submit(bool create) {
    std::string name = _name->text();
    std::string password = _password->text();
    // Cleared once the copy is taken and before the check below, so a try with an empty name
    // empties the field as well.
    _password->set_text("");
    if (name.empty() || password.empty()) return _show_error("Enter your account name and password.");
    _show_error("");
    bool remember = _remember->is_pressed();
    bool sent = create ? _lobby.register_account(name, password, remember) : _lobby.login(name, password, remember);
    // A request that was not sent leaves the screen idle, as no answer would come to end the busy
    // state.
    _busy = sent;
}

void LoginScreen::submit_login() { _submit(false); }

void LoginScreen::submit_register() { _submit(true); }

void LoginScreen::play_offline() {
    if (done) done(false);
}

}  // namespace qel
