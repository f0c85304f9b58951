/*
 * Lists content folders under the names the files had before export, in a stable order. files()
 * passes the raw listing through clean(), which restores names, filters by extension, drops
 * repeats and sorts; dirs() only sorts.
 */
#include "online/ResDir.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/io/UserPaths.h"

namespace qel {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Only `s` is lower-cased, so `tail` must already be in lower case.
bool ends_with(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && lower(s.substr(s.size() - tail.size())) == tail;
}

// Names that differ only in case fall back to byte order, so "A.png" comes before "a.png" whatever
// the input order.
bool less_ignoring_case(const std::string& a, const std::string& b) {
    std::string la = lower(a), lb = lower(b);
    return la != lb ? la < lb : a < b;
}

}  // namespace

std::vector<std::string> ResDir::clean(const std::vector<std::string>& names, std::string_view extension) {
    std::string want = lower(extension);
    if (!want.empty() && want.front() == '.') want.erase(0, 1);
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (std::string name : names) {
        if (ends_with(name, ".uid")) continue;
        // Suffixes come off before the extension test and the repeat check: "icon.png" and
        // "icon.png.import" give one "icon.png", which matches "png".
        for (std::string_view suffix : {".import", ".remap"}) {
            if (ends_with(name, suffix)) name.resize(name.size() - suffix.size());
        }
        if (name.empty()) continue;
        if (!want.empty()) {
            size_t dot = name.rfind('.');
            if (dot == std::string::npos || lower(name.substr(dot + 1)) != want) continue;
        }
        if (seen.insert(name).second) out.push_back(name);
    }
    std::sort(out.begin(), out.end(), less_ignoring_case);
    return out;
}

std::vector<std::string> ResDir::files(std::string_view path, std::string_view extension) {
    return clean(UserPaths::list(path, Files::Kind::FILES), extension);
}

std::vector<std::string> ResDir::dirs(std::string_view path) {
    std::vector<std::string> out = UserPaths::folders(path);
    std::sort(out.begin(), out.end(), less_ignoring_case);
    return out;
}

}  // namespace qel
