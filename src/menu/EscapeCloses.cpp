/*
 * Turns an unhandled Escape press into one call of the screen's close callback, provided the
 * parent is a visible canvas item. Key repeats are ignored, so holding Escape closes one thing.
 */
#include "menu/EscapeCloses.h"

#include <utility>

#include "platform/gfx/CanvasItem.h"
#include "platform/input/EscapeKey.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputRouter.h"

namespace qel {

EscapeCloses::EscapeCloses(std::function<bool()> close_top) : Node("EscapeCloses"), _close_top(std::move(close_top)) {
    add_to_group(InputRouter::UNHANDLED_GROUP);
}

void EscapeCloses::on_unhandled_input(InputEvent& event) {
    const KeyInput* k = event.as_key();
    if (!k || !k->pressed || k->echo || !EscapeKey::is(*k) || !_close_top) return;
    // A screen out of sight (the menu behind a match) closes nothing.
    const auto* screen = dynamic_cast<const CanvasItem*>(parent());
    if (!screen || !screen->is_visible_in_tree()) return;
    // When nothing was closed the event stays unconsumed.
    if (_close_top()) event.consume();
}

}  // namespace qel
