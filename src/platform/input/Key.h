#pragma once
// Key codes. One int names a key in one of three ways, in disjoint ranges so
// a stored code always says which it is:
//
// - a physical code: the key's place on the keyboard, numbered as the USB HID
//   keyboard usage table numbers it (A = 4, Enter = 40, Left = 80, LCtrl = 224).
//   Bindings store these, so a binding follows the place, not the letter
//   printed on it, whatever the layout.
// - a layout code for a printable key: LAYOUT_CHAR plus the Unicode code point
//   the layout gives the key (lower case for letters).
// - a layout code for any other key: LAYOUT_SPECIAL plus the physical code of
//   the key that has that meaning on a US layout (the Enter key is Enter on
//   every layout).
//
// Every code stays below 1 << 28, so callers may put other kinds of input
// above it. 0 is no key. The backend turns its own codes into these.

#include <functional>
#include <string>

namespace qel {

struct Key {
    static constexpr int NONE = 0;
    static constexpr int LAYOUT_CHAR = 1 << 24;
    static constexpr int LAYOUT_SPECIAL = 1 << 25;
    static constexpr int PHYSICAL_LIMIT = 1 << 16;  // physical codes are below

    // Letters A..Z are 4..29; digits 1..9 are 30..38 and 0 is 39.
    static constexpr int A = 4, B = 5, C = 6, D = 7, E = 8, F = 9, G = 10, H = 11, I = 12, J = 13, K = 14, L = 15,
                         M = 16, N = 17, O = 18, P = 19, Q = 20, R = 21, S = 22, T = 23, U = 24, V = 25, W = 26,
                         X = 27, Y = 28, Z = 29;
    static constexpr int DIGIT_1 = 30, DIGIT_2 = 31, DIGIT_3 = 32, DIGIT_4 = 33, DIGIT_5 = 34, DIGIT_6 = 35,
                         DIGIT_7 = 36, DIGIT_8 = 37, DIGIT_9 = 38, DIGIT_0 = 39;
    static constexpr int ENTER = 40, ESCAPE = 41, BACKSPACE = 42, TAB = 43, SPACE = 44, MINUS = 45, EQUALS = 46,
                         LEFT_BRACKET = 47, RIGHT_BRACKET = 48, BACKSLASH = 49, SEMICOLON = 51, APOSTROPHE = 52,
                         GRAVE = 53, COMMA = 54, PERIOD = 55, SLASH = 56, CAPS_LOCK = 57;
    static constexpr int F1 = 58, F2 = 59, F3 = 60, F4 = 61, F5 = 62, F6 = 63, F7 = 64, F8 = 65, F9 = 66, F10 = 67,
                         F11 = 68, F12 = 69;
    static constexpr int PRINT_SCREEN = 70, SCROLL_LOCK = 71, PAUSE = 72, INSERT = 73, HOME = 74, PAGE_UP = 75,
                         DELETE = 76, END = 77, PAGE_DOWN = 78, RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82,
                         NUM_LOCK = 83;
    static constexpr int KP_DIVIDE = 84, KP_MULTIPLY = 85, KP_MINUS = 86, KP_PLUS = 87, KP_ENTER = 88, KP_1 = 89,
                         KP_2 = 90, KP_3 = 91, KP_4 = 92, KP_5 = 93, KP_6 = 94, KP_7 = 95, KP_8 = 96, KP_9 = 97,
                         KP_0 = 98, KP_PERIOD = 99, MENU = 101;
    static constexpr int LEFT_CTRL = 224, LEFT_SHIFT = 225, LEFT_ALT = 226, LEFT_META = 227, RIGHT_CTRL = 228,
                         RIGHT_SHIFT = 229, RIGHT_ALT = 230, RIGHT_META = 231;

    static constexpr bool is_physical(int code) { return code > 0 && code < PHYSICAL_LIMIT; }
    static constexpr bool is_layout(int code) {
        return (code > LAYOUT_CHAR && code <= LAYOUT_CHAR + 0x10FFFF) ||
               (code > LAYOUT_SPECIAL && code < LAYOUT_SPECIAL + PHYSICAL_LIMIT);
    }
    static constexpr int layout_char(char32_t c) { return LAYOUT_CHAR + static_cast<int>(c); }
    static constexpr int layout_special(int physical) { return LAYOUT_SPECIAL + physical; }

    // The name of a code in English ("A", "Enter", "Left", "Kp 5", "F11");
    // "" for 0 and for codes outside every range.
    static std::string name(int code);

    // What the current keyboard layout prints on a physical key, as a layout
    // code (0 when unknown). The window backend installs the lookup; without
    // one (headless runs) every answer is 0.
    using LayoutLookup = std::function<int(int physical)>;
    static void set_layout_lookup(LayoutLookup lookup);
    static int layout_code_of(int physical);
    // The name to show for a code: for a physical key, the name of what the
    // layout prints on it, else the code's own name.
    static std::string label(int code);
};

}  // namespace qel
