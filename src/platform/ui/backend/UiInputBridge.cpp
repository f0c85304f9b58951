/*
 * Feeds the router's events to a viewport as widget events. The callback set by connect translates
 * each event, offers the result to the viewport and consumes the original only when push_event
 * returns true. translate tries key, mouse button, motion and text in turn, and key_of settles
 * which widget key a press stands for.
 */
#include "platform/ui/backend/UiInputBridge.h"

#include "platform/input/InputEvent.h"
#include "platform/input/InputRouter.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/ui/UiViewport.h"

namespace qel {

namespace {

// Also receives layout codes with their LAYOUT_SPECIAL offset removed, so those must share the
// numbering of the physical keys.
UiKey from_physical(int p) {
    switch (p) {
        case Key::ENTER: return UiKey::ENTER;
        case Key::KP_ENTER: return UiKey::KP_ENTER;
        case Key::ESCAPE: return UiKey::ESCAPE;
        case Key::TAB: return UiKey::TAB;
        case Key::BACKSPACE: return UiKey::BACKSPACE;
        case Key::DELETE: return UiKey::DELETE;
        case Key::INSERT: return UiKey::INSERT;
        case Key::LEFT: return UiKey::LEFT;
        case Key::RIGHT: return UiKey::RIGHT;
        case Key::UP: return UiKey::UP;
        case Key::DOWN: return UiKey::DOWN;
        case Key::HOME: return UiKey::HOME;
        case Key::END: return UiKey::END;
        case Key::PAGE_UP: return UiKey::PAGE_UP;
        case Key::PAGE_DOWN: return UiKey::PAGE_DOWN;
        case Key::SPACE: return UiKey::SPACE;
        case Key::A: return UiKey::A;
        case Key::C: return UiKey::C;
        case Key::V: return UiKey::V;
        case Key::X: return UiKey::X;
        case Key::Y: return UiKey::Y;
        case Key::Z: return UiKey::Z;
        case Key::F11: return UiKey::F11;
        // Zero stands for no key and gives UNKNOWN; other unlisted codes are keys the widgets have
        // no name for.
        default: return p == 0 ? UiKey::UNKNOWN : UiKey::OTHER;
    }
}

}  // namespace

UiKey UiInputBridge::key_of(int physical, int layout) {
    // Once the printed character is known, the physical place no longer counts: the key at A's
    // place on a layout that prints q there gives OTHER, not A. The upper bound is the last
    // Unicode code point. Letters match in lower case only.
    if (layout > Key::LAYOUT_CHAR && layout <= Key::LAYOUT_CHAR + 0x10FFFF) {
        switch (static_cast<char32_t>(layout - Key::LAYOUT_CHAR)) {
            case U'a': return UiKey::A;
            case U'c': return UiKey::C;
            case U'v': return UiKey::V;
            case U'x': return UiKey::X;
            case U'y': return UiKey::Y;
            case U'z': return UiKey::Z;
            case U' ': return UiKey::SPACE;
            default: return UiKey::OTHER;
        }
    }
    if (layout > Key::LAYOUT_SPECIAL && layout < Key::LAYOUT_SPECIAL + Key::PHYSICAL_LIMIT)
        return from_physical(layout - Key::LAYOUT_SPECIAL);
    // Reached when the layout code lies in neither range, so the key's place decides.
    return from_physical(physical);
}

std::optional<UiEvent> UiInputBridge::translate(const InputEvent& event) {
    // Tested before the event's kind, so no emulated key, button or motion gets through.
    if (event.is_emulated()) return std::nullopt;
    if (const KeyInput* k = event.as_key()) {
        UiEvent u = UiEvent::key_event(key_of(k->physical, k->key), k->pressed, k->modifiers);
        u.echo = k->echo;
        return u;
    }
    if (const MouseButtonInput* b = event.as_mouse_button()) {
        switch (b->button) {
            case MouseButton::WHEEL_UP:
            case MouseButton::WHEEL_DOWN:
            case MouseButton::WHEEL_LEFT:
            case MouseButton::WHEEL_RIGHT: {
                // Only the press counts; if the release passed too, one notch would scroll twice.
                if (!b->pressed) return std::nullopt;
                UiEvent u = UiEvent::wheel_event(b->position, 0.0f);
                // Up and right are positive, the same signs SdlUiEvents produces.
                if (b->button == MouseButton::WHEEL_UP) u.wheel.y = 1.0f;
                if (b->button == MouseButton::WHEEL_DOWN) u.wheel.y = -1.0f;
                if (b->button == MouseButton::WHEEL_LEFT) u.wheel.x = -1.0f;
                if (b->button == MouseButton::WHEEL_RIGHT) u.wheel.x = 1.0f;
                u.modifiers = b->modifiers;
                return u;
            }
            case MouseButton::LEFT:
            case MouseButton::RIGHT:
            case MouseButton::MIDDLE: {
                // The cast needs LEFT, RIGHT and MIDDLE to have equal numbers in both enums;
                // renumbering one of them would silently swap buttons.
                UiEvent u = UiEvent::button_event(b->position, b->pressed, static_cast<PointerButton>(b->button));
                u.double_click = b->double_click;
                u.modifiers = b->modifiers;
                return u;
            }
            default:
                return std::nullopt;
        }
    }
    if (const MouseMotionInput* m = event.as_mouse_motion()) {
        UiEvent u = UiEvent::motion(m->position);
        u.modifiers = m->modifiers;
        return u;
    }
    if (const TextInput* t = event.as_text()) return UiEvent::text_input(t->text);
    return std::nullopt;  // touches and drags: the touch controls' business
}

void UiInputBridge::connect(InputRouter& router, UiViewport& viewport) {
    // The callback may outlive the viewport, so it holds a NodeRef and leaves events untouched
    // once that is null.
    NodeRef<UiViewport> vp = &viewport;
    router.set_widget_stage([vp](InputEvent& event) {
        UiViewport* v = vp.get();
        if (!v) return;
        if (std::optional<UiEvent> u = translate(event); u && v->push_event(*u)) event.consume();
    });
}

}  // namespace qel
