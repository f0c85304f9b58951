/*
 * Turns ids, file paths and preset names into lists of shared spell records and applies the
 * spellbook rules to them. Lists of ids pass through clean_ids, are looked up in the catalogue,
 * and then go through check and filled; the saved spellbook holds paths instead and fetches its
 * records from SpellLoader. The catalogue, the admin check and the user folder live in one
 * process-wide State without a lock. The user folder must be set before anything is saved or
 * loaded, and content must be installed before the first catalogue lookup.
 */
#include "core/Loadout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

#include "core/SpellLoader.h"
#include "core/SpellPath.h"
#include "core/SpellStore.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The scanned flag is separate from the map because an empty catalogue is also a valid scan
// result.
struct State {
    std::map<int, SpellPtr> catalog;
    bool scanned = false;
    std::function<bool()> admin_check;
    fs::path user_dir;
};

// Built on the first call, so it can be used whatever the order in which static objects of other
// sources are initialised.
State& state() {
    static State s;
    return s;
}

// The folder must end in a slash, since names are appended directly. A book folder has depth 0, so
// depth 8 is still scanned and depth 9 is logged and skipped.
void scan_folder(const ContentDir& content, const std::string& folder, int depth, std::map<int, SpellPtr>& out) {
    if (depth > Loadout::MAX_SCAN_DEPTH) {
        Log::warn("LOADOUT ", "\"", folder, "\" lies too deep; not scanned");
        return;
    }
    for (const std::string& sub : content.dirs(folder)) scan_folder(content, folder + sub + "/", depth + 1, out);
    for (const std::string& file : content.files(folder, SpellPath::RECORD_EXTENSION)) {
        SpellPtr spell = SpellLoader::fetch(folder + file);
        if (!spell || spell->icon.empty() || spell->spell_id < 0) continue;
        out.emplace(spell->spell_id, spell);  // keeps the first record of an id
    }
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass through untouched
// and the locale plays no part.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Worked out afresh on each call, so a later set_user_dir takes effect at once.
fs::path preset_dir() { return state().user_dir / fs::path(std::string(Loadout::PRESET_DIR)); }

}  // namespace

// ---- id scheme ----

int Loadout::book_index(int id) {
    // Ids 0 to 119 fall into books 0 to 9, for example 37 / 12 = 3. Void covers 168 to 179 and
    // Smoke 192 to 203; the ids between and beyond these ranges belong to no book and give -1.
    if (id >= 0 && id < BOOK_SPELLS) return id / 12;
    if (id >= VOID_FIRST && id < VOID_FIRST + 12) return 10;
    if (id >= SMOKE_FIRST && id < SMOKE_FIRST + 12) return 11;
    return -1;
}

int Loadout::first_id(int book) {
    if (book == 10) return VOID_FIRST;
    if (book == 11) return SMOKE_FIRST;
    return book * 12;
}

bool Loadout::admin_book_id(int id) {
    int book = book_index(id);
    return book >= 0 && std::find(ADMIN_BOOKS.begin(), ADMIN_BOOKS.end(), book) != ADMIN_BOOKS.end();
}

bool Loadout::role_allows_admin_books(std::string_view role) { return role == "admin" || role == "dev"; }

// Without the developer override and without an installed check the answer is no.
bool Loadout::admin_books_allowed() {
    if (Env::dev_get("QEL_ADMIN_BOOKS") == "1") return true;
    const auto& check = state().admin_check;
    return check && check();
}

void Loadout::set_admin_check(std::function<bool()> check) { state().admin_check = std::move(check); }

std::vector<int> Loadout::without_admin_books(const std::vector<int>& ids) {
    std::vector<int> out;
    for (int id : ids) {
        if (!admin_book_id(id)) out.push_back(id);
    }
    return out;
}

// Returns -1 for null or a negative id. The result need not be a book id, so callers test
// is_book_id before doing arithmetic on it. Id 135 lies outside the book ranges and counts as a
// book spell only through this mapping.
int Loadout::slot_id(const Spell* spell) {
    if (!spell || spell->spell_id < 0) return -1;
    if (spell->spell_id == 135) return 72;  // SLOT_OF
    return spell->spell_id;
}

