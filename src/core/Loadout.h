#pragma once
// The spell catalogue and the spellbook rules. Loadout owns the id scheme of
// the twelve books, the catalogue (spell id -> shared record, scanned once from
// the content), the rules that make a spellbook legal, the filling of short
// spellbooks from the Arcane book, the saved spellbook ("loadout.json") and the
// named presets ("spellbooks/"), both in the user data folder.
//
// Every rule works on slot ids: a record's spell_id, except that an id listed
// in SLOT_OF takes another id's slot (135 plays as Overlight slot 0, id 72).
// Within a book the slot is id mod 12: even slots 0-8 are level 1, the odd slot
// after each is its level-2 partner, slots 10 and 11 are level 3.
//
// Main thread only. Spellbooks from peers and presets are untrusted and pass
// through clean_ids; a peer's book passes from_ids_for_role with the sender's
// role, so only admin and dev senders keep the Void book.
//
// Out-of-range input is refused: ids that are not whole numbers from 0 to 999,
// repeated or past the cap are dropped (clean_ids), illegal spells left out.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"

namespace qel {

struct LoadoutCheck {
    SpellList kept;     // in slot order
    SpellList dropped;  // in slot order
};

// Why a spell may not join a spellbook.
struct LoadoutBlock {
    enum class Reason { NONE, FIVE, PAIR };
    Reason reason = Reason::NONE;
    // FIVE: kept spells of the book below the spell's slot; PAIR: the slot id
    // of the missing level-1 partner.
    int value = 0;
    bool empty() const { return reason == Reason::NONE; }
};

struct LoadoutPreset {
    std::string name;
    std::vector<int> ids;
};

class Loadout {
public:
    static constexpr std::string_view PATH = "loadout.json";
    static constexpr std::string_view PRESET_DIR = "spellbooks/";
    static constexpr int MAX = 16;
    static constexpr int DRAFT_MAX = MAX + 8;
    static constexpr int BOOK_SPELLS = 120;
    static constexpr int VOID_FIRST = 168;
    static constexpr int SMOKE_FIRST = 192;
    static constexpr int BOOK_COUNT = 12;
    static constexpr int LEVEL3_NEEDS = 5;
    static constexpr int FILL_BOOK = 0;
    static constexpr std::array<int, 1> ADMIN_BOOKS = {10};
    // Folders of the books under the content root, in book order. The Arcane
    // book keeps its records one folder deeper than the others.
    static constexpr std::array<std::string_view, BOOK_COUNT> BOOK_DIRS = {
        "Spells/Book of Arcane/Spells/", "Spells/Book of Flame/",     "Spells/Book of Stone/",
        "Spells/Book of Storm/",         "Spells/Book of Frost/",     "Spells/Book of Undardark/",
        "Spells/Book of Overlight/",     "Spells/Book of Nature/",    "Spells/Book of Seas/",
        "Spells/Book of Cogs/",          "Spells/Book of Void/",      "Spells/Book of Smoke/",
    };
    // Bounds on what the scan and the preset folder may hold.
    static constexpr int MAX_SCAN_DEPTH = 8;
    static constexpr size_t MAX_PRESETS = 500;
    static constexpr size_t MAX_FILE_BYTES = 64 * 1024;

    // Id scheme.
    static int book_index(int id);
    static bool is_book_id(int id) { return book_index(id) != -1; }
    static int first_id(int book);
    static bool admin_book_id(int id);
    static bool role_allows_admin_books(std::string_view role);
    // True in a developer build with QEL_ADMIN_BOOKS=1, else what the
    // installed check says (the lobby client: logged in as admin or dev).
    static bool admin_books_allowed();
    static void set_admin_check(std::function<bool()> check);
    static std::vector<int> without_admin_books(const std::vector<int>& ids);
    static int slot_id(const Spell* spell);
    static int slot_id(const SpellPtr& spell) { return slot_id(spell.get()); }
    // 0 for a record in no book, else 1, 2 or 3.
    static int level_of(const SpellPtr& spell);

    // The catalogue, scanned on first use: each book folder depth first
    // (subfolders before the folder's own files, names sorted ignoring case);
    // a record enters when it has an icon and an id of 0 or more that is not
    // taken yet, so the first record of an id wins.
    static const std::map<int, SpellPtr>& catalog();
    static SpellPtr by_id(int id);
    // Forgets the catalogue so the next call scans again (tests and tools).
    static void reset_catalog();

    // Lists.
    static std::vector<int> ids(const SpellList& spells);
    static std::vector<int> clean_ids(const nlohmann::json& raw, int cap = MAX);
    static void sort_by_id(SpellList& spells);
    static LoadoutCheck check(const SpellList& spells);
    static LoadoutBlock blocked(const SpellList& spells, const SpellPtr& spell);
    static SpellList filled(const SpellList& spells);
    // A spellbook from untrusted ids. With rules: at most MAX ids, the legal
    // ones, filled up (empty stays empty). Without (drafts): at most
    // DRAFT_MAX ids, sorted, no legality and no fill-up.
    static SpellList from_ids(const nlohmann::json& raw, bool rules = true);
    // The same for a spellbook sent by another peer: admin books are dropped
    // unless the sender's role allows them.
    static SpellList from_ids_for_role(const nlohmann::json& raw, std::string_view sender_role, bool rules = true);
    static std::vector<std::string> fill_names();

    // Saved spellbook and presets, in the user data folder.
    static void set_user_dir(std::filesystem::path dir);
    static const std::filesystem::path& user_dir();
    static bool save(const SpellList& spells);
    static SpellList load_saved(bool legal_only = true);
    // The saved spellbook's legal spells as ids, as a roster entry carries them.
    static std::vector<int64_t> saved_ids();
    static std::vector<LoadoutPreset> presets();
    static bool save_preset(std::string_view name, const SpellList& spells);
    static SpellList preset_spells(std::string_view name);
    static bool delete_preset(std::string_view name);
    // "Fire Book " -> "fire_book.json": trimmed, lowered, blanks, path
    // separators, NUL, control characters and characters reserved by common
    // file systems replaced by "_". Empty for a name of only blanks.
    static std::string preset_file_name(std::string_view name);
    // Natural order ignoring case: digit runs compare by value ("Book 2" <
    // "book 10"); negative, zero or positive.
    static int natural_compare(std::string_view a, std::string_view b);

private:
    static SpellList _from_clean_ids(const std::vector<int>& ids, bool rules);
};

}  // namespace qel
