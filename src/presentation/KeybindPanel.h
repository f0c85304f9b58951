#pragma once
// The settings page on which a player rebinds the actions of Keybinds: one
// row per action with three key buttons, the fixed rows for casting and
// cancelling, "Reset to defaults" and a note line. A left click on a key
// button waits for the next key or bindable mouse button; while it waits
// the panel looks at every input event before the widgets (a pre-widget
// hook of the router): a key or bindable button is bound (Escape binds
// nothing), a left click anywhere ends the wait and goes on to the widgets.
// A right click on a key button clears its slot. Every change is saved and
// in force at once.

#include <string>
#include <utility>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/ui/VBoxContainer.h"

namespace qel {

class Button;
class InputRouter;
class Label;
class ScrollContainer;

class KeybindPanel : public VBoxContainer {
public:
    static constexpr const char* HINT =
        "Click a key to change it, then press the new one.  Right-click clears it, Esc cancels.";
    static constexpr const char* WAITING = "Press a key or mouse button...";

    KeybindPanel();

    // The rows' scroll area: at least LIST_HEIGHT, taking the spare height.
    static constexpr float LIST_HEIGHT = 460.0f;

    // Looks at events before the widgets while the panel is in the tree.
    void attach(InputRouter& router);
    // In a page that scrolls itself, the rows' area grows to hold every row,
    // so that one scroll bar moves the whole page rather than one inside another.
    void set_page_scrolls(bool on);
    bool page_scrolls() const { return _page_scrolls; }
    // The rows' scroll area.
    const ScrollContainer* list() const { return _scroll; }
    // The pre-widget look at an event (also called directly by tests).
    void handle_capture(InputEvent& event);

    // The player's actions.
    void reset_defaults();
    void start_capture(const std::string& action, int slot);
    void clear(const std::string& action, int slot);

    bool capturing() const { return !_capture.first.empty(); }
    const std::pair<std::string, int>& capture() const { return _capture; }
    const std::string& note() const { return _note; }
    // The text a key button shows.
    std::string button_text(const std::string& action, int slot) const;
    // The key buttons, row by row in table order.
    const std::vector<std::vector<Button*>>& key_buttons() const { return _buttons; }

protected:
    void on_process(double delta) override;

private:
    void _build();
    void _fill();
    void _bind(int code);

    std::pair<std::string, int> _capture;
    std::string _note;
    bool _refill = false;
    Label* _note_label = nullptr;
    ScrollContainer* _scroll = nullptr;
    VBoxContainer* _rows = nullptr;
    bool _page_scrolls = false;
    std::vector<std::vector<Button*>> _buttons;
};

}  // namespace qel
