#pragma once
// The packaged files the map code reads ("Map Assets/...", "shaders/..."):
// a content root with an optional override pack (an update or mod) whose
// files shadow the root's one by one, resolved as the engine's content
// lookup does (UserPaths): a file is read from the pack when the pack has it,
// else from the root; a folder lists the names of both, each once.
//
// Content paths are relative; one with a ".." step, a root, a backslash or a
// NUL is refused with a logged line and reads as missing, so a path from a
// map record or a peer never leaves the two folders.
//
// A small value, safe to copy to the background build.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContentDir.h"
#include "platform/image/Image.h"
#include "platform/image/ImageLimits.h"

namespace qel {

class MapContent : public ContentDir {
public:
    MapContent() = default;
    explicit MapContent(std::filesystem::path root, std::filesystem::path override_pack = {});

    // The engine's content root and override pack as they stand now.
    static MapContent engine();
    // engine() when root is empty, else root with the pack over it.
    static MapContent of(const std::filesystem::path& root, const std::filesystem::path& override_pack);

    const std::filesystem::path& root() const { return _root; }
    const std::filesystem::path& override_pack() const { return _pack; }
    // Names both folders; equal keys read the same files.
    std::string key() const;

    // The disk file a content path reads from: the pack's copy when it has
    // one, else the root's; empty when the path is unsafe or neither has it.
    std::filesystem::path resolve(std::string_view path) const;
    // The disk folder a file of a content folder is written to: the pack's
    // copy of the folder when it has one (what the pack adds stays in the
    // pack), else the root's; empty when the path is unsafe or neither has it.
    std::filesystem::path writable_folder(std::string_view folder) const;

    std::vector<std::string> files(std::string_view folder, std::string_view extension = "") const override;
    std::vector<std::string> dirs(std::string_view folder) const override;
    bool exists(std::string_view path) const override;
    std::optional<std::string> read(std::string_view path, size_t max_bytes) const override;

    // The picture at a content path; empty (one logged line from the
    // decoder) when it is missing or not a picture within the limits, and
    // empty without a line when no folder has it.
    Image load_picture(std::string_view path, const ImageLimits& limits = {}) const;

private:
    std::vector<std::string> _list(std::string_view folder, bool want_folders) const;

    std::filesystem::path _root;
    std::filesystem::path _pack;
};

}  // namespace qel
