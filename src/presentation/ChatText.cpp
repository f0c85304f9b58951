/*
 * Turns untrusted chat text into markup lines by cleaning it, escaping it and only then adding
 * tags. The folding and trimming helpers work on bytes and touch only ASCII characters, so
 * multi-byte UTF-8 sequences stay whole.
 */
#include "presentation/ChatText.h"

#include <algorithm>

#include "platform/ui/RichTextMarkup.h"
#include "platform/ui/Utf8.h"

namespace qel {

namespace {

std::string hex6(Color c) {
    std::string h = c.with_alpha(1.0f).to_hex();
    return h.substr(0, 6);
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

std::string ChatText::clean(std::string_view text, std::size_t max_code_points) {
    std::string out;
    // UTF-8 needs at most four bytes per code point, which bounds the result.
    out.reserve(std::min(text.size(), max_code_points * 4));
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size() && count < max_code_points; ++count) {
        std::size_t len = 1;
        char32_t cp = Utf8::decode(text, pos, &len);
        // Advancing at least one byte guarantees that the loop ends even if the decoder reports no
        // length.
        pos += len == 0 ? 1 : len;
        // Line and paragraph separators are included, so one message cannot spread over several
        // lines.
        if (cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp < 0xa0) || cp == 0x2028 || cp == 0x2029) cp = U' ';
        Utf8::append(out, cp);
    }
    return out;
}

std::string ChatText::player_line(std::string_view sender, std::string_view text, Color colour) {
    // Cleaning comes before escaping, so the cut cannot split an escape and added characters do
    // not use up the limit.
    return "[b][color=#" + hex6(colour) + "]" + RichTextMarkup::escape(clean(sender, MAX_NAME)) +
           "[/color][/b]: " + RichTextMarkup::escape(clean(text, MAX_LEN));
}

std::string ChatText::system_line(std::string_view text) {
    // Lobby notices and roster names reach here: escaped like player text.
    return "[i][color=#" + hex6(SYSTEM_COLOUR) + "]" + RichTextMarkup::escape(clean(text, MAX_LEN * 4)) +
           "[/color][/i]";
}

std::string ChatText::fold(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Text made only of blanks gives an empty string.
std::string ChatText::trim(std::string_view text) {
    std::size_t a = 0, b = text.size();
    while (a < b && blank(text[a])) ++a;
    while (b > a && blank(text[b - 1])) --b;
    return std::string(text.substr(a, b - a));
}

}  // namespace qel
