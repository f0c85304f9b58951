/*
 * Works on bytes, telling characters apart by their UTF-8 lead bytes.
 */
#include "server/LobbyText.h"

namespace qel {

size_t LobbyText::length(std::string_view text) {
    size_t count = 0;
    for (unsigned char ch : text) {
        // Bytes of the form 10xxxxxx continue a character and are not counted.
        if ((ch & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string LobbyText::first(std::string_view text, size_t max) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Cuts at the lead byte of the character after the last one wanted, so none is split.
            if (count == max) return std::string(text.substr(0, i));
            ++count;
        }
    }
    return std::string(text);
}

static bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

std::string LobbyText::strip(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string LobbyText::lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        // Bytes of longer UTF-8 characters lie outside A to Z and stay as they are.
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

std::string LobbyText::without_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Without the cast, bytes above 127 could be negative and be dropped.
        if (static_cast<unsigned char>(ch) >= 32) out.push_back(ch);
    }
    return out;
}

}  // namespace qel
