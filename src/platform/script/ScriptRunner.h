#pragma once
// Plays a script's steps on a running program, one frame at a time, through
// the program's own input path: every key, button, pointer move and typed
// text is dispatched by the program's InputRouter as the window backend
// dispatches what it reads, so the shipped handlers (the input map, the
// window keys, the widgets, the game's own stages) see nothing else.
//
// The caller runs its frames: before_frame() before each, after_frame()
// after it, until the runner is no longer RUNNING. Per step:
//   wait N        N frames;
//   wait_for W    frames until widget W can be used (at most the step's frames);
//   click W       the pointer to W's centre and the button down, a frame, up, a frame;
//                 (wait_for, click and hover "in" the HUD name a spot the game's
//                 interface draws, found through the ArenaView);
//   hover W       the pointer to W's centre, a frame;
//   press K       key or button K down, a frame, up, a frame (a wheel notch in one frame);
//   hold/release  K down (or up), a frame;
//   move [x, y]   the pointer there (window units, or arena units through the
//                 ArenaView), a frame;
//   type T        T as committed text, a frame;
//   resize [w,h]  the window asked for the size, frames until it has it;
//   screenshot P  the next frame written as a PNG at P inside the shots folder;
//   check_layout  fails naming what LayoutCheck finds on screen (no frame);
//   quit          the run ends.
// A step that cannot be done (no such widget, one hidden or disabled, no
// arena on screen, a screenshot that cannot be written) ends the run FAILED
// with a message naming the step's number (from 1) and what was wrong. The
// last step done ends it DONE.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gfx/Vector2.h"
#include "platform/input/InputEvent.h"
#include "platform/script/ScriptStep.h"

namespace qel {

class ArenaView;
class InputRouter;
class ScriptHost;
class SceneTree;

class ScriptRunner {
public:
    enum class State { RUNNING, DONE, FAILED };
    // The exit code of a program whose script failed.
    static constexpr int EXIT_FAILED = 3;
    // Frames a resize may take to reach the window.
    static constexpr int RESIZE_FRAMES = 120;

    // `shots`: the folder screenshot paths are relative to (the script's own).
    ScriptRunner(std::vector<ScriptStep> steps, SceneTree& tree, InputRouter& router, ScriptHost& host,
                 const ArenaView& arena, std::filesystem::path shots);

    // Sends what the current steps send before this frame. RUNNING: run a
    // frame, then after_frame().
    State before_frame();
    State after_frame();
    // Runs the whole script; `frame` runs one frame and answers false once
    // the program closed.
    State run(const std::function<bool()>& frame);
    // The program closed by itself while the script was running.
    void closed();

    State state() const { return _state; }
    // "step 4 (click "Local match"): no widget is named or shows "Local match"".
    const std::string& failure() const { return _failure; }
    // The exit code the run asks for: 0, or EXIT_FAILED.
    int exit_code() const { return _state == State::FAILED ? EXIT_FAILED : 0; }
    // The step being played (from 0).
    size_t step_index() const { return _index; }

private:
    enum class Next { FRAME, DONE_STEP, STOP };
    // Where a step's widget or spot is, or why it cannot be used.
    struct Target {
        std::optional<Vector2> at;
        std::string problem;
    };
    Target _target(const ScriptStep& s, bool enabled) const;
    Next _play(const ScriptStep& step);
    Next _fail(std::string why);
    void _pointer_to(Vector2 at);
    void _button(int button, bool down);
    void _key(int physical, bool down);
    KeyModifiers _modifiers() const;
    void _save_screenshot(const ScriptStep& step);

    std::vector<ScriptStep> _steps;
    SceneTree& _tree;
    InputRouter& _router;
    ScriptHost& _host;
    const ArenaView& _arena;
    std::filesystem::path _shots;
    State _state = State::RUNNING;
    std::string _failure;
    size_t _index = 0;
    // Frames the current step has run.
    int _phase = 0;
    bool _framed = false;
    Vector2 _pointer;
    unsigned _buttons = 0;
    std::set<int> _keys;
};

}  // namespace qel
