#pragma once
// A seat's spell bar on the match's interface layer: the widget container
// named after its bar ("SpellbookPanel_%d"), anchored at the bottom centre,
// 600 px wide from 72 to 6 px above the bottom edge, growing sideways both
// ways and upward when its row of buttons needs more. It is shown while the
// match shows its bar. A headless bar (the classic HUD draws the bar then)
// draws nothing and lets the pointer through; otherwise the row of buttons is
// drawn here and a left press on a button is the bar's own slot press, so a
// click reaches the match exactly as the bar's number key does.

#include <string>

#include "match/SpellbookPanel.h"
#include "platform/input/InputEvent.h"
#include "platform/scene/ObjectRef.h"
#include "platform/ui/Control.h"

namespace qel {

class WorldClick;

class SpellbookPanelWidget : public Control {
public:
    static constexpr float ANCHOR_X = 0.5f;
    static constexpr float ANCHOR_Y = 1.0f;
    static constexpr float LEFT = -300.0f, TOP = -72.0f, RIGHT = 300.0f, BOTTOM = -6.0f;

    explicit SpellbookPanelWidget(SpellbookPanel& bar);

    SpellbookPanel* bar() const { return _bar.get(); }
    // Follows the bar: shown or hidden, headless or drawn, redrawn.
    void sync();
    // Places the widget on a screen of this size from its anchors, offsets and
    // grow directions (the interface layer has no viewport to lay it out).
    void fit(Vector2 screen);
    // The screen rectangle the anchors and offsets give on a screen of this
    // size for a row needing `minimum` (grown about the centre and upward).
    static Rect2 place(Vector2 screen, Vector2 minimum);

    // A pointer event in screen pixels; true when the bar answered it (a press
    // on a button, also on an exhausted one, is taken and kept from the world).
    bool handle_pointer(const InputEvent& event, WorldClick* world_click);
    int hover() const { return _hover; }
    // The hovered button's text: name, type and category, description, charges.
    std::string tooltip_at(Vector2 local) const override;

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;

private:
    int _slot_at(Vector2 screen) const;
    ObjectRef<SpellbookPanel> _bar;
    int _hover = -1;
};

}  // namespace qel
