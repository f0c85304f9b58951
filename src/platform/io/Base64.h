#pragma once
// Base64 with the standard alphabet and '=' padding (RFC 4648 section 4).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qel {

class Base64 {
public:
    static std::string encode(std::string_view bytes);
    static std::string encode(std::span<const uint8_t> bytes);

    // Nothing (and one logged line) on a character outside the alphabet
    // (whitespace included), a length that is not a multiple of four, or
    // padding anywhere but the end.
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace qel
