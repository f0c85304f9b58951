#pragma once
// JSON reading and writing on nlohmann::json with the project's rules: no
// exceptions escape, input is bounded in size and nesting depth, output is
// tab-indented. The same limits apply to CBOR, the binary form that record
// containers store.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/io/AtomicFile.h"

namespace qel {

struct JsonLimits {
    size_t max_bytes = size_t(32) << 20;
    // Containers nested deeper than this are refused before they are built,
    // so hostile input cannot exhaust the stack of the recursive readers.
    int max_depth = 128;
    // What the decoded document may hold: values, and the memory they take
    // (estimated as they are read). A few bytes of input can stand for a
    // large value (an empty map is one byte of CBOR, or of compressed text),
    // so the size of the input alone does not bound the document.
    size_t max_values = size_t(16) << 20;
    size_t max_decoded_bytes = size_t(512) << 20;
};

class Json {
public:
    // Parses a whole document. Nothing (and one logged line naming `what`) on
    // malformed, trailing, oversized or too deeply nested input.
    static std::optional<nlohmann::json> parse(std::string_view text, const JsonLimits& limits = {},
                                               std::string_view what = "JSON text");
    // The same, with the reason put in `why` (one line, naming `what`) instead
    // of logged, for a caller that reports it itself.
    static std::optional<nlohmann::json> parse(std::string_view text, const JsonLimits& limits, std::string_view what,
                                               std::string& why);

    // Tab-indented text. Invalid UTF-8 in strings is replaced rather than
    // throwing. compact: one line, no indentation (wire messages).
    static std::string dump(const nlohmann::json& value, bool compact = false);

    static std::optional<nlohmann::json> read_file(const std::filesystem::path& path,
                                                   const JsonLimits& limits = {});
    // Tab-indented, written atomically.
    static bool write_file(const std::filesystem::path& path, const nlohmann::json& value,
                           int mode = AtomicFile::DEFAULT_MODE);

    // CBOR with byte strings (nlohmann::json::binary) kept as CBOR byte strings.
    static std::vector<uint8_t> to_cbor(const nlohmann::json& value);
    static std::optional<nlohmann::json> from_cbor(std::span<const uint8_t> bytes,
                                                   const JsonLimits& limits = {},
                                                   std::string_view what = "CBOR data");
    // The one CBOR value the bytes start with; whatever follows it is not
    // read (a value cut short by the end of the bytes is refused).
    static std::optional<nlohmann::json> from_cbor_leading(std::span<const uint8_t> bytes,
                                                           const JsonLimits& limits = {},
                                                           std::string_view what = "CBOR data");
};

}  // namespace qel
