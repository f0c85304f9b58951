#pragma once
// The look and the number keys of a seat's spell bar panel. The panel
// itself (lists, charges, selection, the pick event) is match state; this
// view only reads it and hands picks to _on_button_pressed, so charges change
// only from the match's tick.
//
// Number keys go by the key's meaning in the keyboard layout (the digit the
// layout prints), not its place and not the number pad: 1..9 pick slots
// 0..8 and 0 picks slot 9. A key for a slot in the list is consumed, also
// when the slot is exhausted and the pick refused; others pass on.

#include <string>

#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/Rect2.h"
#include "platform/input/InputEvent.h"

namespace qel {

class SpellbookPanel;
struct Spell;

class SpellbookPanelView {
public:
    static constexpr float BUTTON = 52.0f;
    static constexpr float GAP = 4.0f;

    // The slot a key picks, -1 for none.
    static int slot_for_key(const KeyInput& key);
    // A press while the panel is shown; true when consumed.
    static bool handle_key(SpellbookPanel& panel, bool visible, InputEvent& event);

    static std::string tooltip(const Spell& spell, int charges);
    // The full look: a centred row of buttons in the area (screen pixels).
    static void draw(CanvasCommandList& c, const SpellbookPanel& panel, Rect2 area, int hover = -1);
    // The slot under a point of the full look, -1 for none.
    static int hit(const SpellbookPanel& panel, Rect2 area, Vector2 at);

private:
    static Rect2 _button(const SpellbookPanel& panel, Rect2 area, int slot);
    static void _draw_picture(CanvasCommandList& c, const Spell& spell, Rect2 button);
};

}  // namespace qel
