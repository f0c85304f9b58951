#pragma once
// Content read from a plain folder on disk (the development tree's content/
// folder, fixture folders in tests). Paths from callers are normalised and
// never leave the folder.

#include <filesystem>

#include "core/ContentDir.h"

namespace qel {

class FolderContentDir : public ContentDir {
public:
    // Listings stop at this many entries (a bound on hostile or broken trees).
    static constexpr size_t MAX_ENTRIES = 10000;

    explicit FolderContentDir(std::filesystem::path root);

    std::vector<std::string> files(std::string_view folder, std::string_view extension = "") const override;
    std::vector<std::string> dirs(std::string_view folder) const override;
    bool exists(std::string_view path) const override;
    std::optional<std::string> read(std::string_view path, size_t max_bytes) const override;

    const std::filesystem::path& root() const { return _root; }

private:
    // The disk path of a content path, or nothing when the path is unsafe.
    std::optional<std::filesystem::path> _resolve(std::string_view path, bool allow_root) const;
    std::vector<std::string> _list(std::string_view folder, bool want_dirs, std::string_view extension) const;

    std::filesystem::path _root;
};

}  // namespace qel
