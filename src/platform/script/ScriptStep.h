#pragma once
// One step of a script that drives the program as a person would: what it
// does, its target and its numbers, as the script file gave them once they
// were checked.

#include <string>

#include "platform/gfx/Vector2.h"

namespace qel {

struct ScriptStep {
    enum class Kind {
        WAIT,
        WAIT_FOR,
        CLICK,
        HOVER,
        PRESS,
        HOLD,
        RELEASE,
        MOVE,
        TYPE,
        RESIZE,
        SCREENSHOT,
        CHECK_LAYOUT,
        QUIT
    };
    // What a press, hold or release works: a key or a mouse button.
    enum class Input { KEY, MOUSE_BUTTON };

    Kind kind = Kind::WAIT;
    // The action's word in the file ("click"), for messages.
    std::string verb;
    // A widget's name or text (wait_for, click, hover; a spot of the match's
    // interface, such as "spell 2", when `hud`), the key or button
    // as written (press, hold, release), the text to type, or the
    // screenshot's path relative to the script's folder.
    std::string target;
    // wait: frames to run; wait_for: frames to wait at most.
    int frames = 0;
    Input input = Input::KEY;
    // A Key physical code or a MouseButton index (press, hold, release;
    // click: the button, left by default).
    int code = 0;
    // move: the point; in the arena's units when `arena`, else window units.
    Vector2 point;
    bool arena = false;
    // wait_for, click, hover: the target names a spot the match's interface draws.
    bool hud = false;
    // resize: the window's new size in window units.
    int width = 0;
    int height = 0;

    // The step as a person reads it: `click "Local match"`, `wait 30`.
    std::string describe() const;
};

}  // namespace qel
