#pragma once
// SDL events as the widgets take them: pointer motion, buttons and wheel,
// keys (by what the layout prints, so Ctrl+C follows the letter), committed
// text and IME composition, the window's size and the pointer leaving it.
// Positions stay in window units; the viewport applies the content scale.

#include <optional>

#include "platform/ui/UiEvent.h"

union SDL_Event;

namespace qel {

class SdlUiEvents {
public:
    static std::optional<UiEvent> translate(const SDL_Event& event);
    // An SDL keycode as a widget key (OTHER for keys the widgets ignore).
    static UiKey key_of(int sdl_keycode);
};

}  // namespace qel
