/*
 * Turns one SDL event into at most one widget event, with nullopt for what the widgets have no use
 * for. The branch for the event's type builds the result, then fills in details such as echo,
 * double click or horizontal wheel. An unlisted mouse button drops the event, while an unlisted
 * key still goes out as OTHER. Nothing is kept between calls, though the button and wheel branches
 * also ask SDL for its current modifier or pointer state.
 */
#include "platform/ui/backend/SdlUiEvents.h"

#include <SDL.h>

#include "platform/input/sdl/SdlInputReader.h"

namespace qel {

namespace {

PointerButton button_of(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return PointerButton::LEFT;
        case SDL_BUTTON_RIGHT: return PointerButton::RIGHT;
        case SDL_BUTTON_MIDDLE: return PointerButton::MIDDLE;
        default: return PointerButton::NONE;
    }
}

}  // namespace

// SDL names a letter key by its unshifted character, so Shift+A also arrives as SDLK_a and needs
// no case of its own; Shift travels in the modifiers.
UiKey SdlUiEvents::key_of(int k) {
    switch (k) {
        case SDLK_RETURN: return UiKey::ENTER;
        case SDLK_KP_ENTER: return UiKey::KP_ENTER;
        case SDLK_ESCAPE: return UiKey::ESCAPE;
        case SDLK_TAB: return UiKey::TAB;
        case SDLK_BACKSPACE: return UiKey::BACKSPACE;
        case SDLK_DELETE: return UiKey::DELETE;
        case SDLK_INSERT: return UiKey::INSERT;
        case SDLK_LEFT: return UiKey::LEFT;
        case SDLK_RIGHT: return UiKey::RIGHT;
        case SDLK_UP: return UiKey::UP;
        case SDLK_DOWN: return UiKey::DOWN;
        case SDLK_HOME: return UiKey::HOME;
        case SDLK_END: return UiKey::END;
        case SDLK_PAGEUP: return UiKey::PAGE_UP;
        case SDLK_PAGEDOWN: return UiKey::PAGE_DOWN;
        case SDLK_SPACE: return UiKey::SPACE;
        case SDLK_a: return UiKey::A;
        case SDLK_c: return UiKey::C;
        case SDLK_v: return UiKey::V;
        case SDLK_x: return UiKey::X;
        case SDLK_y: return UiKey::Y;
        case SDLK_z: return UiKey::Z;
        case SDLK_F11: return UiKey::F11;
        default: return UiKey::OTHER;
    }
}

std::optional<UiEvent> SdlUiEvents::translate(const SDL_Event& e) {
    switch (e.type) {
        // Mouse events that SDL makes from touches are kept: on a touch screen
        // they are how a finger presses a button.
        case SDL_MOUSEMOTION:
            return UiEvent::motion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const PointerButton b = button_of(e.button.button);
            if (b == PointerButton::NONE) return std::nullopt;
            UiEvent u = UiEvent::button_event({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                              e.type == SDL_MOUSEBUTTONDOWN, b);
            // SDL counts clicks in quick succession, so a third one is flagged as well, and press
            // and release are treated alike.
            u.double_click = e.button.clicks >= 2;
            // SDL's button event carries no modifiers, so they come from the keyboard state at the
            // time of translation.
            u.modifiers = SdlInputReader::modifiers_of(static_cast<Uint16>(SDL_GetModState()));
            return u;
        }
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The position is taken from SDL's current pointer state, so the wheel step has a
            // place in the window to act on.
            SDL_GetMouseState(&x, &y);
            // With a flipped direction SDL reports both axes negated; multiplying by -1 restores
            // them, so a flipped y of -1 becomes 1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            UiEvent u = UiEvent::wheel_event({static_cast<float>(x), static_cast<float>(y)},
                                             flip * static_cast<float>(e.wheel.y));
            u.wheel.x = flip * static_cast<float>(e.wheel.x);
            return u;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            UiEvent u = UiEvent::key_event(key_of(e.key.keysym.sym), e.type == SDL_KEYDOWN, SdlInputReader::modifiers_of(e.key.keysym.mod));
            u.echo = e.key.repeat != 0;
            return u;
        }
        case SDL_TEXTINPUT:
            return UiEvent::text_input(e.text.text);
        case SDL_TEXTEDITING:
            return UiEvent::text_editing(e.edit.text, e.edit.start);
        case SDL_WINDOWEVENT:
            // SDL sends SIZE_CHANGED whether the user or the program changed the size. RESIZED
            // comes in addition for outside changes, so handling it too would report those twice.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                return UiEvent::resized({static_cast<float>(e.window.data1), static_cast<float>(e.window.data2)});
            if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                UiEvent u;
                u.kind = UiEvent::Kind::POINTER_LEFT_WINDOW;
                return u;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace qel
