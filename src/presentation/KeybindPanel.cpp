/*
 * Shows the Keybinds table as rows of buttons and turns presses into new bindings. start_capture
 * stores the action and slot that wait for a key; the hook set by attach hands events to
 * handle_capture, which binds, cancels or clears. The panel keeps no key lists of its own: it
 * changes them through Keybinds, and _fill reads them back into the button texts. A change either
 * calls _fill at once or sets _refill, which on_process acts on.
 */
#include "presentation/KeybindPanel.h"

#include <algorithm>
#include <memory>

#include "platform/input/EscapeKey.h"
#include "platform/input/InputRouter.h"
#include "platform/input/MouseButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/HBoxContainer.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/StyleBoxFlat.h"
#include "presentation/Keybinds.h"
#include "ui/UiKit.h"

namespace qel {

namespace {

// Waiting wins over hover: a waiting button has the same frame in both cases.
std::shared_ptr<StyleBoxFlat> key_box(bool waiting, bool hover) {
    auto b = std::make_shared<StyleBoxFlat>();
    b->set_corner_radius_all(4);
    if (waiting) {
        b->bg_color = Color(UiKit::GOLD.r, UiKit::GOLD.g, UiKit::GOLD.b, 0.22f);
        b->border_color = UiKit::GOLD;
        b->set_border_width_all(2);
    } else {
        b->bg_color = Color(1, 1, 1, hover ? 0.1f : 0.05f);
        b->border_color = Color(1, 1, 1, hover ? 0.35f : 0.15f);
        b->set_border_width_all(1);
    }
    return b;
}

}  // namespace

KeybindPanel::KeybindPanel() : VBoxContainer("KeybindPanel") {
    set_process(true);
    add_theme_constant_override("separation", 10);
    auto* head = make_child<HBoxContainer>("Head");
    head->add_theme_constant_override("separation", 10);
    auto hint = UiKit::label(HINT, 14, UiKit::MUTED);
    hint->set_autowrap(AutowrapMode::WORD);
    hint->set_h_size_flags(SizeFlags::EXPAND_FILL);
    hint->set_v_size_flags(SizeFlags::SHRINK_CENTER);
    head->add(std::move(hint));
    Button* reset = head->add(UiKit::link("Reset to defaults", 14));
    reset->pressed.connect(this, [this]() { reset_defaults(); });
    _scroll = make_child<ScrollContainer>();
    _scroll->set_custom_minimum_size({0, LIST_HEIGHT});
    _scroll->set_v_size_flags(SizeFlags::EXPAND_FILL);
    _rows = _scroll->make_child<VBoxContainer>("Rows");
    _rows->add_theme_constant_override("separation", 4);
    _rows->set_h_size_flags(SizeFlags::EXPAND_FILL);
    _note_label = add(UiKit::label("", 14, UiKit::GOLD));
    // The order matters: _fill walks the buttons that _build made and writes to _note_label, so
    // both must exist by then.
    _build();
    _fill();
}

void KeybindPanel::attach(InputRouter& router) {
    router.add_pre_widget_hook([this](InputEvent& e) { handle_capture(e); }, this);
}

// The capture is asked first, so a waiting slot shows the prompt instead of its old key. Key lists
// have no gaps: an action with two keys shows "-" in slot 2.
std::string KeybindPanel::button_text(const std::string& action, int slot) const {
    if (_capture.first == action && _capture.second == slot) return WAITING;
    // This loads the settings each time, which is why _fill belongs after a change and not in
    // every frame.
    const std::vector<int> keys = Keybinds::keys(action);
    if (slot < 0 || slot >= static_cast<int>(keys.size())) return "-";
    return Keybinds::key_name(keys[static_cast<size_t>(slot)]);
}

void KeybindPanel::_build() {
    // Key buttons share the row's spare room with the label, so the waiting
    // text fits where the page is wide enough.
    constexpr float key_width = 128.0f;
    // Rows follow the table's order, since _fill and handle_capture use the row index to look the
    // action up in ACTIONS again.
    for (const Keybinds::Action& a : Keybinds::ACTIONS) {
        const std::string action(a.name);
        auto* row = _rows->make_child<HBoxContainer>(action);
        row->add_theme_constant_override("separation", 8);
        auto label = UiKit::label(std::string(a.label), 16);
        label->set_h_size_flags(SizeFlags::EXPAND_FILL);
        label->set_v_size_flags(SizeFlags::SHRINK_CENTER);
        row->add(std::move(label));
        std::vector<Button*> buttons;
        for (int slot = 0; slot < Keybinds::SLOTS; ++slot) {
            auto b = std::make_unique<Button>();
            b->set_custom_minimum_size({key_width, 34});
            b->set_h_size_flags(SizeFlags::EXPAND_FILL);
            b->set_focus_mode(FocusMode::NONE);
            b->set_cursor_shape(CursorShape::POINTING_HAND);
            b->set_text_overrun(OverrunBehavior::CLIP);
            b->add_theme_font_override("font", UiKit::bold_font());
            b->add_theme_font_size_override("font_size", 14);
            b->add_theme_color_override("font_hover_color", UiKit::GOLD);
            b->add_theme_color_override("font_disabled_color", UiKit::MUTED);
            // Named for scripts and tests: "move_left 0".
            b->set_name(action + " " + std::to_string(slot));
            Button* raw = row->add(std::move(b));
            // action and slot are captured by value, because the loop's variables are gone by the
            // time the button is pressed.
            raw->pressed.connect(this, [this, action, slot]() { start_capture(action, slot); });
            buttons.push_back(raw);
        }
        _buttons.push_back(std::move(buttons));
    }
    for (const auto& [name, text] : {std::pair{"Cast and aim", "Left mouse"}, std::pair{"Cancel", "Right mouse"}}) {
        auto* row = _rows->make_child<HBoxContainer>(name);
        row->add_theme_constant_override("separation", 8);
        auto label = UiKit::label(name, 16, UiKit::MUTED);
        label->set_h_size_flags(SizeFlags::EXPAND_FILL);
        label->set_v_size_flags(SizeFlags::SHRINK_CENTER);
        row->add(std::move(label));
        auto b = std::make_unique<Button>(text);
        // Three key widths and the two gaps of 8 between them make 400; with the stretch ratio of
        // 3 the one wide button matches the three key buttons of the rows above.
        b->set_custom_minimum_size({128 * 3 + 16, 34});
        b->set_h_size_flags(SizeFlags::EXPAND_FILL);
        b->set_stretch_ratio(3.0f);
        b->set_disabled(true);
        b->add_theme_stylebox_override("disabled", key_box(false, false));
        b->add_theme_color_override("font_disabled_color", UiKit::MUTED);
        row->add(std::move(b));
    }
}

// The rows never change shape; every change renews their texts and frames.
void KeybindPanel::_fill() {
    for (size_t row = 0; row < _buttons.size(); ++row) {
        const std::string action(Keybinds::ACTIONS[row].name);
        for (size_t slot = 0; slot < _buttons[row].size(); ++slot) {
            Button* b = _buttons[row][slot];
            const std::string text = button_text(action, static_cast<int>(slot));
            // The prompt text itself marks the waiting button, so it must differ from every key
            // name.
            const bool waiting = text == WAITING;
            b->set_text(text);
            for (const char* state : {"normal", "pressed", "disabled"})
                b->add_theme_stylebox_override(state, key_box(waiting, false));
            b->add_theme_stylebox_override("hover", key_box(waiting, true));
            b->add_theme_color_override("font_color", waiting ? UiKit::GOLD : text == "-" ? UiKit::MUTED : UiKit::TEXT);
        }
    }
    _note_label->set_text(_note);
}

void KeybindPanel::reset_defaults() {
    Keybinds::reset_all();
    _capture = {};
    _note = "Keys reset to their defaults.";
    _fill();
}

// A new start replaces the last one, so at most one slot waits at a time.
void KeybindPanel::start_capture(const std::string& action, int slot) {
    _capture = {action, slot};
    _note.clear();
    _fill();
}

void KeybindPanel::clear(const std::string& action, int slot) {
    _capture = {};
    Keybinds::clear_slot(action, slot);
    // The buttons keep their old texts until the next on_process.
    _refill = true;
}

void KeybindPanel::_bind(int code) {
    // This copies the pair, because the next line empties _capture while bind still needs the
    // action's name.
    const auto [action, slot] = _capture;
    _capture = {};
    // A code that cannot be bound, 0 included, is refused by bind, which returns an empty name.
    // The wait is over all the same and the old keys stand.
    const std::string lost = Keybinds::bind(action, slot, code);
    if (!lost.empty()) _note = Keybinds::key_name(code) + " was on " + lost + " - it is yours now.";
    _fill();
}

void KeybindPanel::handle_capture(InputEvent& event) {
    // Comes before the test for a wait, so a slot can be cleared whether or not one is running.
    if (const MouseButtonInput* b = event.as_mouse_button(); b && b->pressed && b->button == MouseButton::RIGHT) {
        // A right click on a key button clears its slot (and ends any wait).
        for (size_t row = 0; row < _buttons.size(); ++row)
            for (size_t slot = 0; slot < _buttons[row].size(); ++slot)
                if (_buttons[row][slot]->global_rect().contains(b->position)) {
                    event.consume();
                    clear(std::string(Keybinds::ACTIONS[row].name), static_cast<int>(slot));
                    return;
                }
    }
    if (!capturing() || !is_inside_tree()) return;
    if (const MouseButtonInput* b = event.as_mouse_button(); b && b->pressed) {
        // code_of gives 0 for the left and right buttons. Left ends the wait, a right click away
        // from the key buttons leaves it running, and neither is consumed here.
        if (const int code = Keybinds::code_of(event); code != 0) {
            event.consume();
            _bind(code);
        } else if (b->button == MouseButton::LEFT) {
            // The click goes on to the widgets: a click on another key
            // button starts a new wait there.
            _capture = {};
            _refill = true;
        }
        return;
    }
    const KeyInput* k = event.as_key();
    // Releases and repeats pass on, so the wait ends only on a fresh press.
    if (!k || !k->pressed || k->echo) return;
    event.consume();
    // Has to come before _bind, or Escape would be handed to Keybinds as the new key.
    if (EscapeKey::is(*k)) {
        _capture = {};
        _fill();
        return;
    }
    _bind(Keybinds::code_of(event));
}

// Turning this on takes effect in on_process. Turning it off restores the height here, since
// on_process then leaves it alone.
void KeybindPanel::set_page_scrolls(bool on) {
    _page_scrolls = on;
    if (!on) _scroll->set_custom_minimum_size({0, LIST_HEIGHT});
}

void KeybindPanel::on_process(double) {
    // The rows' height is known once the fonts are: followed every frame.
    if (_page_scrolls) {
        // Rows 600 px high make the area 600, while rows of 300 leave it at LIST_HEIGHT, 460. The
        // comparison skips setting a height that is already in place.
        const float want = std::max(LIST_HEIGHT, _rows->combined_minimum_size().y);
        if (_scroll->custom_minimum_size().y != want) _scroll->set_custom_minimum_size({0, want});
    }
    // However many changes set the flag since the last frame, they cost one refill.
    if (!_refill) return;
    _refill = false;
    _fill();
}

}  // namespace qel
