/*
 * Copies text byte by byte and puts one '?' in place of each control character, so a two or three
 * byte sequence shrinks to a single mark.
 */
#include "platform/log/LogText.h"

namespace qel {

std::string LogText::clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Reads past the end give 0, so a text cut off after 0xC2 matches no sequence.
    auto at = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char ch = at(i);
        if (ch < 32 || ch == 127) {
            out += '?';
        } else if (ch == 0xC2 && at(i + 1) >= 0x80 && at(i + 1) <= 0x9F) {  // U+0080..U+009F
            out += '?';
            i += 1;
        } else if (ch == 0xE2 && at(i + 1) == 0x80 && (at(i + 2) == 0xA8 || at(i + 2) == 0xA9)) {  // U+2028, U+2029
            out += '?';
            i += 2;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

}  // namespace qel
