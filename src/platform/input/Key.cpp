/*
 * Turns key codes into text for display and asks an installable lookup what the current layout
 * prints on a physical key. Key::name sorts a code by its range into the physical or character
 * naming helper, while Key::label tries the layout first and falls back to name. The lookup is the
 * only state, shared by the whole process.
 */
#include "platform/input/Key.h"

#include <utility>

namespace qel {

namespace {

// Built on first use, so it can be set or read during static initialisation. It starts empty,
// which callers must test before calling it.
Key::LayoutLookup& layout_lookup() {
    static Key::LayoutLookup lookup;
    return lookup;
}

// Encodes one code point in one to four bytes. U+00E9 takes two: 0xC0 | 3 gives C3 and 0x80 | 0x29
// gives A9. It checks no range itself; surrogates are stopped in char_name and values above
// 0x10FFFF in Key::name.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string char_name(char32_t c) {
    switch (c) {
        case U' ': return "Space";
        case U'\t': return "Tab";
        case U'\r':
        case U'\n': return "Enter";
        default: break;
    }
    // Control characters and surrogates have no printable form, and the empty result lets label
    // fall back to the physical name.
    if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) return "";
    // Only ASCII letters are raised; an accented letter keeps the case the layout code carries.
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    return utf8(c);
}

std::string physical_name(int code) {
    // The range tests rely on consecutive codes. Zero needs its own test because its code follows
    // 9: 39 counted from DIGIT_1 would give the character after '9'. Kp 5 is 93 - 89 + 1.
    if (code >= Key::A && code <= Key::Z) return std::string(1, static_cast<char>('A' + (code - Key::A)));
    if (code >= Key::DIGIT_1 && code <= Key::DIGIT_9) return std::string(1, static_cast<char>('1' + (code - Key::DIGIT_1)));
    if (code == Key::DIGIT_0) return "0";
    if (code >= Key::F1 && code <= Key::F12) return "F" + std::to_string(code - Key::F1 + 1);
    if (code >= Key::KP_1 && code <= Key::KP_9) return "Kp " + std::to_string(code - Key::KP_1 + 1);
    switch (code) {
        case Key::ENTER: return "Enter";
        case Key::ESCAPE: return "Escape";
        case Key::BACKSPACE: return "Backspace";
        case Key::TAB: return "Tab";
        case Key::SPACE: return "Space";
        case Key::MINUS: return "-";
        case Key::EQUALS: return "=";
        case Key::LEFT_BRACKET: return "[";
        case Key::RIGHT_BRACKET: return "]";
        case Key::BACKSLASH: return "\\";
        case Key::SEMICOLON: return ";";
        case Key::APOSTROPHE: return "'";
        case Key::GRAVE: return "`";
        case Key::COMMA: return ",";
        case Key::PERIOD: return ".";
        case Key::SLASH: return "/";
        case Key::CAPS_LOCK: return "Caps Lock";
        case Key::PRINT_SCREEN: return "Print Screen";
        case Key::SCROLL_LOCK: return "Scroll Lock";
        case Key::PAUSE: return "Pause";
        case Key::INSERT: return "Insert";
        case Key::HOME: return "Home";
        case Key::PAGE_UP: return "Page Up";
        case Key::DELETE: return "Delete";
        case Key::END: return "End";
        case Key::PAGE_DOWN: return "Page Down";
        case Key::RIGHT: return "Right";
        case Key::LEFT: return "Left";
        case Key::DOWN: return "Down";
        case Key::UP: return "Up";
        case Key::NUM_LOCK: return "Num Lock";
        case Key::KP_DIVIDE: return "Kp /";
        case Key::KP_MULTIPLY: return "Kp *";
        case Key::KP_MINUS: return "Kp -";
        case Key::KP_PLUS: return "Kp +";
        case Key::KP_ENTER: return "Kp Enter";
        case Key::KP_0: return "Kp 0";
        case Key::KP_PERIOD: return "Kp .";
        case Key::MENU: return "Menu";
        case Key::LEFT_CTRL: return "Ctrl";
        case Key::LEFT_SHIFT: return "Shift";
        case Key::LEFT_ALT: return "Alt";
        case Key::LEFT_META: return "Meta";
        case Key::RIGHT_CTRL: return "Right Ctrl";
        case Key::RIGHT_SHIFT: return "Right Shift";
        case Key::RIGHT_ALT: return "Right Alt";
        case Key::RIGHT_META: return "Right Meta";
        // A physical code without a name still gets a text, such as "Key 50", so the result is
        // never empty.
        default: return "Key " + std::to_string(code);
    }
}

}  // namespace

std::string Key::name(int code) {
    if (is_physical(code)) return physical_name(code);
    // The lower bound is exclusive, so LAYOUT_CHAR with no character added has no name.
    if (code > LAYOUT_CHAR && code <= LAYOUT_CHAR + 0x10FFFF) return char_name(static_cast<char32_t>(code - LAYOUT_CHAR));
    // Removing the offset leaves a physical code: LAYOUT_SPECIAL + 40 becomes 40, "Enter".
    if (code > LAYOUT_SPECIAL && code < LAYOUT_SPECIAL + PHYSICAL_LIMIT) return physical_name(code - LAYOUT_SPECIAL);
    return "";
}

// Replaces the earlier lookup; an empty function makes layout_code_of answer 0 again.
void Key::set_layout_lookup(LayoutLookup lookup) { layout_lookup() = std::move(lookup); }

int Key::layout_code_of(int physical) {
    const LayoutLookup& lookup = layout_lookup();
    if (!lookup || !is_physical(physical)) return 0;
    const int code = lookup(physical);
    // The lookup's answer is checked, so callers get a code in a layout range or 0.
    return is_layout(code) ? code : 0;
}

// On a layout that prints "a" where a US keyboard has Q, code 20 looks up LAYOUT_CHAR + 97 and
// shows "A". Without a lookup, or when the character has no name, it shows "Q". Layout codes go
// straight to name.
std::string Key::label(int code) {
    if (is_physical(code)) {
        if (const int shown = layout_code_of(code)) {
            std::string text = name(shown);
            if (!text.empty()) return text;
        }
    }
    return name(code);
}

}  // namespace qel