int Loadout::level_of(const SpellPtr& spell) {
    int slot = slot_id(spell);
    if (!is_book_id(slot)) return 0;
    // Works for Void and Smoke as well, because 168 and 192 are multiples of 12.
    int k = slot % 12;
    if (k >= 10) return 3;
    return (k % 2 == 0) ? 1 : 2;
}

// ---- catalogue ----

const std::map<int, SpellPtr>& Loadout::catalog() {
    State& s = state();
    if (!s.scanned) {
        // Set before the content is looked up, so a first call without content leaves the
        // catalogue empty, with one warning, until reset_catalog is called.
        s.scanned = true;
        const ContentDir* content = SpellLoader::content();
        if (!content) {
            Log::warn("LOADOUT ", "no content installed; the spell catalogue is empty");
        } else {
            for (std::string_view dir : BOOK_DIRS) scan_folder(*content, std::string(dir), 0, s.catalog);
        }
    }
    return s.catalog;
}

SpellPtr Loadout::by_id(int id) {
    const auto& cat = catalog();
    auto it = cat.find(id);
    return it == cat.end() ? nullptr : it->second;
}

// Empties the very map that catalog() hands out by reference, so iterators into it become invalid
// here.
void Loadout::reset_catalog() {
    state().catalog.clear();
    state().scanned = false;
}

// ---- lists ----

std::vector<int> Loadout::ids(const SpellList& spells) {
    std::vector<int> out;
    for (const SpellPtr& s : spells) {
        if (s && s->spell_id >= 0) out.push_back(s->spell_id);
    }
    return out;
}

// The cap counts accepted ids only: junk and repeats use up no place. The order of first
// appearance is kept, so [5, "x", 5, 2] gives 5, 2.
std::vector<int> Loadout::clean_ids(const json& raw, int cap) {
    std::vector<int> out;
    if (!raw.is_array()) return out;
    for (const json& e : raw) {
        if (static_cast<int>(out.size()) >= cap) break;
        if (!e.is_number()) continue;
        int id;
        if (e.is_number_unsigned()) {
            // The range is tested at 64 bits before narrowing, so a huge number cannot wrap round
            // into a valid id.
            auto u = e.get<uint64_t>();
            if (u >= 1000) continue;
            id = static_cast<int>(u);
        } else if (e.is_number_integer()) {
            auto i = e.get<int64_t>();
            if (i < 0 || i >= 1000) continue;
            id = static_cast<int>(i);
        } else {
            double whole = std::trunc(e.get<double>());
            // Written as a negated range so that NaN is refused too and never reaches the cast.
            if (!(whole >= 0.0 && whole < 1000.0)) continue;
            id = static_cast<int>(whole);
        }
        if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
    }
    return out;
}

// Records without a slot go last, and the stable sort leaves records with equal keys in the order
// given.
void Loadout::sort_by_id(SpellList& spells) {
    auto key = [](const SpellPtr& s) {
        int slot = slot_id(s);
        return slot < 0 ? INT_MAX : slot;
    };
    std::stable_sort(spells.begin(), spells.end(), [&](const SpellPtr& a, const SpellPtr& b) { return key(a) < key(b); });
}

