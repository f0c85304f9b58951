#pragma once
// UTF-8 helpers for text widgets. Widgets count carets and lengths in code
// points; strings stay UTF-8 throughout. Malformed bytes decode as U+FFFD one
// byte at a time, so a bad string never stalls an editing loop.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // Decodes the code point at byte `pos`; `length` gets its byte count (1 for
    // a malformed byte).
    static char32_t decode(std::string_view text, std::size_t pos, std::size_t* length);
    static std::vector<char32_t> to_code_points(std::string_view text);
    static void append(std::string& out, char32_t code_point);
    static std::string from_code_points(const std::u32string& code_points);
    static std::size_t length(std::string_view text);
    // Byte offset of code point `index` (the byte size when beyond the end).
    static std::size_t byte_offset(std::string_view text, std::size_t index);
    // Code points [from, from + count).
    static std::string substr(std::string_view text, std::size_t from, std::size_t count = std::string::npos);
    // ASCII and Latin-1/Latin Extended-A/Greek/Cyrillic letters upper-cased;
    // other code points stay.
    static std::string to_upper(std::string_view text);
};

}  // namespace qel
