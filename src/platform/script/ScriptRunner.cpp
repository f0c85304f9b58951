/*
 * Plays steps as a small state machine driven once per frame. before_frame() runs _play() on the
 * step at _index, and on those after it, until one asks for a frame or the run ends. _phase, the
 * frames that step has had, tells _play() what is due next, and after_frame() raises it. Input
 * goes out through _pointer_to(), _button() and _key(), which remember the pointer, the held
 * buttons and the held keys so that later events agree with earlier ones. _fail() stores the
 * message and stops the run.
 */
#include "platform/script/ScriptRunner.h"

#include <utility>

#include "platform/image/Image.h"
#include "platform/image/PngCodec.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/io/ContainedFile.h"
#include "platform/scene/SceneTree.h"
#include "platform/script/ArenaView.h"
#include "platform/script/LayoutCheck.h"
#include "platform/script/ScriptHost.h"
#include "platform/script/WidgetLookup.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

using Kind = ScriptStep::Kind;

bool is_wheel(int button) { return button >= MouseButton::WHEEL_UP && button <= MouseButton::WHEEL_RIGHT; }

}  // namespace

// The tree, router, host and arena are kept as references and must outlive the runner.
ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, SceneTree& tree, InputRouter& router, ScriptHost& host,
                           const ArenaView& arena, std::filesystem::path shots)
    : _steps(std::move(steps)), _tree(tree), _router(router), _host(host), _arena(arena), _shots(std::move(shots)) {}

// A step that is done makes way for the next in the same call, so no idle frame falls between
// steps. A click sends its press at phase 0 and its release at phase 1; at phase 2 it is done, and
// the next step starts before that same frame.
ScriptRunner::State ScriptRunner::before_frame() {
    _framed = false;
    while (_state == State::RUNNING) {
        if (_index >= _steps.size()) {
            _state = State::DONE;
            break;
        }
        const Next next = _play(_steps[_index]);
        if (next == Next::FRAME) {
            _framed = true;
            break;
        }
        if (next == Next::STOP) break;
        ++_index;
        _phase = 0;
    }
    return _state;
}

// _framed makes a repeated call do nothing: the phase rises once per frame asked for, not once per
// call.
ScriptRunner::State ScriptRunner::after_frame() {
    if (_state != State::RUNNING || !_framed) return _state;
    _framed = false;
    const ScriptStep& step = _steps[_index];
    // The picture exists only after the frame was drawn, so the saving happens here and not in
    // _play(). A failure sets _state, which the return below reports.
    if (step.kind == Kind::SCREENSHOT && _phase == 0) _save_screenshot(step);
    ++_phase;
    return _state;
}

ScriptRunner::State ScriptRunner::run(const std::function<bool()>& frame) {
    while (before_frame() == State::RUNNING) {
        if (!frame()) {
            closed();
            break;
        }
        after_frame();
    }
    return _state;
}

// Once the run has ended this changes nothing, so a program closing after quit keeps its DONE; a
// step that makes the program close ends the run FAILED.
void ScriptRunner::closed() {
    if (_state != State::RUNNING) return;
    _framed = false;
    _fail("the program closed before the script ended");
}

ScriptRunner::Next ScriptRunner::_fail(std::string why) {
    _state = State::FAILED;
    _failure = "step " + std::to_string(_index + 1);
    // An empty script closed before the first before_frame() has no step to describe.
    if (_index < _steps.size()) _failure += " (" + _steps[_index].describe() + ")";
    _failure += ": " + why;
    return Next::STOP;
}

KeyModifiers ScriptRunner::_modifiers() const {
    KeyModifiers m;
    auto held = [this](int a, int b) { return _keys.count(a) > 0 || _keys.count(b) > 0; };
    m.shift = held(Key::LEFT_SHIFT, Key::RIGHT_SHIFT);
    m.ctrl = held(Key::LEFT_CTRL, Key::RIGHT_CTRL);
    m.alt = held(Key::LEFT_ALT, Key::RIGHT_ALT);
    m.meta = held(Key::LEFT_META, Key::RIGHT_META);
    return m;
}

void ScriptRunner::_pointer_to(Vector2 at) {
    MouseMotionInput m;
    m.position = at;
    // Taken before _pointer moves on, as it is the distance from the last scripted position.
    m.relative = at - _pointer;
    m.button_mask = _buttons;
    m.modifiers = _modifiers();
    _pointer = at;
    _router.dispatch(InputEvent(m));
}

void ScriptRunner::_button(int button, bool down) {
    MouseButtonInput b;
    b.button = button;
    b.pressed = down;
    b.position = _pointer;
    b.modifiers = _modifiers();
    // A wheel notch is not held, so it stays out of the mask that later motion events carry.
    if (!is_wheel(button)) {
        if (down) _buttons |= MouseButton::mask(button);
        else _buttons &= ~MouseButton::mask(button);
    }
    _router.dispatch(InputEvent(b));
}

void ScriptRunner::_key(int physical, bool down) {
    // The set changes before the modifiers are read, so pressing Shift already carries shift and
    // its release does not, unless the other Shift is still held.
    if (down) _keys.insert(physical);
    else _keys.erase(physical);
    KeyInput k;
    k.physical = physical;
    k.key = Key::layout_code_of(physical);
    k.pressed = down;
    k.modifiers = _modifiers();
    k.unicode = InputEvent::typed_char(k.key, k.modifiers);
    _router.dispatch(InputEvent(k));
}

