/*
 * Decides which folders the program reads and writes, and turns relative names into paths within
 * them. Three folder settings sit in one shared state behind a mutex; an empty one means the
 * environment's choice, a search, or no override pack. Lookups fetch a copy of each folder under
 * the lock, then join, check and touch the disk with the lock released. Joins of caller-supplied
 * names go through the same textual check, and a refused name comes back as an empty result.
 */
#include "platform/io/UserPaths.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

// The mutex guards all three paths and is not recursive. Code that holds it must not call the
// public getters or setters, which lock it themselves.
struct PathState {
    std::mutex mutex;
    std::filesystem::path user_dir;      // empty: from the environment
    std::filesystem::path content_root;  // empty: discovered
    std::filesystem::path override_pack;
};

PathState& state() {
    // Built on first use and by one thread only, so it is ready even for calls made during static
    // initialisation.
    static PathState s;
    return s;
}

std::string env(const char* name) { return Env::get(name); }

std::filesystem::path environment_user_dir() {
    std::string dir = env("QEL_USER_DIR");
    // Used exactly as given, whereas the XDG and HOME choices get a folder of their own added
    // below.
    if (!dir.empty()) return dir;
    std::string xdg = env("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is invalid and is ignored.
    if (!xdg.empty() && xdg[0] == '/') return std::filesystem::path(xdg) / "qel";
    std::string home = env("HOME");
    if (home.empty()) home = ".";
    return std::filesystem::path(home) / ".local" / "share" / "qel";
}

std::filesystem::path discovered_content_root() {
    std::string dir = env("QEL_CONTENT_ROOT");
    // Returned without checking that the folder exists; a wrong value shows up later as content
    // that cannot be found.
    if (!dir.empty()) return dir;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Beside an installed executable, or up from build/<preset>/apps/qel.
        for (std::filesystem::path p = exe.parent_path(); !p.empty(); p = p.parent_path()) {
            // From /src/build/dev/apps/qel this tries /src/build/dev/apps/content, then
            // /src/build/dev/content, /src/build/content and /src/content. The error code keeps an
            // unreadable folder from throwing; it counts as no match and the climb goes on.
            if (std::filesystem::is_directory(p / "content", ec)) return p / "content";
            // The parent of the root is the root itself, so without this stop the loop would never
            // end.
            if (p == p.root_path()) break;
        }
    }
    return QEL_SOURCE_CONTENT_DIR;
}

}  // namespace

std::optional<std::filesystem::path> UserPaths::inside(const std::filesystem::path& base, std::string_view relative) {
    // Doubles as the verdict: the first reason found ends the walk, and null at the end means the
    // path is accepted.
    const char* why = nullptr;
    if (relative.find('\0') != std::string_view::npos) why = "holds a NUL byte";
    else if (relative.find('\\') != std::string_view::npos) why = "holds a backslash";
    else if (!relative.empty() && relative[0] == '/') why = "is absolute";
    std::filesystem::path out = base;
    size_t pos = 0;
    // The bound includes relative.size(), so "" and a trailing slash give one last empty part,
    // which is skipped. "a//./b" becomes base/a/b.
    while (!why && pos <= relative.size()) {
        size_t slash = relative.find('/', pos);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view part = relative.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty() || part == ".") continue;
        // Only a part that is exactly ".." is refused, so "..x" is an ordinary name, while
        // "a/../b" is refused even though it would end up inside. Parts are appended one by one
        // without slashes, because joining an absolute path would replace the base.
        if (part == "..") why = "steps out with ..";
        else out /= std::string(part);
    }
    if (why) {
        std::string shown(relative.substr(0, 200));
        // The cast matters where char is signed: bytes of UTF-8 letters would otherwise be
        // negative and turn into question marks.
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';  // keep the log one clean line
        Log::warn("FILE ", "refused path \"", shown, "\": ", why);
        return std::nullopt;
    }
    return out;
}

