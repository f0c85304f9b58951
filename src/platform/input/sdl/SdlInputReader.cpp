#include "platform/input/sdl/SdlInputReader.h"

#include <SDL.h>

#include <algorithm>

namespace qel {

namespace {
KeyModifiers modifiers_of(Uint16 mod) {
    KeyModifiers m;
    m.shift = (mod & KMOD_SHIFT) != 0;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.meta = (mod & KMOD_GUI) != 0;
    return m;
}
}  // namespace

void SdlInputReader::set_window_size(int width, int height) {
    _width = std::max(width, 1);
    _height = std::max(height, 1);
}

void SdlInputReader::reset() {
    _fingers.clear();
    _mouse_touch_down = false;
}

int SdlInputReader::_finger_index(std::int64_t finger, bool create) {
    auto it = _fingers.find(finger);
    if (it != _fingers.end()) return it->second;
    if (!create || _fingers.size() >= MAX_FINGERS) return -1;
    // The lowest index no held finger has (finger 0 is taken by the emulated
    // mouse while its button is down).
    for (int i = 0;; ++i) {
        bool used = _mouse_touch_down && i == 0;
        for (const auto& [id, index] : _fingers) used = used || index == i;
        if (!used) {
            _fingers[finger] = i;
            return i;
        }
    }
}

std::vector<DeviceInput> SdlInputReader::read(const SDL_Event& e) {
    std::vector<DeviceInput> out;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyInput k;
            k.physical_code = e.key.keysym.scancode;
            k.key_code = e.key.keysym.sym;
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            k.label = name ? name : "";
            k.pressed = e.type == SDL_KEYDOWN;
            k.repeat = e.key.repeat != 0;
            k.modifiers = modifiers_of(e.key.keysym.mod);
            out.emplace_back(std::move(k));
            break;
        }
        case SDL_TEXTINPUT: out.emplace_back(TextInput{e.text.text}); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's own copy of a touch
            MouseButtonInput b;
            b.button = e.button.button;
            b.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            b.double_click = b.pressed && e.button.clicks >= 2;
            b.x = static_cast<float>(e.button.x);
            b.y = static_cast<float>(e.button.y);
            b.modifiers = modifiers_of(static_cast<Uint16>(SDL_GetModState()));
            out.emplace_back(b);
            if (_emulate_touch && b.button == MOUSE_LEFT && b.pressed != _mouse_touch_down) {
                _mouse_touch_down = b.pressed;
                out.emplace_back(TouchInput{0, b.pressed, b.x, b.y, true});
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            MouseWheelInput w;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            w.steps_x = flip * static_cast<float>(e.wheel.x);
            w.steps_y = flip * static_cast<float>(e.wheel.y);
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            w.x = static_cast<float>(mx);
            w.y = static_cast<float>(my);
            out.emplace_back(w);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            MouseMotionInput m;
            m.x = static_cast<float>(e.motion.x);
            m.y = static_cast<float>(e.motion.y);
            m.relative_x = static_cast<float>(e.motion.xrel);
            m.relative_y = static_cast<float>(e.motion.yrel);
            m.buttons = static_cast<int>(e.motion.state);
            out.emplace_back(m);
            if (_emulate_touch && _mouse_touch_down)
                out.emplace_back(TouchDragInput{0, m.x, m.y, m.relative_x, m.relative_y, true});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const int index = _finger_index(e.tfinger.fingerId, down);
            if (index < 0) break;
            if (!down) _fingers.erase(e.tfinger.fingerId);
            out.emplace_back(TouchInput{index, down, e.tfinger.x * _width, e.tfinger.y * _height, false});
            break;
        }
        case SDL_FINGERMOTION: {
            const int index = _finger_index(e.tfinger.fingerId, false);
            if (index < 0) break;
            out.emplace_back(TouchDragInput{index, e.tfinger.x * _width, e.tfinger.y * _height,
                                            e.tfinger.dx * _width, e.tfinger.dy * _height, false});
            break;
        }
        default: break;
    }
    return out;
}

std::string SdlInputReader::key_label(int physical_code) {
    if (physical_code <= SDL_SCANCODE_UNKNOWN || physical_code >= SDL_NUM_SCANCODES) return "";
    const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(physical_code));
    const char* name = key != SDLK_UNKNOWN ? SDL_GetKeyName(key) : nullptr;
    if (name && *name) return name;
    name = SDL_GetScancodeName(static_cast<SDL_Scancode>(physical_code));
    return name ? name : "";
}

bool SdlInputReader::is_key_down(int physical_code) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    return state && physical_code > 0 && physical_code < count && state[physical_code] != 0;
}

bool SdlInputReader::is_mouse_button_down(int button) {
    if (button < 1 || button > 32) return false;
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(button)) != 0;
}

}  // namespace qel
