#pragma once
// File access of the spellbook files in the user data folder: bounded reads
// and atomic writes (a temporary file beside the target, flushed to disk, then
// renamed over it), so a crash never leaves half a spellbook behind.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

class SpellStore {
public:
    // The file's bytes; nothing when it is missing, unreadable or larger than
    // max_bytes.
    static std::optional<std::string> read_file(const std::filesystem::path& path, size_t max_bytes);
    // Replaces the file with `data`; false (logged) when it cannot be written,
    // and the old file is then left as it was.
    static bool write_file(const std::filesystem::path& path, std::string_view data);
};

}  // namespace qel