void ScriptRunner::_save_screenshot(const ScriptStep& step) {
    const Image& shot = _host.captured();
    if (shot.empty()) {
        _fail("no picture of the frame could be read back");
        return;
    }
    const std::vector<uint8_t> png = PngCodec::encode(shot);
    std::string error;
    if (png.empty()) error = "the picture could not be encoded";
    else ContainedFile::write(_shots, step.target, png, error);
    if (!error.empty()) _fail(error);
}

ScriptRunner::Target ScriptRunner::_target(const ScriptStep& s, bool enabled) const {
    Target t;
    if (s.hud) {
        t.at = _arena.spot(s.target, t.problem);
        return t;
    }
    const WidgetLookup::Found w = WidgetLookup::find(*_tree.root(), UiViewport::of(_tree), s.target, enabled);
    if (w.control) t.at = w.centre;
    else t.problem = w.problem;
    return t;
}

ScriptRunner::Next ScriptRunner::_play(const ScriptStep& s) {
    const int p = _phase;
    switch (s.kind) {
        case Kind::WAIT: return p < s.frames ? Next::FRAME : Next::DONE_STEP;
        case Kind::WAIT_FOR: {
            const Target t = _target(s, false);
            if (t.at) return Next::DONE_STEP;
            // The lookup comes before this test, so a widget that appears in the last allowed
            // frame still counts. With frames at 1 there are two looks, at phases 0 and 1.
            if (p >= s.frames) return _fail(t.problem + " after " + std::to_string(s.frames) + " frames");
            return Next::FRAME;
        }
        case Kind::CLICK:
        case Kind::HOVER: {
            if (p == 0) {
                // Only click passes enabled as true. The place is looked up once, so the release
                // goes to the same point even if the widget moves meanwhile.
                const Target t = _target(s, s.kind == Kind::CLICK);
                if (!t.at) return _fail(t.problem);
                _pointer_to(*t.at);
                if (s.kind == Kind::CLICK) _button(s.code, true);
                return Next::FRAME;
            }
            if (s.kind == Kind::CLICK && p == 1) {
                _button(s.code, false);
                return Next::FRAME;
            }
            return Next::DONE_STEP;
        }
        case Kind::PRESS:
        case Kind::HOLD:
        case Kind::RELEASE: {
            const bool mouse = s.input == ScriptStep::Input::MOUSE_BUTTON;
            auto send = [&](bool down) { mouse ? _button(s.code, down) : _key(s.code, down); };
            if (p == 0) {
                if (s.kind == Kind::RELEASE) {
                    const bool held = mouse ? (_buttons & MouseButton::mask(s.code)) != 0 : _keys.count(s.code) > 0;
                    if (!held) return _fail(s.target + " is not held");
                }
                send(s.kind != Kind::RELEASE);
                // A wheel notch is its press and release at once, as the backend reads one.
                if (mouse && is_wheel(s.code)) send(false);
                return Next::FRAME;
            }
            // The release leaves the key up even if an earlier hold had it down.
            if (s.kind == Kind::PRESS && p == 1 && !(mouse && is_wheel(s.code))) {
                send(false);
                return Next::FRAME;
            }
            return Next::DONE_STEP;
        }
        case Kind::MOVE: {
            if (p > 0) return Next::DONE_STEP;
            Vector2 at = s.point;
            if (s.arena) {
                const std::optional<Vector2> shown = _arena.window_point(s.point);
                if (!shown) return _fail("no arena is on screen");
                at = *shown;
            }
            _pointer_to(at);
            return Next::FRAME;
        }
        case Kind::TYPE:
            if (p > 0) return Next::DONE_STEP;
            _router.dispatch(InputEvent::text(s.target));
            return Next::FRAME;
        case Kind::RESIZE: {
            const Vector2 want{static_cast<float>(s.width), static_cast<float>(s.height)};
            if (p == 0) {
                _host.resize(s.width, s.height);
                return Next::FRAME;
            }
            if (_host.window_size() == want) return Next::DONE_STEP;
            // The request goes out at phase 0 and the size is read from phase 1 on, so even a
            // matching window costs one frame. Phase 120 still waits; phase 121 fails.
            if (p > RESIZE_FRAMES) {
                const Vector2 has = _host.window_size();
                return _fail("the window kept its size of " + std::to_string(int(has.x)) + " x " +
                             std::to_string(int(has.y)));
            }
            return Next::FRAME;
        }
        case Kind::SCREENSHOT:
            if (p > 0) return Next::DONE_STEP;
            _host.capture_next_frame();
            return Next::FRAME;
        case Kind::CHECK_LAYOUT: {
            const UiViewport* vp = UiViewport::of(_tree);
            if (!vp) return _fail("no window is laid out");
            // No frame is run first, so this judges the screen as the last frame left it.
            const std::vector<std::string> faults = LayoutCheck::faults(*_tree.root(), *vp);
            if (faults.empty()) return Next::DONE_STEP;
            std::string why = "at " + std::to_string(int(vp->logical_size().x)) + " x " +
                              std::to_string(int(vp->logical_size().y)) + ": ";
            for (size_t i = 0; i < faults.size(); ++i) why += (i ? "; " : "") + faults[i];
            return _fail(why);
        }
        // _index stays on this step, and steps after it are not played.
        case Kind::QUIT: _state = State::DONE; return Next::STOP;
    }
    return Next::DONE_STEP;
}

}  // namespace qel
