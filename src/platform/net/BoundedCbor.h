#pragma once
// Records carried between peers, in the binary encoding of records (CBOR).
// Decoding is bounded before a value is built: at most `max_bytes` of input,
// `max_depth` levels of nesting and `max_entries` values in all, so a hostile
// packet can neither exhaust the stack nor the memory.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

struct CborLimits {
    size_t max_bytes = size_t{1} << 20;
    int max_depth = 32;
    size_t max_entries = 200000;
};

class BoundedCbor {
public:
    static std::vector<uint8_t> encode(const nlohmann::json& value);
    // The value, or none when the bytes are malformed or over a limit.
    static std::optional<nlohmann::json> decode(std::span<const uint8_t> bytes, const CborLimits& limits = {});
};

}  // namespace qel
