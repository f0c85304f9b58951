/*
 * Holds the spellbook being edited and applies the view's clicks to it. open fills the id and book
 * tables and loads the saved spells; after that a click record goes through _click to a handler
 * that changes loadout, prunes it where the rules may have been broken, and ends in _save. The
 * rules themselves live in Loadout, and this code turns their answers into text for status. Hooks
 * such as play_book and open_presets may be left empty, and are tested before they are called.
 */
#include "progression/SpellbookPage.h"

#include <algorithm>

#include "core/ContentDir.h"
#include "core/SpellLoader.h"
#include "forms/StaffMode.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

// Fills the first "%s" only, which lets format_two fill its two places in order by calling it
// twice. A pattern without one comes back unchanged.
std::string format_one(const char* pattern, const std::string& a) {
    std::string out = pattern;
    const size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, a);
    return out;
}

std::string format_two(const char* pattern, const std::string& a, const std::string& b) {
    return format_one(format_one(pattern, a).c_str(), b);
}

}  // namespace

// The position in this list is the book index used across the page, so reordering the names would
// put spells under the wrong book.
const std::vector<std::string>& SpellbookPage::book_names() {
    static const std::vector<std::string> NAMES = {"Arcane",    "Flame",  "Stone", "Storm", "Frost", "Underdark",
                                                   "Overlight", "Nature", "Seas",  "Cogs",  "Void",  "Smoke"};
    return NAMES;
}

const std::map<int, int>& SpellbookPage::slot_aliases() {
    static const std::map<int, int> ALIASES = {{72, 135}};
    return ALIASES;
}

SpellbookPage::SpellbookPage() {
    store_arcane = [](bool on) { return StaffMode::set_wanted(on); };
}

void SpellbookPage::open() {
    // The landed catalogue: every book's records with an icon, first record of an id.
    _by_id.clear();
    book_spells.clear();
    for (const auto& [id, spell] : Loadout::catalog()) {
        if (!spell) continue;
        _by_id.emplace(id, spell);
        // The book comes from the slot id, not the record's own id. A spell outside the twelve
        // named books is missing from book_spells but can still be found by id.
        const int book = Loadout::book_index(Loadout::slot_id(spell));
        if (book >= 0 && book < static_cast<int>(book_names().size()))
            book_spells[book_names()[static_cast<size_t>(book)]].push_back(spell);
    }
    loadout = Loadout::load_saved(false);
    // Cut before sorting, so the spells kept are the first ones in saved order, not those with the
    // lowest ids.
    if (static_cast<int>(loadout.size()) > MAX_LOADOUT) loadout.resize(MAX_LOADOUT);
    Loadout::sort_by_id(loadout);
    current_book = "Arcane";
    const SpellList dropped = _prune();
    // A spellbook that already meets the rules is not written again on opening, and saved is not
    // emitted.
    if (!dropped.empty()) {
        _save();
        status = format_two("Dropped %s: %s", _names(dropped), RULES_HINT);
    }
}

SpellPtr SpellbookPage::spell_by_id(int id) const {
    auto it = _by_id.find(id);
    return it == _by_id.end() ? nullptr : it->second;
}

// The result has twelve entries, null where no spell exists, so an entry's index is its place on
// the ring. Slot 72 tries spell 135 first and falls back to 72 itself if 135 is not in the
// catalogue.
std::vector<SpellPtr> SpellbookPage::ring_spells(int book) const {
    std::vector<SpellPtr> out;
    for (int k = 0; k < 12; ++k) {
        const int id = Loadout::first_id(book) + k;
        SpellPtr s;
        if (auto alias = slot_aliases().find(id); alias != slot_aliases().end()) s = spell_by_id(alias->second);
        if (!s) s = spell_by_id(id);
        out.push_back(s);
    }
    return out;
}

// Index 10 is Void, the one book listed only while admin books are allowed. The answer is worked
// out anew on each call, so a change of rights shows at once.
std::vector<int> SpellbookPage::visible_books() const {
    std::vector<int> out;
    for (int b = 0; b < Loadout::BOOK_COUNT; ++b)
        if (b != 10 || Loadout::admin_books_allowed()) out.push_back(b);
    return out;
}

// The texts are read on the first request and kept for the page's life. An id without an entry, or
// with an entry of the wrong shape, gives an empty text.
std::string SpellbookPage::classic_description(int id) {
    if (!_descriptions) {
        const ContentDir* content = SpellLoader::content();
        std::optional<std::string> text = content ? content->read(DESCRIPTIONS, MAX_DESCRIPTIONS_BYTES) : std::nullopt;
        // A missing file is looked for again next time.
        if (!text) return "";
        // Parsing without exceptions gives a discarded value for broken JSON, which is not an
        // object either. The empty object stored in its place means the warning is logged once and
        // the file is not read again.
        nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
        if (!parsed.is_object()) {
            Log::warn("Spellbook: ", DESCRIPTIONS, " is not an object; no spell texts");
            parsed = nlohmann::json::object();
        }
        _descriptions = std::move(parsed);
    }
    auto it = _descriptions->find(std::to_string(id));
    if (it == _descriptions->end() || !it->is_object()) return "";
    auto d = it->find("description");
    return d != it->end() && d->is_string() ? d->get<std::string>() : "";
}

// This can change the page: when current_book is unknown or no longer visible, it is set back to
// Arcane before index 0 is returned.
int SpellbookPage::_book_index() {
    auto it = std::find(book_names().begin(), book_names().end(), current_book);
    int index = it == book_names().end() ? -1 : static_cast<int>(it - book_names().begin());
    const std::vector<int> visible = visible_books();
    if (std::find(visible.begin(), visible.end(), index) == visible.end()) {
        current_book = "Arcane";
        index = 0;
    }
    return index;
}

