/*
 * Holds received lines stamped with the chat's own clock and turns the newest of them into labels.
 * Each frame advance() moves the clock, lets refresh() rebuild the log if its visible content
 * changed, then sizes and places the panel around the result. Opening the entry raises the
 * keyboard block in local_input; closing it or leaving the tree lowers it again. Typed text goes
 * out through submit(), which limits the rate, and is not added to the log here.
 */
#include "presentation/GameChat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/LocalInput.h"
#include "platform/input/EscapeKey.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Label.h"
#include "platform/ui/LineEdit.h"
#include "platform/ui/RichTextLabel.h"
#include "platform/ui/StyleBoxFlat.h"
#include "platform/ui/UiViewport.h"
#include "platform/ui/VBoxContainer.h"
#include "presentation/ChatText.h"
#include "presentation/Keybinds.h"

namespace qel {

GameChat::GameChat() : Control("GameChat") {
    // The overlay and its log ignore the mouse, so clicks over them are left to the match.
    set_mouse_filter(MouseFilter::IGNORE);
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    _column = make_child<VBoxContainer>("Column");
    _column->add_theme_constant_override("separation", 6);
    _column->set_mouse_filter(MouseFilter::IGNORE);
    _column->set_position({8, 8});
    _log = _column->make_child<VBoxContainer>("Log");
    _log->set_mouse_filter(MouseFilter::IGNORE);
    _log->set_custom_minimum_size({WIDTH, 0});
    _log->add_theme_constant_override("separation", 0);
    _log->hide();
    _entry = _column->make_child<LineEdit>("Entry");
    _entry->set_placeholder(PLACEHOLDER);
    _entry->set_max_length(MAX_LEN);
    _entry->set_custom_minimum_size({WIDTH, 34});
    _entry->hide();
    _entry->text_submitted.connect([this](const std::string& text) { submit(text); });
    _hint = _column->make_child<Label>("Hint");
    _hint->add_theme_font_size_override("font_size", 12);
    _hint->add_theme_color_override("font_color", Color(1, 1, 1, 0.45f));
    _hint->set_mouse_filter(MouseFilter::IGNORE);
    _hint->hide();
}

void GameChat::add_line(const std::string& sender, const std::string& text, Color colour) {
    // Both names are folded before comparing, so the match is made on their folded forms. An
    // ignored line is dropped before it is stored, so lifting the ignore later does not bring it
    // back. System lines skip this filter.
    if (ignored) {
        const std::string who = ChatText::fold(sender);
        for (const std::string& name : ignored())
            if (ChatText::fold(name) == who) return;
    }
    _push(ChatText::player_line(sender, text, colour));
}

void GameChat::add_system(const std::string& text) { _push(ChatText::system_line(text)); }

void GameChat::_push(std::string text) {
    _lines.push_back({std::move(text), _clock});
    while (_lines.size() > KEEP) _lines.pop_front();
    refresh(true);
}

void GameChat::open() {
    if (read_only || _open) return;
    _open = true;
    _entry->show();
    // close() leaves the text in place, so a draft abandoned with Esc is cleared here.
    _entry->set_text("");
    _entry->grab_focus();
    _set_keys_blocked(true);
    refresh(true);
}

void GameChat::close() {
    // When the chat is not open, this return also leaves the keyboard block untouched.
    if (!_open) return;
    _open = false;
    _entry->release_focus();
    _entry->hide();
    _set_keys_blocked(false);
    refresh(true);
}

void GameChat::submit(const std::string& raw) {
    if (!_open) return;
    const std::string text = ChatText::trim(raw);
    if (text.empty()) {
        close();
        return;
    }
    while (!_sent.empty() && _clock - _sent.front() > SEND_WINDOW) _sent.pop_front();
    // _sent holds the times of accepted sends within the last five seconds. After sends at 0, 1,
    // 2, 3 and 4 s, a sixth at 4.5 s is refused; at 5.1 s the first has expired and it goes
    // through. Blank and refused texts do not count.
    if (static_cast<int>(_sent.size()) >= SEND_LIMIT) {
        add_system(SLOW_DOWN);
        // Puts the text back exactly as typed and keeps the entry open, so it can be sent again
        // after the wait.
        _entry->set_text(raw);
        return;
    }
    _sent.push_back(_clock);
    if (send_chat) send_chat(text);
    close();
}

bool GameChat::handle_chat_key(InputEvent& event) {
    if (read_only || event.is_consumed()) return false;
    // While open, only Esc is taken here; other keys are left for the entry, whose Enter arrives
    // through text_submitted.
    if (_open) {
        const KeyInput* k = event.as_key();
        if (k && k->pressed && EscapeKey::is(*k)) {
            close();
            event.consume();
            return true;
        }
        return false;
    }
    const KeyInput* k = event.as_key();
    const MouseButtonInput* b = event.as_mouse_button();
    // Key repeats are ignored, so a key held down since before does not open the chat.
    const bool key_press = k && k->pressed && !k->echo;
    const bool button_press = b && b->pressed;
    if (!key_press && !button_press) return false;
    const int code = Keybinds::code_of(event);
    if (code == 0 || (button_press && !Keybinds::is_mouse(code))) return false;
    if (!Keybinds::find(ACTION)) return false;
    const std::vector<int> keys = Keybinds::keys(ACTION);
    if (std::find(keys.begin(), keys.end(), code) == keys.end()) return false;
    // Checked last, so that typing the chat key's letter into another text field does not open the
    // chat.
    if (_focus_elsewhere()) return false;
    open();
    event.consume();
    return true;
}

bool GameChat::_focus_elsewhere() const {
    if (focus_taken) return focus_taken();
    UiViewport* vp = viewport();
    // The chat's own entry does not count as elsewhere, and without a viewport nothing holds the
    // focus.
    return vp && vp->has_focus_owner() && vp->focus_owner() != _entry;
}

void GameChat::_set_keys_blocked(bool on) {
    if (local_input) local_input->keys_blocked = on;
}

void GameChat::on_exit_tree() {
    // Leaving the match screen never leaves the keyboard blocked.
    _set_keys_blocked(false);
    Control::on_exit_tree();
}

Vector2 GameChat::_screen() const {
    if (UiViewport* vp = viewport()) return vp->logical_size();
    return screen;
}

Vector2 GameChat::panel_position(float panel_height) const {
    float bar = NO_HUD_BAR;
    if (bar_height) {
        const float b = bar_height();
        // A NaN, infinite or negative height falls back to NO_HUD_BAR, while 0 is accepted. On a
        // 720 px high screen with the default 120 px bar, a 100 px panel gets y = 720 - 120 - 100
        // - 8 = 492.
        if (std::isfinite(b) && b >= 0.0f) bar = b;
    }
    return {12.0f, _screen().y - bar - panel_height - 8.0f};
}

void GameChat::advance(double seconds) {
    // The clock only moves forward. A bad time step is skipped, but the refresh and layout below
    // still run.
    if (std::isfinite(seconds) && seconds > 0.0) _clock += seconds;
    // Comes before measuring, because rebuilt lines change the column's minimum size.
    refresh(false);
    const Vector2 content = _column->combined_minimum_size();
    // The extra 16 px are the 8 px margin on both sides of the column, which sits at (8, 8).
    const Vector2 panel{content.x + 16.0f, content.y + 16.0f};
    set_size(panel);
    set_position(panel_position(panel.y));
    // The match's interface layer has no widget viewport to lay the column out.
    _column->set_position({8, 8});
    _column->set_size(content);
    update_layout();
}

std::vector<GameChat::Shown> GameChat::_visible_now() const {
    const std::size_t n = static_cast<std::size_t>(_open ? LINES_OPEN : LINES_CLOSED);
    const std::size_t first = _lines.size() > n ? _lines.size() - n : 0;
    std::vector<Shown> out;
    for (std::size_t i = first; i < _lines.size(); ++i) {
        float alpha = 1.0f;
        if (!_open) {
            const double age = _clock - _lines[i].at;
            // Full strength up to 10 s of age, then a linear fade over 1.5 s: at 10.75 s alpha is
            // 0.75 / 1.5 = 0.5, and from 11.5 s the line is left out. An open chat skips this and
            // shows older lines at full strength too.
            alpha = static_cast<float>(std::clamp((SHOW_SECONDS + FADE_SECONDS - age) / FADE_SECONDS, 0.0, 1.0));
        }
        if (alpha <= 0.0f) continue;
        out.push_back({_lines[i].text, alpha});
    }
    return out;
}

void GameChat::refresh(bool force) {
    std::vector<Shown> now = _visible_now();
    // The key sums up what is on screen: open or closed, then each line's text and its alpha in
    // steps of 1/20 (0.5 gives "|10|"). Labels are therefore rebuilt only when a line comes, goes
    // or fades by a visible step, not on every frame.
    std::string key = _open ? "o" : "c";
    for (const Shown& s : now) {
        char step[16];
        std::snprintf(step, sizeof step, "|%d|", static_cast<int>(std::lround(s.alpha * 20.0f)));
        key += step;
        key += s.text;
    }
    if (!force && key == _key) return;
    _key = std::move(key);
    _shown = std::move(now);
    while (!_log->children().empty()) _log->remove_child(_log->children().back().get());
    for (std::size_t i = 0; i < _shown.size(); ++i) {
        auto* line = _log->make_child<RichTextLabel>("Line" + std::to_string(i));
        line->set_bbcode_enabled(true);
        line->set_fit_content(true);
        line->set_mouse_filter(MouseFilter::IGNORE);
        line->set_custom_minimum_size({WIDTH, 0});
        line->add_theme_font_size_override("normal_font_size", TEXT_SIZE);
        line->add_theme_color_override("default_color", TEXT_COLOUR);
        line->set_text(_shown[i].text);
        line->set_modulate(Color(1, 1, 1, _shown[i].alpha));
    }
    _log->set_visible(!_shown.empty());
    _panel_alpha = _open ? 0.72f : 0.0f;
    // The key's name is read only on a rebuild, so a changed binding shows up in the hint at the
    // next one.
    _hint->set_text(Keybinds::label_of(ACTION) + "  to chat");
    _hint->set_visible(!read_only && !_open && !_shown.empty());
    queue_redraw();
}

void GameChat::_draw(CanvasCommandList& canvas) {
    if (_panel_alpha <= 0.0f) return;
    StyleBoxFlat box;
    box.bg_color = Color(0.04f, 0.02f, 0.08f, _panel_alpha);
    box.set_corner_radius_all(6);
    box.draw(canvas, Rect2{0, 0, size().x, size().y});
}

}  // namespace qel
