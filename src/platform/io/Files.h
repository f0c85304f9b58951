#pragma once
// Small file-system helpers with the project's failure rules: nothing throws,
// every failure logs one line, reads are bounded.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Files {
public:
    static constexpr size_t DEFAULT_MAX_BYTES = size_t(64) << 20;

    enum class Kind { ANY, FILES, FOLDERS };

    // The whole file, or nothing (and one logged line) when it is missing,
    // unreadable, not a regular file or larger than max_bytes.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           size_t max_bytes = DEFAULT_MAX_BYTES);

    // At most the first max_bytes of the file (all of a shorter one), or
    // nothing (and one logged line) when it is missing, unreadable or not a
    // regular file.
    static std::optional<std::string> read_head(const std::filesystem::path& path, size_t max_bytes);

    static bool exists(const std::filesystem::path& path);
    static bool is_folder(const std::filesystem::path& path);

    // Creates the folder and its parents; true when it exists afterwards.
    static bool make_folders(const std::filesystem::path& path);

    // Removes a file; true when it is gone afterwards (also when it never was).
    static bool remove(const std::filesystem::path& path);

    // Entry names of a folder, sorted ignoring case (ties broken by the exact
    // bytes, so the order is the same on every machine). Empty when the folder
    // cannot be read.
    static std::vector<std::string> list(const std::filesystem::path& folder, Kind kind = Kind::ANY);

    // One entry of a timed listing: the name, whether it is a folder, and its
    // modification time in nanoseconds of the file clock (0 when unreadable).
    struct TimedEntry {
        std::string name;
        bool folder = false;
        int64_t modified_ns = 0;
    };
    // The entries of list() in list()'s order, each with its modification
    // time, so "newest file" choices break ties the same way on every file
    // system. Empty when the folder cannot be read.
    static std::vector<TimedEntry> list_with_times(const std::filesystem::path& folder, Kind kind = Kind::ANY);

    // ASCII case-insensitive order used by every folder listing.
    static bool less_ignoring_case(std::string_view a, std::string_view b);
};

}  // namespace qel