std::filesystem::path UserPaths::user_dir() {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The environment is read again on each call while no folder is set, unlike the content root,
    // which is remembered.
    return s.user_dir.empty() ? environment_user_dir() : s.user_dir;
}

void UserPaths::set_user_dir(const std::filesystem::path& dir) {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.user_dir = dir;
}

std::filesystem::path UserPaths::user_path(std::string_view relative) {
    // user_dir() has released the lock by the time the join runs. Callers must test for an empty
    // path, the sign of a refusal.
    return inside(user_dir(), relative).value_or(std::filesystem::path());
}

std::filesystem::path UserPaths::content_root() {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The search runs once, under the lock, and its result is kept. Setting an empty root clears
    // it, so the next call searches again.
    if (s.content_root.empty()) s.content_root = discovered_content_root();
    return s.content_root;
}

void UserPaths::set_content_root(const std::filesystem::path& dir) {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.content_root = dir;
}

std::filesystem::path UserPaths::override_pack() {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.override_pack;
}

void UserPaths::set_override_pack(const std::filesystem::path& dir) {
    PathState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.override_pack = dir;
}

std::filesystem::path UserPaths::resolve(std::string_view content_path) {
    std::error_code ec;
    std::filesystem::path pack = override_pack();
    if (!pack.empty()) {
        std::optional<std::filesystem::path> p = inside(pack, content_path);
        // The check depends on the name and not on the base, so the content root would refuse it
        // too; returning now avoids a second log line.
        if (!p) return {};
        // A name the pack lacks falls through to the content root. Folders count as existing too,
        // so a pack's folder hides the root's folder of that name here, while list() merges the
        // two.
        if (std::filesystem::exists(*p, ec)) return *p;
    }
    std::optional<std::filesystem::path> p = inside(content_root(), content_path);
    if (!p || !std::filesystem::exists(*p, ec)) return {};
    return *p;
}

std::vector<std::string> UserPaths::list(std::string_view content_folder, Files::Kind kind) {
    std::optional<std::filesystem::path> base = inside(content_root(), content_folder);
    if (!base) return {};
    std::vector<std::string> names;
    // The folder may exist in only one of the two; neither is an error here.
    if (Files::is_folder(*base)) names = Files::list(*base, kind);
    std::filesystem::path pack = override_pack();
    if (!pack.empty()) {
        std::optional<std::filesystem::path> extra = inside(pack, content_folder);
        if (extra && Files::is_folder(*extra)) {
            // Duplicates are matched by exact spelling, so "A.png" and "a.png" both stay although
            // the sort ignores case.
            for (std::string& n : Files::list(*extra, kind))
                if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
            // The pack's extra names were appended at the end, so the merged list has to be sorted
            // again.
            std::sort(names.begin(), names.end(),
                      [](const std::string& a, const std::string& b) { return Files::less_ignoring_case(a, b); });
        }
    }
    return names;
}

std::vector<std::string> UserPaths::files(std::string_view content_folder, std::string_view extension) {
    std::vector<std::string> names = list(content_folder, Files::Kind::FILES);
    // Both "json" and ".json" are accepted. An empty extension, or a lone dot, means no filter.
    if (!extension.empty() && extension[0] == '.') extension.remove_prefix(1);
    if (extension.empty()) return names;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    std::erase_if(names, [&](const std::string& name) {
        size_t dot = name.rfind('.');
        // Only the text after the last dot counts: "x.JSON" has 6 - 1 - 1 = 4 characters there and
        // can match "json", while "a.tar.gz" matches "gz" but never "tar.gz". The npos test must
        // come first, as the subtraction relies on a real position.
        if (dot == std::string::npos || name.size() - dot - 1 != extension.size()) return true;
        for (size_t i = 0; i < extension.size(); ++i)
            if (lower(name[dot + 1 + i]) != lower(extension[i])) return true;
        return false;
    });
    return names;
}

std::vector<std::string> UserPaths::folders(std::string_view content_folder) {
    return list(content_folder, Files::Kind::FOLDERS);
}

}  // namespace qel
