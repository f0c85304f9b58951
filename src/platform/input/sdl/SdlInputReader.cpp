/*
 * Translates one SDL event at a time into zero or more engine events. feed() is the way in for
 * live input: a focus loss empties the finger table and tells the router, and any other event goes
 * through read(), whose results are dispatched in order. The key, button and modifier lookups keep
 * no state. What lasts between events is the window size, which scales SDL's normalised finger
 * coordinates, and the map from SDL finger ids to small numbers. set_window_size() must therefore
 * run before touches arrive, or they are scaled by 1.
 */
#include "platform/input/sdl/SdlInputReader.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"

namespace qel {

namespace {

// SDL numbers the middle button 2 and the right one 3, the engine the other way round, so bits are
// moved one by one. Middle held is 0x2 in SDL; button_index(2) is 3 and the result 0x4. Buttons
// without an index add no bit, since mask(0) is 0.
unsigned button_mask_of(Uint32 sdl_state) {
    unsigned mask = 0;
    for (int b = 1; b <= 32; ++b)
        if (sdl_state & SDL_BUTTON(b)) mask |= MouseButton::mask(SdlInputReader::button_index(b));
    return mask;
}

Vector2 mouse_position() {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

KeyModifiers SdlInputReader::modifiers_of(std::uint16_t mod) {
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.meta = (mod & KMOD_GUI) != 0;
    return m;
}


void SdlInputReader::set_window_size(int width, int height) {
    // Touch positions are multiplied by this size; the floor of 1 keeps a zero size from
    // collapsing them all to 0.
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

int SdlInputReader::layout_code(std::int32_t sdl_key) {
    // SDL sets this bit on keys that have no character and keeps their scancode in the low bits:
    // F1 is 0x4000003A, which gives 0x3A.
    if (sdl_key & SDLK_SCANCODE_MASK) {
        const int hid = sdl_key & ~SDLK_SCANCODE_MASK;
        return hid > 0 && hid < Key::PHYSICAL_LIMIT ? Key::layout_special(hid) : 0;
    }
    // These keys have character codes in SDL (Return is 13, Delete 127), so the branch above
    // misses them. They must be caught before the range test, which would drop Return and take
    // Delete for a character.
    switch (sdl_key) {
        case SDLK_RETURN: return Key::layout_special(Key::ENTER);
        case SDLK_ESCAPE: return Key::layout_special(Key::ESCAPE);
        case SDLK_BACKSPACE: return Key::layout_special(Key::BACKSPACE);
        case SDLK_TAB: return Key::layout_special(Key::TAB);
        case SDLK_DELETE: return Key::layout_special(Key::DELETE);
        default: break;
    }
    if (sdl_key < 0x20 || sdl_key > 0x10FFFF) return 0;
    return Key::layout_char(static_cast<char32_t>(sdl_key));
}

int SdlInputReader::button_index(int sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT: return MouseButton::LEFT;
        case SDL_BUTTON_MIDDLE: return MouseButton::MIDDLE;
        case SDL_BUTTON_RIGHT: return MouseButton::RIGHT;
        case SDL_BUTTON_X1: return MouseButton::BACK;
        case SDL_BUTTON_X2: return MouseButton::FORWARD;
        default: break;
    }
    // Further buttons follow the forward button.
    const int index = MouseButton::FORWARD + (sdl_button - SDL_BUTTON_X2);
    // Button 6 gives 9 + 1 = 10, and 27 gives 31, the last one accepted. The first test is needed
    // for low numbers: 0 would otherwise come out as 4, a wheel button.
    return sdl_button > SDL_BUTTON_X2 && index <= MouseButton::MAX ? index : 0;
}

void SdlInputReader::install_layout_lookup() {
    // SDL is asked on each call rather than once for a stored table, so the answer follows a
    // change of layout.
    Key::set_layout_lookup([](int physical) {
        if (physical <= SDL_SCANCODE_UNKNOWN || physical >= SDL_NUM_SCANCODES) return 0;
        return layout_code(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(physical)));
    });
}

int SdlInputReader::_finger_index(std::int64_t finger, bool create) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    // A finger beyond the limit gets no entry, so its later motion and release are dropped as well
    // and no release appears without its press.
    if (!create || _fingers.size() >= MAX_FINGERS) return -1;
    // Finds the lowest free number: with 0, 1 and 2 down, lifting 1 makes the next finger 1 again.
    // The loop ends because fewer than MAX_FINGERS numbers are taken here.
    for (int i = 0;; ++i) {
        bool used = false;
        for (const auto& [id, index] : _fingers) used = used || index == i;
        if (!used) return _fingers[finger] = i;
    }
}

std::vector<InputEvent> SdlInputReader::read(const SDL_Event& e) {
    std::vector<InputEvent> out;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyInput k;
            const int scancode = e.key.keysym.scancode;
            k.physical = scancode > 0 && scancode < Key::PHYSICAL_LIMIT ? scancode : 0;
            k.key = layout_code(e.key.keysym.sym);
            k.pressed = e.type == SDL_KEYDOWN;
            k.echo = e.key.repeat != 0;
            k.modifiers = modifiers_of(e.key.keysym.mod);
            // Needs key and modifiers, so it comes after both are set.
            k.unicode = InputEvent::typed_char(k.key, k.modifiers);
            // A key known only by its place or only by its layout code still counts; it is dropped
            // when both are 0.
            if (k.physical || k.key) out.emplace_back(k);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's own copy of a touch
            MouseButtonInput b;
            b.button = button_index(e.button.button);
            if (!b.button) break;
            b.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL gives a click count on releases too, hence the test for a press.
            b.double_click = b.pressed && e.button.clicks >= 2;
            b.position = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            b.modifiers = modifiers_of(static_cast<Uint16>(SDL_GetModState()));
            out.emplace_back(b);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports opposite signs, which this undoes: y = 1 flipped becomes dy
            // = -1, one press and release of WHEEL_DOWN.
            const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const int dy = flip * e.wheel.y, dx = flip * e.wheel.x;
            const Vector2 at = mouse_position();
            auto notches = [&](int count, int button) {
                for (int i = 0; i < std::min(count, MAX_WHEEL_NOTCHES); ++i) {
                    out.push_back(InputEvent::mouse_button(button, true, at));
                    out.push_back(InputEvent::mouse_button(button, false, at));
                }
            };
            notches(dy > 0 ? dy : 0, MouseButton::WHEEL_UP);
            notches(dy < 0 ? -dy : 0, MouseButton::WHEEL_DOWN);
            notches(dx > 0 ? dx : 0, MouseButton::WHEEL_RIGHT);
            notches(dx < 0 ? -dx : 0, MouseButton::WHEEL_LEFT);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            MouseMotionInput m;
            m.position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            m.relative = {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
            m.button_mask = button_mask_of(e.motion.state);
            m.modifiers = modifiers_of(static_cast<Uint16>(SDL_GetModState()));
            out.emplace_back(m);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int index = _finger_index(e.tfinger.fingerId, down);
            if (index < 0) break;
            // The number was looked up first, so the release still carries it while the next
            // finger may reuse it.
            if (!down) _fingers.erase(e.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window: 0.5 at a width of 1280 is
            // 640.
            out.push_back(InputEvent::touch(index, down, {e.tfinger.x * _width, e.tfinger.y * _height}));
            break;
        }
        case SDL_FINGERMOTION: {
            // Motion never registers a finger. One still held after reset() stays silent until it
            // is lifted and put down again.
            const int index = _finger_index(e.tfinger.fingerId, false);
            if (index < 0) break;
            out.push_back(InputEvent::drag(index, {e.tfinger.x * _width, e.tfinger.y * _height},
                                           {e.tfinger.dx * _width, e.tfinger.dy * _height}));
            break;
        }
        case SDL_TEXTINPUT: {
            std::string text = text_of(e);
            if (!text.empty()) out.push_back(InputEvent::text(std::move(text)));
            break;
        }
        default: break;
    }
    return out;
}

void SdlInputReader::feed(const SDL_Event& e, InputRouter& router) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        reset();
        router.focus_lost();
        return;
    }
    for (InputEvent& in : read(e)) router.dispatch(std::move(in));
}

// SDL_Event is a union, so the type must be checked before its text member is read.
std::string SdlInputReader::text_of(const SDL_Event& e) { return e.type == SDL_TEXTINPUT ? e.text.text : ""; }

}  // namespace qel
