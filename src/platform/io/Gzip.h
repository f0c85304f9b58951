#pragma once
// gzip (RFC 1952) compression with a hard bound on what decompression may
// produce, so a small hostile upload cannot expand into gigabytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class Gzip {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t(64) << 20;

    // Empty (and one logged line) only when zlib itself fails.
    static std::string compress(std::string_view data, int level = 6);

    // Nothing (and one logged line) when the stream is malformed, truncated,
    // followed by garbage, or would decompress past max_bytes. Concatenated
    // gzip members are read as one stream, as gunzip does.
    static std::optional<std::string> decompress(std::string_view data,
                                                 size_t max_bytes = DEFAULT_MAX_BYTES);
};

}  // namespace qel
