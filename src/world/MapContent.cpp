/*
 * Looks up relative content paths in two folders, with the pack laid over the root. Single files
 * go through resolve, which exists, read and load_picture share, so they agree on which copy
 * counts; listings go through _list, which merges the names of both folders. Nothing is cached:
 * each call asks the disk again, so a file added or removed between two calls changes the answer.
 */
#include "world/MapContent.h"

#include <algorithm>
#include <system_error>

#include "platform/image/ImageIO.h"
#include "platform/io/Files.h"
#include "platform/io/UserPaths.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a failing disk query from throwing; it then counts as no file.
bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool is_folder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool has_extension(const std::string& name, std::string_view extension) {
    const size_t dot = name.rfind('.');
    // Only the part after the last dot counts: "a.tar.gz" matches "gz" but not "tar.gz".
    if (dot == std::string::npos || name.size() - dot - 1 != extension.size()) return false;
    for (size_t i = 0; i < extension.size(); ++i) {
        if (lower(name[dot + 1 + i]) != lower(extension[i])) return false;
    }
    return true;
}

}  // namespace

MapContent::MapContent(fs::path root, fs::path override_pack)
    : _root(std::move(root)), _pack(std::move(override_pack)) {}

MapContent MapContent::engine() { return MapContent(UserPaths::content_root(), UserPaths::override_pack()); }

// With an empty root the given override_pack is ignored too; both folders then come from
// UserPaths.
MapContent MapContent::of(const fs::path& root, const fs::path& override_pack) {
    return root.empty() ? engine() : MapContent(root, override_pack);
}

// The line break keeps pairs apart that would otherwise join to the same text, such as "ab" with
// "c" and "a" with "bc".
std::string MapContent::key() const { return _root.string() + '\n' + _pack.string(); }

fs::path MapContent::resolve(std::string_view path) const {
    // Checked once against the root: the same relative path is refused or
    // accepted for both folders alike.
    const std::optional<fs::path> in_root = UserPaths::inside(_root, path);
    if (!in_root) return {};
    if (!_pack.empty()) {
        const std::optional<fs::path> in_pack = UserPaths::inside(_pack, path);
        // A folder of that name in the pack does not shadow the root's file, because only a
        // regular file counts.
        if (in_pack && is_file(*in_pack)) return *in_pack;
    }
    return is_file(*in_root) ? *in_root : fs::path();
}

// Looks for existing folders only and creates none, so a caller must handle the empty path.
fs::path MapContent::writable_folder(std::string_view folder) const {
    const std::optional<fs::path> in_root = UserPaths::inside(_root, folder);
    if (!in_root) return {};
    if (!_pack.empty()) {
        const std::optional<fs::path> in_pack = UserPaths::inside(_pack, folder);
        if (in_pack && is_folder(*in_pack)) return *in_pack;
    }
    return is_folder(*in_root) ? *in_root : fs::path();
}

std::vector<std::string> MapContent::_list(std::string_view folder, bool want_folders) const {
    std::vector<std::string> names;
    const std::optional<fs::path> in_root = UserPaths::inside(_root, folder);
    if (!in_root) return names;
    const Files::Kind kind = want_folders ? Files::Kind::FOLDERS : Files::Kind::FILES;
    // Either folder may lack it; neither is an error here.
    if (is_folder(*in_root)) names = Files::list(*in_root, kind);
    if (_pack.empty()) return names;
    const std::optional<fs::path> in_pack = UserPaths::inside(_pack, folder);
    if (!in_pack || !is_folder(*in_pack)) return names;
    bool added = false;
    for (std::string& n : Files::list(*in_pack, kind)) {
        // Names are compared exactly, so two that differ only in case are both listed.
        if (std::find(names.begin(), names.end(), n) != names.end()) continue;
        names.push_back(std::move(n));
        added = true;
    }
    // Pack names were appended behind the root's, so the merged list needs sorting again. When the
    // pack adds nothing, the order from Files::list stands.
    if (added) {
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return Files::less_ignoring_case(a, b); });
    }
    return names;
}

std::vector<std::string> MapContent::files(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> names = _list(folder, false);
    // Accepts both "png" and ".png". A lone "." becomes empty and then filters nothing.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (!extension.empty()) {
        std::erase_if(names, [&](const std::string& n) { return !has_extension(n, extension); });
    }
    return names;
}

std::vector<std::string> MapContent::dirs(std::string_view folder) const { return _list(folder, true); }

bool MapContent::exists(std::string_view path) const { return !resolve(path).empty(); }

std::optional<std::string> MapContent::read(std::string_view path, size_t max_bytes) const {
    const fs::path file = resolve(path);
    if (file.empty()) return std::nullopt;
    return Files::read(file, max_bytes);
}

Image MapContent::load_picture(std::string_view path, const ImageLimits& limits) const {
    const fs::path file = resolve(path);
    if (file.empty()) return Image();
    return ImageIO::load(file.string(), limits);
}

}  // namespace qel
