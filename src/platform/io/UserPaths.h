#pragma once
// Where the game's files live.
//
// The user data folder holds settings, saves, replays and logs:
// $QEL_USER_DIR when set, else $XDG_DATA_HOME/qel, else ~/.local/share/qel.
//
// The content root holds the packaged game files: $QEL_CONTENT_ROOT when set,
// else the "content" folder beside the executable (or in a folder above it,
// which finds the source tree's copy from a build folder), else the source
// tree's own. An override pack (a folder laid out like the content root, an
// update or mod) shadows the content root file by file.
//
// Paths that come from files, peers or users are relative paths checked by
// inside(): they never leave the folder they are joined to.
//
// Thread-safe: background loading resolves content paths too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Files.h"

namespace qel {

class UserPaths {
public:
    static std::filesystem::path user_dir();
    // Tests and tools point the user data folder elsewhere; empty restores
    // the environment's choice.
    static void set_user_dir(const std::filesystem::path& dir);
    // A file or folder inside the user data folder; empty when `relative` is
    // not a safe relative path. Nothing is created.
    static std::filesystem::path user_path(std::string_view relative);

    static std::filesystem::path content_root();
    static void set_content_root(const std::filesystem::path& dir);
    static std::filesystem::path override_pack();
    // Empty: no override pack.
    static void set_override_pack(const std::filesystem::path& dir);

    // The file to read for a content path ("Spells/Book of Arcane/x.json"):
    // the override pack's copy when it has one, else the content root's.
    // Empty when the path is unsafe or neither has it.
    static std::filesystem::path resolve(std::string_view content_path);
    // Names in a content folder of the content root and the override pack
    // together, each once, sorted ignoring case.
    static std::vector<std::string> list(std::string_view content_folder, Files::Kind kind = Files::Kind::ANY);

    // `relative` joined to `base` when it is a relative path with no ".."
    // step, no root, no backslash and no NUL; nothing otherwise
    // (one logged line). "" and "." name the base itself.
    static std::optional<std::filesystem::path> inside(const std::filesystem::path& base,
                                                       std::string_view relative);
};

}  // namespace qel