// One pass in slot order, which is what lets a single count and the last kept slot decide
// everything: partners and lower spells of a book have been judged before the spells that need
// them. Records outside the books are kept and affect neither value. For slots 12, 13 and 15, 12
// is kept, 13 follows it and is kept, and 15 is dropped because 14 is absent. Null entries appear
// in neither list.
LoadoutCheck Loadout::check(const SpellList& spells) {
    SpellList sorted;
    for (const SpellPtr& s : spells) {
        if (s) sorted.push_back(s);
    }
    sort_by_id(sorted);
    LoadoutCheck out;
    int book = -1;
    int count = 0;
    int last = -2;
    for (const SpellPtr& spell : sorted) {
        int slot = slot_id(spell);
        if (!is_book_id(slot)) {
            out.kept.push_back(spell);
            continue;
        }
        // Void and Smoke give 14 and 16 here; only a change of book matters.
        int b = slot / 12;
        if (b != book) {
            book = b;
            count = 0;
        }
        int k = slot % 12;
        bool keep = true;
        // Only kept spells are counted. With four kept below it, slot 10 of a later book is
        // dropped and the count stays 4, so slot 11 is dropped as well.
        if (k >= 10) {
            keep = (b == 0) || count >= LEVEL3_NEEDS;  // Arcane level 3 needs nothing
        } else if (k % 2 == 1) {
            // The last kept slot needs no reset at a change of book, because an odd slot and its
            // partner always share one.
            keep = last == slot - 1;
        }
        if (keep) {
            out.kept.push_back(spell);
            ++count;
            last = slot;
        } else {
            out.dropped.push_back(spell);
        }
    }
    return out;
}

// Judges the spell against the legal part of the list, so spells that check would drop do not help
// it. Slot 15 without 14 gives PAIR with 14; slot 22 with three kept spells of its book gives FIVE
// with 3. Level 1 spells and records outside the books are never blocked, and the size of the list
// is not looked at.
LoadoutBlock Loadout::blocked(const SpellList& spells, const SpellPtr& spell) {
    int slot = slot_id(spell);
    if (!is_book_id(slot)) return {};
    int k = slot % 12;
    if (k < 10 && k % 2 == 0) return {};
    SpellList kept = check(spells).kept;
    if (k >= 10) {
        if (slot / 12 == 0) return {};
        int n = 0;
        for (const SpellPtr& s : kept) {
            int other = slot_id(s);
            if (is_book_id(other) && other / 12 == slot / 12 && other < slot) ++n;
        }
        if (n < LEVEL3_NEEDS) return {LoadoutBlock::Reason::FIVE, n};
        return {};
    }
    for (const SpellPtr& s : kept) {
        if (slot_id(s) == slot - 1) return {};
    }
    return {LoadoutBlock::Reason::PAIR, slot - 1};
}

// Adds absent Arcane spells in slot order until the list holds MAX; fourteen Flame spells would
// leave room for slots 0 and 1. An empty list would be filled too, so callers that want it to stay
// empty test for that first. The closing check puts the result in slot order and drops what is not
// legal.
SpellList Loadout::filled(const SpellList& spells) {
    SpellList list;
    std::set<int> slots;
    for (const SpellPtr& s : spells) {
        if (!s) continue;
        list.push_back(s);
        slots.insert(slot_id(s));
    }
    for (int k = 0; k < 12 && static_cast<int>(list.size()) < MAX; ++k) {
        int id = FILL_BOOK * 12 + k;
        if (slots.count(id)) continue;
        if (SpellPtr r = by_id(id)) {
            list.push_back(r);
            slots.insert(id);
        }
    }
    return check(list).kept;
}

SpellList Loadout::_from_clean_ids(const std::vector<int>& ids, bool rules) {
    SpellList spells;
    for (int id : ids) {
        SpellPtr r = by_id(id);
        if (r && is_book_id(slot_id(r))) spells.push_back(r);
    }
    if (!rules) {
        sort_by_id(spells);
        return spells;
    }
    // Checked before filling, so that dropped spells give their places to the fill-up.
    SpellList kept = check(spells).kept;
    if (kept.empty()) return {};
    return filled(kept);
}

SpellList Loadout::from_ids(const json& raw, bool rules) {
    return _from_clean_ids(clean_ids(raw, rules ? MAX : DRAFT_MAX), rules);
}

// The cap applies before the admin ids are taken out, so ids past it do not move up into the freed
// places. Filling cannot bring admin spells back, as it draws on book 0 only.
SpellList Loadout::from_ids_for_role(const json& raw, std::string_view sender_role, bool rules) {
    std::vector<int> ids = clean_ids(raw, rules ? MAX : DRAFT_MAX);
    if (!role_allows_admin_books(sender_role)) ids = without_admin_books(ids);
    return _from_clean_ids(ids, rules);
}

