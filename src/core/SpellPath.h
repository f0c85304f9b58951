#pragma once
// Content paths of spell records and their assets. A content path is relative
// to the content root, uses "/" and never climbs out of it; the normalised text
// is a record's identity (saved spellbooks, cooldowns and hotfix keys compare
// it byte for byte).

#include <optional>
#include <string>
#include <string_view>

namespace qel {

class SpellPath {
public:
    static constexpr std::string_view RECORD_EXTENSION = ".json";
    static constexpr std::string_view SPELLS_FOLDER = "Spells/";
    static constexpr size_t MAX_LENGTH = 1024;

    // "\" becomes "/", empty and "." segments go; nothing for an empty path, an
    // absolute path, a ".." segment, a ":" (drives, schemes), a NUL or other
    // control character, or a path longer than MAX_LENGTH.
    static std::optional<std::string> normalise(std::string_view path);
    // A normalised record path: the record extension is added when missing, so
    // "Spells/Book of Flame/Spells/napalm_drop" names napalm_drop.json.
    static std::optional<std::string> record(std::string_view path);
    // True for a normalised path inside the spell folder that ends with the
    // record extension: the only paths a hotfix key may name.
    static bool is_spell_record(std::string_view normalised);
    // Case-insensitive (ASCII) ordering used by folder listings; ties fall back
    // to the bytes so the order is total.
    static bool less_ignoring_case(std::string_view a, std::string_view b);
    static bool ends_with_ignoring_case(std::string_view text, std::string_view suffix);
};

}  // namespace qel