// Compares the SpellPtr values themselves, not the spell ids.
bool SpellbookPage::_is_in_loadout(const SpellPtr& spell) const {
    return spell && std::find(loadout.begin(), loadout.end(), spell) != loadout.end();
}

std::string SpellbookPage::_why_blocked(const SpellPtr& spell) const {
    if (!spell) return "";
    // The meaning of block.value depends on the reason: for PAIR it is the id of the level 1
    // partner, for FIVE the number of spells taken so far, so 3 reads "(3 so far)".
    const LoadoutBlock block = Loadout::blocked(loadout, spell);
    if (block.reason == LoadoutBlock::Reason::PAIR) {
        const SpellPtr partner = spell_by_id(block.value);
        return format_two("Take %s first: %s is a level 2 spell.", partner ? partner->spell_name : "its level 1 spell",
                          spell->spell_name);
    }
    if (block.reason == LoadoutBlock::Reason::FIVE) {
        std::string out =
            format_one("%s is a level 3 spell: take five spells from its book first (%d so far).", spell->spell_name);
        out.replace(out.find("%d"), 2, std::to_string(block.value));
        return out;
    }
    return "";
}

void SpellbookPage::_click(const nlohmann::json& hot) {
    // Cleared before the record is checked, so an old message goes away with the next click even
    // if that click does nothing.
    status.clear();
    if (!hot.is_object() || !hot.contains("kind") || !hot["kind"].is_string()) return;
    const std::string kind = hot["kind"];
    const nlohmann::json data = hot.value("data", nlohmann::json());
    if (kind == "book") {
        if (!data.is_number_integer()) return;
        const int book = data.get<int>();
        const std::vector<int> visible = visible_books();
        // This test must come before the name lookup below, as it keeps out negative and hidden
        // indexes.
        if (std::find(visible.begin(), visible.end(), book) == visible.end()) return;
        current_book = book_names()[static_cast<size_t>(book)];
        if (play_book) play_book(book);
    } else if (kind == "spell") {
        if (data.is_number_integer()) _toggle(spell_by_id(data.get<int>()));
    } else if (kind == "chosen") {
        // Here data is a position in loadout, not a spell id. It is compared as 64 bits so that a
        // huge number is not narrowed into the valid range.
        if (data.is_number_integer() && data.get<int64_t>() >= 0 &&
            data.get<int64_t>() < static_cast<int64_t>(loadout.size()))
            _drop(loadout[static_cast<size_t>(data.get<int64_t>())]);
    } else if (kind == "fill") {
        _fill_book();
    } else if (kind == "clear") {
        loadout.clear();
        _save();
    } else if (kind == "presets") {
        if (open_presets) open_presets();
    } else if (kind == "arcane") {
        arcane_on = !arcane_on;
        if (store_arcane) store_arcane(arcane_on);
    }
}

// Removal is tried first, so a chosen spell can be taken out even when the spellbook is full or
// its book is no longer allowed. The limits after it apply only to adding.
void SpellbookPage::_toggle(const SpellPtr& spell) {
    if (!spell) return;
    if (_is_in_loadout(spell)) {
        _drop(spell);
        return;
    }
    if (Loadout::admin_book_id(Loadout::slot_id(spell)) && !Loadout::admin_books_allowed()) return;
    if (static_cast<int>(loadout.size()) >= MAX_LOADOUT) {
        status = "Your loadout is full. Drop a spell first.";
        return;
    }
    if (const std::string why = _why_blocked(spell); !why.empty()) {
        status = why;
        return;
    }
    loadout.push_back(spell);
    _save();
}

void SpellbookPage::_drop(const SpellPtr& spell) {
    loadout.erase(std::remove(loadout.begin(), loadout.end(), spell), loadout.end());
    // Taking out one spell can break the rules for others, as when a level 2 spell loses its level
    // 1, so the rest are checked again.
    const SpellList also = _prune();
    _save();
    if (!also.empty()) status = format_two("Also dropped %s: %s", _names(also), RULES_HINT);
}

// Spells go in without asking _why_blocked, and the prune afterwards removes those the rules
// refuse. With 10 already chosen at most 6 are added, and fewer may remain after the prune.
void SpellbookPage::_fill_book() {
    for (const SpellPtr& s : ring_spells(_book_index())) {
        if (static_cast<int>(loadout.size()) >= MAX_LOADOUT) break;
        if (s && !_is_in_loadout(s)) loadout.push_back(s);
    }
    _prune();
    _save();
}

SpellList SpellbookPage::_prune() {
    LoadoutCheck c = Loadout::check(loadout);
    loadout = c.kept;
    return c.dropped;
}

// Sorting first gives the file and the view the same order. If writing fails, the change stays in
// memory and saved is not emitted.
void SpellbookPage::_save() {
    Loadout::sort_by_id(loadout);
    if (Loadout::save(loadout)) saved.emit();
    else status = "Couldn't save the loadout.";
}

std::string SpellbookPage::_names(const SpellList& spells) const {
    std::string out;
    for (const SpellPtr& s : spells) {
        if (!s) continue;
        if (!out.empty()) out += ", ";
        out += s->spell_name;
    }
    return out;
}

void SpellbookPage::use_preset(const std::string& name) {
    loadout = Loadout::preset_spells(name);
    _save();
}

void SpellbookPage::delete_preset(const std::string& name) { Loadout::delete_preset(name); }

std::string SpellbookPage::save_preset(const std::string& name) {
    if (loadout.empty()) return "Choose some spells first.";
    return Loadout::save_preset(name, loadout) ? "" : "Couldn't save it.";
}

}  // namespace qel
