#pragma once
// Puts the widgets into the input router's widget stage: every logical input
// event the widgets can use is offered to the viewport and consumed when a
// widget used it, so the game's unhandled-input stage sees only the rest.
// Keys are read by their layout code when there is one (shortcuts follow
// the printed letter), else by their place. Wheel notches (button presses
// 4 to 7) become wheel steps. Committed text comes as its text events; an
// input method's composition (SdlUiEvents) does not pass the router.

#include <optional>

#include "platform/ui/UiEvent.h"

namespace qel {

class InputEvent;
class InputRouter;
class UiViewport;

class UiInputBridge {
public:
    static std::optional<UiEvent> translate(const InputEvent& event);
    static UiKey key_of(int physical, int layout);
    static void connect(InputRouter& router, UiViewport& viewport);
};

}  // namespace qel
