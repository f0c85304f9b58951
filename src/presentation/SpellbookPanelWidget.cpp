/*
 * Shows a seat's spell bar and turns pointer events into slot picks; the spells and charges stay
 * in the bar. The minimum size feeds place(), and fit() applies the result as position and size,
 * which both hit tests and drawing rely on. sync() has to run again after the bar changes, since
 * visibility, mouse filter and minimum size are taken from it there.
 */
#include "presentation/SpellbookPanelWidget.h"

#include <algorithm>

#include "core/WorldClick.h"
#include "platform/input/MouseButton.h"
#include "presentation/SpellbookPanelView.h"

namespace qel {

SpellbookPanelWidget::SpellbookPanelWidget(SpellbookPanel& bar) : Control(bar.name()), _bar(&bar) {
    set_anchor(Side::LEFT, ANCHOR_X);
    set_anchor(Side::RIGHT, ANCHOR_X);
    set_anchor(Side::TOP, ANCHOR_Y);
    set_anchor(Side::BOTTOM, ANCHOR_Y);
    set_offsets(LEFT, TOP, RIGHT, BOTTOM);
    set_grow_horizontal(GrowDirection::BOTH);
    set_grow_vertical(GrowDirection::BEGIN);
    hide();
    sync();
}

void SpellbookPanelWidget::sync() {
    const SpellbookPanel* b = _bar.get();
    const bool headless = !b || b->headless;
    set_mouse_filter(headless ? MouseFilter::IGNORE : MouseFilter::STOP);
    set_visible(b && b->shown);
    // handle_pointer ignores events while hidden and so could not clear the hover; without this
    // the old button would still be lit when the bar is shown again.
    if (!is_visible()) _hover = -1;
    update_minimum_size();
    queue_redraw();
}

Vector2 SpellbookPanelWidget::_minimum_size() const {
    const SpellbookPanel* b = _bar.get();
    if (!b || b->headless || b->spells.empty()) return {};
    const float n = static_cast<float>(b->spells.size());
    // The row of buttons inside the frame's margins (8 px at the sides, 6 at top and bottom).
    return {n * SpellbookPanelView::BUTTON + (n - 1) * SpellbookPanelView::GAP + 16.0f,
            SpellbookPanelView::BUTTON + 12.0f};
}

Rect2 SpellbookPanelWidget::place(Vector2 screen, Vector2 minimum) {
    float left = ANCHOR_X * screen.x + LEFT, right = ANCHOR_X * screen.x + RIGHT;
    float top = ANCHOR_Y * screen.y + TOP, bottom = ANCHOR_Y * screen.y + BOTTOM;
    // Ten buttons need 10 * 52 + 9 * 4 + 16 = 572 px and fit in the 600; twelve need 684, so each
    // side moves out by 42 and the centre stays put.
    if (right - left < minimum.x) {
        const float grow = (minimum.x - (right - left)) / 2.0f;
        left -= grow;
        right += grow;
    }
    if (bottom - top < minimum.y) top = bottom - minimum.y;
    return Rect2{left, top, right - left, bottom - top};
}

void SpellbookPanelWidget::fit(Vector2 screen) {
    const Rect2 r = place(screen, combined_minimum_size());
    set_position(r.position);
    set_size(r.size);
}

int SpellbookPanelWidget::_slot_at(Vector2 screen) const {
    const SpellbookPanel* b = _bar.get();
    if (!b || b->headless || !is_visible()) return -1;
    return SpellbookPanelView::hit(*b, Rect2{{0, 0}, size()}, screen - position());
}

bool SpellbookPanelWidget::handle_pointer(const InputEvent& event, WorldClick* world_click) {
    SpellbookPanel* b = _bar.get();
    const auto at = event.position();
    if (!b || b->headless || !is_visible() || !at) return false;
    const int slot = _slot_at(*at);
    // Motion updates the hover but is not consumed, so others can still follow the pointer.
    if (event.as_mouse_motion()) {
        if (slot != _hover) queue_redraw();
        _hover = slot;
        return false;
    }
    const MouseButtonInput* button = event.as_mouse_button();
    if (!button || button->button != MouseButton::LEFT || slot < 0) return false;
    // The release over a button is consumed too but picks nothing, so one click is one pick.
    if (!button->pressed) return true;
    if (world_click) world_click->swallow();
    b->_on_button_pressed(slot);
    queue_redraw();
    return true;
}

std::string SpellbookPanelWidget::tooltip_at(Vector2 local) const {
    const SpellbookPanel* b = _bar.get();
    const int slot = _slot_at(local + position());
    // A slot of 0 or more also proves that b is not null, as _slot_at gives -1 without a bar.
    if (slot < 0) return {};
    const Spell* spell = b->spells[static_cast<size_t>(slot)].get();
    const size_t i = static_cast<size_t>(slot);
    // The charge list may be shorter than the spell list; -1 is passed rather than reading past
    // its end.
    return spell ? SpellbookPanelView::tooltip(*spell, i < b->charges_remaining.size() ? b->charges_remaining[i] : -1)
                 : std::string();
}

void SpellbookPanelWidget::_draw(CanvasCommandList& canvas) {
    const SpellbookPanel* b = _bar.get();
    if (!b || b->headless) return;
    SpellbookPanelView::draw(canvas, *b, Rect2{{0, 0}, size()}, _hover);
}

}  // namespace qel
