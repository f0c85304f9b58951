#pragma once
// The text rules of the match chat: what a line from a peer or the lobby
// becomes before it is shown. Text is made valid UTF-8 (bad bytes become
// U+FFFD), control characters become spaces, the text is cut to a number of
// code points, and every "[" is escaped so typed text never becomes markup.

#include <string>
#include <string_view>

#include "platform/gfx/Color.h"

namespace qel {

class ChatText {
public:
    static constexpr std::size_t MAX_LEN = 200;
    // A sender name longer than this is cut (roster names are far shorter).
    static constexpr std::size_t MAX_NAME = 64;
    static constexpr Color SYSTEM_COLOUR = Color::from_rgba8(0x9f, 0x94, 0xb5);

    // Valid UTF-8, control characters as spaces, at most `max_code_points`.
    static std::string clean(std::string_view text, std::size_t max_code_points);
    // "[b][color=#rrggbb]sender[/color][/b]: text", both parts cleaned and escaped.
    static std::string player_line(std::string_view sender, std::string_view text, Color colour);
    // "[i][color=#9f94b5]text[/color][/i]".
    static std::string system_line(std::string_view text);
    // ASCII letters folded to lower case; other bytes kept (the ignore list
    // and the seat colour lookup compare names this way).
    static std::string fold(std::string_view name);
    // Blanks (spaces, tabs, line breaks) taken off both ends.
    static std::string trim(std::string_view text);
};

}  // namespace qel