std::vector<std::string> Loadout::fill_names() {
    SpellList saved = load_saved(true);
    std::vector<std::string> names;
    if (saved.empty()) return names;  // an empty spellbook is never filled
    // The filled list is in slot order, so the additions are found by their absence from the saved
    // list and not by position.
    for (const SpellPtr& s : filled(saved)) {
        if (std::find(saved.begin(), saved.end(), s) == saved.end()) names.push_back(s->spell_name);
    }
    return names;
}

// ---- files ----

void Loadout::set_user_dir(fs::path dir) { state().user_dir = std::move(dir); }

const fs::path& Loadout::user_dir() { return state().user_dir; }

// Stores resource paths, not ids, and skips records without one. Legality is not tested here;
// load_saved does that when asked.
bool Loadout::save(const SpellList& spells) {
    if (state().user_dir.empty()) {
        Log::warn("LOADOUT ", "no user data folder; spellbook not saved");
        return false;
    }
    // Starts as an explicit array so that an empty spellbook is written as [] and not null, which
    // load_saved would not accept as a list.
    json paths = json::array();
    for (const SpellPtr& s : spells) {
        if (s && !s->resource_path.empty()) paths.push_back(s->resource_path);
    }
    json doc = {{"spells", paths}};
    return SpellStore::write_file(state().user_dir / fs::path(std::string(PATH)), doc.dump(1, '\t') + "\n");
}

SpellList Loadout::load_saved(bool legal_only) {
    SpellList spells;
    if (state().user_dir.empty()) return spells;
    auto text = SpellStore::read_file(state().user_dir / fs::path(std::string(PATH)), MAX_FILE_BYTES);
    if (!text) return spells;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into an empty spellbook.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return spells;
    auto it = doc.find("spells");
    if (it == doc.end() || !it->is_array()) return spells;
    // Asked once, so the whole file is judged by one answer.
    bool admin = admin_books_allowed();
    for (const json& p : *it) {
        if (static_cast<int>(spells.size()) >= MAX) break;
        if (!p.is_string()) continue;
        const auto& path = p.get_ref<const std::string&>();
        if (!SpellLoader::exists(path)) continue;
        SpellPtr r = SpellLoader::fetch(path);
        if (!r) continue;
        // Tests the slot, as the file gives a path and not an id.
        if (!admin && admin_book_id(slot_id(r))) continue;
        spells.push_back(r);
    }
    return legal_only ? check(spells).kept : spells;
}

std::vector<int64_t> Loadout::saved_ids() {
    std::vector<int64_t> out;
    for (int id : ids(load_saved(true))) out.push_back(id);
    return out;
}

// Names that differ only in case, or in a blank against an underscore, share one file: "Fire Book"
// and "fire_book" both give "fire_book.json". With separators replaced, the result is a single
// path component.
std::string Loadout::preset_file_name(std::string_view name) {
    std::string_view t = trim(name);
    if (t.empty()) return {};
    std::string out;
    out.reserve(t.size() + 5);
    for (char c : t) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        bool bad = u < 0x20 || u == 0x7f || c == ' ' || c == '/' || c == '\\' || c == '<' || c == '>' || c == ':' ||
                   c == '"' || c == '|' || c == '?' || c == '*';
        out += bad ? '_' : lower(c);
    }
    return out + ".json";
}

int Loadout::natural_compare(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            size_t ie = i, je = j;
            while (ie < a.size() && is_digit(a[ie])) ++ie;
            while (je < b.size() && is_digit(b[je])) ++je;
            std::string_view x = a.substr(i, ie - i), y = b.substr(j, je - j);
            while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
            while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
            // With leading zeros gone the longer run is the larger number, and runs of equal
            // length compare as text. Nothing is converted to an integer, so a run of any length
            // works; "007" equals "7".
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (int c = x.compare(y); c != 0) return c < 0 ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        char x = lower(a[i]), y = lower(b[j]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        ++i;
        ++j;
    }
    // One text has run out, so the one with less left comes first: "fire" before "fire 2".
    size_t ra = a.size() - i, rb = b.size() - j;
    if (ra != rb) return ra < rb ? -1 : 1;
    return 0;
}

