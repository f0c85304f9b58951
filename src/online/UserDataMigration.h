#pragma once
// The one-shot copy of an older install's user data into today's folder:
// when the old folder exists and the marker ".migrated_from_didovevu3" is
// not in the user data folder, every regular file of the old folder that
// the new one lacks is copied (links are not followed, nothing is
// overwritten), then the marker is written so it never runs again.

#include <filesystem>

namespace qel {

class UserDataMigration {
public:
    static constexpr const char* MARKER = ".migrated_from_didovevu3";
    // The old install's folder name, beside the user data folder.
    static constexpr const char* OLD_FOLDER = "didovevu3";
    static constexpr size_t FILES_MAX = 20000;

    // Files copied; 0 when there was nothing to do.
    static size_t run(const std::filesystem::path& user_dir, const std::filesystem::path& old_dir);
    static std::filesystem::path default_old_dir(const std::filesystem::path& user_dir);
};

}  // namespace qel
