#pragma once
// Text helpers of the lobby server. Lengths of text are counted in Unicode
// code points (the text is valid UTF-8, checked by the transport and the JSON
// reader), so a limit means the same for every script.

#include <cstddef>
#include <string>
#include <string_view>

namespace qel {

class LobbyText {
public:
    static size_t length(std::string_view text);
    // The first max code points.
    static std::string first(std::string_view text, size_t max);
    // Without blanks (spaces, tabs, line breaks) at either end.
    static std::string strip(std::string_view text);
    // ASCII letters lowered; account names hold nothing else.
    static std::string lower(std::string_view text);
    // Drops every character whose code is below 32.
    static std::string without_controls(std::string_view text);
};

}  // namespace qel
