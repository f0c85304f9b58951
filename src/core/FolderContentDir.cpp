/*
 * Serves folder listings and size-limited file reads from one root folder on disk. Every call
 * first turns its content path into a disk path through _resolve, and a path refused there looks
 * the same to the caller as a missing one. files and dirs share _list, which filters, caps and
 * sorts the names. File system errors come back as empty or absent results through error codes.
 */
#include "core/FolderContentDir.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "core/SpellPath.h"
#include "platform/log/Log.h"

namespace qel {

namespace fs = std::filesystem;

FolderContentDir::FolderContentDir(fs::path root) : _root(std::move(root)) {}

std::optional<fs::path> FolderContentDir::_resolve(std::string_view path, bool allow_root) const {
    if (allow_root) {
        // "", "." and "/" name the root itself when listing.
        bool only_root = true;
        for (char c : path) {
            if (c != '/' && c != '.' && c != '\\') only_root = false;
        }
        // A path holding ".." passes the character test above, so it is sent on to normalise
        // instead of being taken for the root.
        if (only_root && path.find("..") == std::string_view::npos) return _root;
    }
    auto norm = SpellPath::normalise(path);
    if (!norm) return std::nullopt;
    return _root / fs::path(*norm);
}

std::vector<std::string> FolderContentDir::_list(std::string_view folder, bool want_dirs,
                                                 std::string_view extension) const {
    std::vector<std::string> names;
    auto dir = _resolve(folder, true);
    if (!dir) return names;
    std::error_code ec;
    fs::directory_iterator it(*dir, ec), end;
    if (ec) return names;
    for (; it != end; it.increment(ec)) {
        // A failed step ends the listing but keeps the names gathered so far.
        if (ec) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;  // hidden and VCS files
        // A separate error code, so one entry that cannot be examined is skipped without ending
        // the walk.
        std::error_code kind_ec;
        bool is_dir = it->is_directory(kind_ec);
        if (kind_ec) continue;
        if (want_dirs != is_dir) continue;
        if (!want_dirs) {
            if (!it->is_regular_file(kind_ec) || kind_ec) continue;
            if (!extension.empty()) {
                auto dot = name.rfind('.');
                if (dot == std::string::npos) continue;
                std::string_view ext = std::string_view(name).substr(dot + 1);
                // Equal sizes turn the suffix test into a whole match: "xjson" does not pass for
                // "json".
                if (ext.size() != extension.size() || !SpellPath::ends_with_ignoring_case(ext, extension)) continue;
            }
        }
        // Tested before adding, so a folder with exactly MAX_ENTRIES matches gives no warning.
        // Names that were filtered out do not count.
        if (names.size() >= MAX_ENTRIES) {
            Log::warn("CONTENT ", "listing of \"", folder, "\" stopped at ", MAX_ENTRIES, " entries");
            break;
        }
        names.push_back(std::move(name));
    }
    // Directory order is unspecified, so callers get a stable order only from this sort. It runs
    // after the cap, so the names kept are the first ones met, not the first alphabetically.
    std::sort(names.begin(), names.end(), SpellPath::less_ignoring_case);
    return names;
}

std::vector<std::string> FolderContentDir::files(std::string_view folder, std::string_view extension) const {
    // ".json" and "json" ask for the same files; a lone "." becomes empty and filters nothing.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return _list(folder, false, extension);
}

std::vector<std::string> FolderContentDir::dirs(std::string_view folder) const { return _list(folder, true, ""); }

bool FolderContentDir::exists(std::string_view path) const {
    auto p = _resolve(path, false);
    if (!p) return false;
    std::error_code ec;
    return fs::is_regular_file(*p, ec);
}

std::optional<std::string> FolderContentDir::read(std::string_view path, size_t max_bytes) const {
    auto p = _resolve(path, false);
    if (!p) return std::nullopt;
    std::error_code ec;
    if (!fs::is_regular_file(*p, ec)) return std::nullopt;
    auto size = fs::file_size(*p, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory. A file of
    // exactly max_bytes is accepted.
    if (ec || size > max_bytes) {
        if (!ec) Log::warn("CONTENT ", "\"", path, "\" is ", size, " bytes, more than ", max_bytes);
        return std::nullopt;
    }
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data(static_cast<size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken yields nothing rather than a partly filled
    // buffer. An empty file still succeeds, with an empty string.
    if (static_cast<size_t>(in.gcount()) != size) return std::nullopt;
    return data;
}

}  // namespace qel
