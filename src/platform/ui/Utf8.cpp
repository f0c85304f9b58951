/*
 * Converts between UTF-8 bytes and code points, and measures and cuts text by code point. The
 * reading functions all step through decode, which moves at least one byte even on malformed
 * input, so their loops end. Encoding goes through append.
 */
#include "platform/ui/Utf8.h"

namespace qel {

// Reads the code point at pos, which must be less than text.size(). Malformed input gives
// REPLACEMENT with a length of 1, so reading resumes at the next byte. For C3 A9: C3 & 1F = 3,
// shifted by 6 is C0, and with 29 from the second byte gives E9.
char32_t Utf8::decode(std::string_view text, std::size_t pos, std::size_t* length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(pos);
    std::size_t n = 1;
    char32_t cp = REPLACEMENT;
    if (c < 0x80) {
        // C0 and C1 could only start overlong forms, and F5 upward would exceed 10FFFF. Stray
        // continuation bytes, 80 to BF, fall out here too.
        cp = c;
    } else if (c >= 0xC2 && c < 0xF5) {
        const std::size_t need = c < 0xE0 ? 2 : (c < 0xF0 ? 3 : 4);
        if (pos + need <= text.size()) {
            char32_t v = c & (need == 2 ? 0x1F : (need == 3 ? 0x0F : 0x07));
            bool ok = true;
            for (std::size_t i = 1; i < need; ++i) {
                const unsigned char t = byte(pos + i);
                if ((t & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                v = (v << 6) | (t & 0x3F);
            }
            // Smallest value that needs this many bytes. E0 80 80 decodes to 0, below 800, and is
            // rejected as overlong.
            const char32_t min = need == 2 ? 0x80 : (need == 3 ? 0x800 : 0x10000);
            if (ok && v >= min && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
                n = need;
            }
        }
    }
    if (length) *length = n;
    return cp;
}

std::vector<char32_t> Utf8::to_code_points(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = 1;
        out.push_back(decode(text, pos, &n));
        pos += n;
    }
    return out;
}

void Utf8::append(std::string& out, char32_t cp) {
    // Surrogates and values past the Unicode range are replaced, so the output stays valid UTF-8.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Utf8::from_code_points(const std::u32string& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) append(out, cp);
    return out;
}

std::size_t Utf8::length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        std::size_t n = 1;
        decode(text, pos, &n);
        pos += n;
    }
    return count;
}

// An index past the end gives text.size(), so substr yields shorter or empty text instead of
// failing.
std::size_t Utf8::byte_offset(std::string_view text, std::size_t index) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i) {
        std::size_t n = 1;
        decode(text, pos, &n);
        pos += n;
    }
    return pos;
}

std::string Utf8::substr(std::string_view text, std::size_t from, std::size_t count) {
    const std::size_t begin = byte_offset(text, from);
    if (count == std::string::npos) return std::string(text.substr(begin));
    // The count is measured from begin, hence the addition.
    const std::size_t end = begin + byte_offset(text.substr(begin), count);
    return std::string(text.substr(begin, end - begin));
}

// Maps one code point to one, without locale, for the Latin, Greek and Cyrillic ranges below;
// others, such as U+00DF, pass unchanged.
std::string Utf8::to_upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t n = 1;
        char32_t cp = decode(text, pos, &n);
        if (cp >= 'a' && cp <= 'z') {
            cp -= 32;
        } else if ((cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)) {
            cp -= 32;
        } else if (cp == 0xFF) {
            // The capital of U+00FF lies outside Latin-1, so no fixed offset fits.
            cp = 0x178;
        } else if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 &&
                   cp != 0x17F) {
            // Latin Extended-A pairs: upper case even, lower odd, except the
            // stretch 0x139..0x148 and 0x179..0x17E where the pairing shifts.
            const bool shifted = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
            if (shifted ? (cp % 2 == 0) : (cp % 2 == 1)) cp -= 1;
        } else if (cp >= 0x3B1 && cp <= 0x3C9 && cp != 0x3C2) {
            cp -= 32;
        } else if (cp >= 0x430 && cp <= 0x44F) {
            cp -= 32;
        } else if (cp >= 0x450 && cp <= 0x45F) {
            cp -= 80;
        }
        append(out, cp);
        pos += n;
    }
    return out;
}

}  // namespace qel
