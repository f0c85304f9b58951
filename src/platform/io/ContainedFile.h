#pragma once
// Writes a file at a relative path inside a folder, and only there: every
// part of the path is a plain name (no "..", no root), no part of it is
// followed through a symbolic link (each folder is opened without following
// links, so a link swapped in meanwhile is refused too), missing folders
// are made, and an existing entry at the end must be a regular file. The
// file is replaced atomically: the bytes go to "<name>.tmp" beside it,
// created afresh without following links, flushed, and renamed over it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace qel {

class ContainedFile {
public:
    static constexpr size_t MAX_PARTS = 16;

    // False with `error` set (and the old file untouched) on any fault.
    static bool write(const std::filesystem::path& folder, std::string_view relative, std::span<const uint8_t> bytes,
                      std::string& error);
    // Whether `relative` is names joined by "/", none empty, "." or "..".
    static bool valid_relative(std::string_view relative);
};

}  // namespace qel
