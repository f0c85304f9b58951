#pragma once
// The compressed container of serialised records (replay files and other
// stored records): one zstd frame holding a CBOR array of records. Byte
// strings inside records (pictures, terrain chunks) stay binary via
// nlohmann::json::binary.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class RecordContainer {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t(256) << 20;
    static constexpr int DEFAULT_LEVEL = 3;

    // Empty (and one logged line) when compression fails.
    static std::string pack(const std::vector<nlohmann::json>& records, int level = DEFAULT_LEVEL);

    // Nothing (and one logged line) when the bytes are not one valid frame,
    // decompress past max_bytes, or do not hold an array of records. A frame
    // that declares a larger size is refused before anything is allocated;
    // one that does not declare it is stopped as soon as it passes the cap.
    static std::optional<std::vector<nlohmann::json>> unpack(std::string_view bytes,
                                                             size_t max_bytes = DEFAULT_MAX_BYTES);

    // Written atomically.
    static bool write_file(const std::filesystem::path& path, const std::vector<nlohmann::json>& records,
                           int level = DEFAULT_LEVEL);
    static std::optional<std::vector<nlohmann::json>> read_file(const std::filesystem::path& path,
                                                                size_t max_bytes = DEFAULT_MAX_BYTES);

    // The first record alone, from the leading bytes of a container (at
    // most head_bytes of its records unpacked, from the file's head), so a
    // header record is read without unpacking what follows it. Nothing (and
    // one logged line) when those bytes do not hold the whole first record.
    static std::optional<nlohmann::json> read_first(const std::filesystem::path& path, size_t head_bytes);

    // The decompression step alone, with the same bound (exposed for tests
    // and for callers that store their own payload in a frame).
    static std::optional<std::string> decompress(std::string_view frame, size_t max_bytes);
};

}  // namespace qel
