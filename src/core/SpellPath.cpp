/*
 * Turns path text into the one spelling that identifies a record, or into nothing. record() runs
 * normalise() first and then adds the extension; is_spell_record() expects text that is already
 * normalised. The code works on the text alone and never looks at the disk; where case is ignored,
 * only A to Z are folded.
 */
#include "core/SpellPath.h"

#include <vector>

namespace qel {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> SpellPath::normalise(std::string_view path) {
    if (path.empty() || path.size() > MAX_LENGTH) return std::nullopt;
    for (char c : path) {
        // Unsigned, because a byte of 0x80 or more in a UTF-8 name can be negative as a plain char
        // and would pass for a control character.
        auto u = static_cast<unsigned char>(c);
        // ':' would name a drive, a scheme ("res:") or a stream on some systems.
        if (u < 0x20 || u == 0x7f || c == ':') return std::nullopt;
    }
    if (path.front() == '/' || path.front() == '\\') return std::nullopt;
    std::string out;
    out.reserve(path.size());
    size_t start = 0;
    // The <= lets a trailing separator give one last empty segment, which is skipped:
    // "Spells//./a\b/" becomes "Spells/a/b".
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && path[end] != '/' && path[end] != '\\') ++end;
        std::string_view seg = path.substr(start, end - start);
        if (seg == "..") return std::nullopt;
        if (!seg.empty() && seg != ".") {
            if (!out.empty()) out += '/';
            out.append(seg);
        }
        start = end + 1;
    }
    // "." and "./" leave no segment, so they name nothing.
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<std::string> SpellPath::record(std::string_view path) {
    auto norm = normalise(path);
    if (!norm) return std::nullopt;
    if (!ends_with_ignoring_case(*norm, RECORD_EXTENSION)) norm->append(RECORD_EXTENSION);
    return norm;
}

bool SpellPath::is_spell_record(std::string_view normalised) {
    // Strictly greater, so the 12 bytes of "Spells/.json", a record without a name, are refused.
    return normalised.size() > SPELLS_FOLDER.size() + RECORD_EXTENSION.size() &&
           normalised.substr(0, SPELLS_FOLDER.size()) == SPELLS_FOLDER &&
           normalised.substr(normalised.size() - RECORD_EXTENSION.size()) == RECORD_EXTENSION;
}

bool SpellPath::less_ignoring_case(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char x = lower(a[i]), y = lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool SpellPath::ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    std::string_view tail = text.substr(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i) {
        if (lower(tail[i]) != lower(suffix[i])) return false;
    }
    return true;
}

}  // namespace qel
