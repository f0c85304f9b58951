/*
 * Copies files from an old user data folder into the current one, then leaves a marker so that
 * later runs return at once. The old folder is only read, and files already present in the new one
 * win over the old copies.
 */
#include "online/UserDataMigration.h"

#include "platform/io/AtomicFile.h"
#include "platform/log/Log.h"

namespace qel {

namespace fs = std::filesystem;

fs::path UserDataMigration::default_old_dir(const fs::path& user_dir) { return user_dir.parent_path() / OLD_FOLDER; }

size_t UserDataMigration::run(const fs::path& user_dir, const fs::path& old_dir) {
    std::error_code ec;
    // No marker is written on this path, so an old folder that appears later is still picked up by
    // the next run.
    if (fs::exists(user_dir / MARKER, ec) || !fs::is_directory(old_dir, ec) || fs::equivalent(user_dir, old_dir, ec)) {
        return 0;
    }
    fs::create_directories(user_dir, ec);
    size_t copied = 0, seen = 0;
    for (auto it = fs::recursive_directory_iterator(old_dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Counts each entry visited, folders and skipped links included, not just copied files.
        if (++seen > FILES_MAX) {
            Log::warn("MIGRATE ", "the old user data folder holds too many files; the rest stay behind");
            break;
        }
        if (it->is_symlink() || !it->is_regular_file()) continue;
        // The path relative to the old folder keeps subfolders: "a/b.txt" there becomes "a/b.txt"
        // under user_dir.
        fs::path rel = fs::relative(it->path(), old_dir, ec);
        if (ec || rel.empty() || *rel.begin() == "..") continue;
        fs::path target = user_dir / rel;
        std::error_code e2;
        if (fs::exists(target, e2)) continue;
        fs::create_directories(target.parent_path(), e2);
        if (fs::copy_file(it->path(), target, fs::copy_options::skip_existing, e2)) ++copied;
        else if (e2) Log::warn("MIGRATE ", "could not copy ", rel.string(), " from the old user data folder");
    }
    AtomicFile::write(user_dir / MARKER, std::string_view("copied\n"));
    Log::info("MIGRATE ", "copied ", copied, " files from the old user data folder");
    return copied;
}

}  // namespace qel
