/*
 * Turns each three bytes into four characters and back, with 6-bit groups gathered in a 32-bit
 * integer. A tail of one or two bytes is handled apart in both directions. decode() relies on its
 * order of checks: the length first, then the padding, then each character through a reverse table
 * built at compile time.
 */
#include "platform/io/Base64.h"

#include <array>

#include "platform/log/Log.h"

namespace qel {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 marks characters outside the alphabet. '=' is among them, so padding inside the body is
// refused like any other stray character.
constexpr std::array<int8_t, 256> make_values() {
    std::array<int8_t, 256> v{};
    for (auto& x : v) x = -1;
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    return v;
}

constexpr std::array<int8_t, 256> VALUES = make_values();

}  // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Going through unsigned char stops a byte such as 0xFF from being sign-extended over its
    // neighbours' bits.
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += ALPHABET[n >> 6 & 63];
        out += ALPHABET[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero: "M" (0x4D) gives 0x4D0000, hence 'T' and 'Q', then
        // "==".
        uint32_t n = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out += ALPHABET[n >> 18 & 63];
        out += ALPHABET[n >> 12 & 63];
        out += rest == 2 ? ALPHABET[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64::encode(std::span<const uint8_t> bytes) {
    return encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        Log::warn("BASE64 ", "refused text of ", text.size(), " characters: not a multiple of 4");
        return std::nullopt;
    }
    size_t pad = 0;
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    const size_t body = text.size() - pad;
    for (size_t i = 0; i < body; ++i) {
        int8_t v = VALUES[static_cast<unsigned char>(text[i])];
        if (v < 0) {
            Log::warn("BASE64 ", "refused text: invalid character at ", i);
            return std::nullopt;
        }
        acc = acc << 6 | static_cast<uint32_t>(v);
        if (i % 4 == 3) {
            out += static_cast<char>(acc >> 16 & 0xff);
            out += static_cast<char>(acc >> 8 & 0xff);
            out += static_cast<char>(acc & 0xff);
            acc = 0;
        }
    }
    // The body stopped short of a full group. With one '=' it left 18 bits, of which 16 are data;
    // with two, 12 bits, of which 8 are data. "TQ==" leaves 1232, and 1232 >> 4 is 77, 'M'.
    if (pad == 1) {
        out += static_cast<char>(acc >> 10 & 0xff);
        out += static_cast<char>(acc >> 2 & 0xff);
    } else if (pad == 2) {
        out += static_cast<char>(acc >> 4 & 0xff);
    }
    return out;
}

}  // namespace qel
