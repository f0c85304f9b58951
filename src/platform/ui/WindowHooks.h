#pragma once
// What the widgets ask of the window they live in. The window backend fills
// these in; headless runs leave them empty and the viewport answers from its
// own state (an in-process clipboard, a full-screen flag nobody shows).

#include <functional>
#include <string>

#include "platform/gfx/Rect2.h"
#include "platform/ui/UiTypes.h"

namespace qel {

struct WindowHooks {
    std::function<void(bool)> set_fullscreen;
    std::function<bool()> is_fullscreen;
    // Text input (and the IME) on, with the caret's rectangle in window
    // pixels so candidate lists open beside it; off again.
    std::function<void(Rect2)> start_text_input;
    std::function<void()> stop_text_input;
    std::function<std::string()> get_clipboard;
    std::function<void(const std::string&)> set_clipboard;
    std::function<void(CursorShape)> set_cursor;
};

}  // namespace qel