// Unreadable or malformed files are skipped, and an error while stepping through the folder ends
// the listing with what was found so far.
std::vector<LoadoutPreset> Loadout::presets() {
    struct Found {
        LoadoutPreset preset;
        std::string file;
    };
    std::vector<Found> found;
    if (state().user_dir.empty()) return {};
    std::error_code ec;
    fs::path dir = preset_dir();
    if (!fs::is_directory(dir, ec)) return {};
    fs::directory_iterator it(dir, ec), end;
    size_t seen = 0;
    for (; !ec && it != end; it.increment(ec)) {
        // Counts every folder entry, not only presets, which bounds the work in a folder full of
        // other files.
        if (++seen > MAX_PRESETS) {
            Log::warn("LOADOUT ", "more than ", MAX_PRESETS, " presets; the rest are ignored");
            break;
        }
        std::string file = it->path().filename().string();
        if (!SpellPath::ends_with_ignoring_case(file, ".json")) continue;
        std::error_code kind_ec;
        if (!it->is_regular_file(kind_ec)) continue;
        auto text = SpellStore::read_file(it->path(), MAX_FILE_BYTES);
        if (!text) continue;
        json doc = json::parse(*text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("ids")) continue;
        LoadoutPreset p;
        // A file without a name uses its stem, and a name that is not a string appears as its JSON
        // text.
        auto name = doc.find("name");
        if (name == doc.end()) p.name = it->path().stem().string();
        else if (name->is_string()) p.name = name->get<std::string>();
        else p.name = name->dump();
        p.ids = clean_ids(doc["ids"], MAX);
        found.push_back({std::move(p), std::move(file)});
    }
    std::sort(found.begin(), found.end(), [](const Found& x, const Found& y) {
        int c = natural_compare(x.preset.name, y.preset.name);
        if (c != 0) return c < 0;
        return x.file < y.file;  // one order on every machine
    });
    std::vector<LoadoutPreset> out;
    for (auto& f : found) out.push_back(std::move(f.preset));
    return out;
}

bool Loadout::save_preset(std::string_view name, const SpellList& spells) {
    std::string file = preset_file_name(name);
    if (file.empty() || state().user_dir.empty()) {
        Log::warn("LOADOUT ", "preset not saved: ", file.empty() ? "blank name" : "no user data folder");
        return false;
    }
    std::error_code ec;
    // The error code is not read; success is whatever write_file reports.
    fs::create_directories(preset_dir(), ec);
    json doc = {{"name", std::string(trim(name))}, {"ids", ids(spells)}};
    return SpellStore::write_file(preset_dir() / fs::path(file), doc.dump(1, '\t') + "\n");
}

// Matches the name stored in the file, not the file name, and takes the first match in the order
// of presets(). Admin ids go before the rules run, so they cannot count towards a level 3 spell or
// take a place from the fill-up.
SpellList Loadout::preset_spells(std::string_view name) {
    std::string_view wanted = trim(name);
    for (const LoadoutPreset& p : presets()) {
        if (!equal_ignoring_case(trim(p.name), wanted)) continue;
        std::vector<int> ids = admin_books_allowed() ? p.ids : without_admin_books(p.ids);
        return _from_clean_ids(ids, true);
    }
    return {};
}

bool Loadout::delete_preset(std::string_view name) {
    std::string file = preset_file_name(name);
    if (file.empty() || state().user_dir.empty()) return false;
    std::error_code ec;
    // Gives false when there was no such file as well as on an error.
    return fs::remove(preset_dir() / fs::path(file), ec);
}

}  // namespace qel
