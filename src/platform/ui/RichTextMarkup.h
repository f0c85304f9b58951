#pragma once
// The small markup of rich text: [b]…[/b], [i]…[/i], [color=…]…[/color]
// (a name or #rrggbb / #rrggbbaa), [lb] and [rb] for literal brackets. A tag
// that is not one of these, a closing tag that closes nothing, and a bracket
// without its end are shown as they stand, so any text parses. Nesting is
// bounded; deeper tags are shown as text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Color.h"

namespace qel {

struct RichTextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    bool operator==(const RichTextRun&) const = default;
};

class RichTextMarkup {
public:
    static constexpr int MAX_DEPTH = 32;
    static constexpr std::size_t MAX_TAG_LENGTH = 64;

    // Runs of one style each, in order (neighbours of equal style merged).
    static std::vector<RichTextRun> parse(std::string_view markup);
    // Text made safe to place inside markup: every "[" becomes "[lb]".
    static std::string escape(std::string_view plain);
    static std::optional<Color> parse_color(std::string_view value);
};

}  // namespace qel
