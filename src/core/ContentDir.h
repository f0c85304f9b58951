#pragma once
// The game's packaged content as the spell code sees it: folder listings and
// bounded file reads by content path ("Spells/Book of Flame/fireball.json").
// The start-up code installs the real source (the content root with its
// override pack); tests install a fixture folder.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class ContentDir {
public:
    virtual ~ContentDir() = default;

    // File names of a folder, only those whose extension (without the dot)
    // equals `extension` ignoring case when one is given, sorted ignoring case;
    // empty when the folder cannot be opened.
    virtual std::vector<std::string> files(std::string_view folder, std::string_view extension = "") const = 0;
    // Subfolder names of a folder, sorted ignoring case; empty when it cannot
    // be opened.
    virtual std::vector<std::string> dirs(std::string_view folder) const = 0;
    // True when a file exists at that path.
    virtual bool exists(std::string_view path) const = 0;
    // The file's bytes, or nothing when it is missing, unreadable or larger
    // than max_bytes.
    virtual std::optional<std::string> read(std::string_view path, size_t max_bytes) const = 0;
};

}  // namespace qel
