/*
 * Builds the list of castable spells from the loadout's records and narrows it on request. The two
 * filters work on a list handed to them, keep its order and leave it unchanged. The two summon
 * lookups go back to the loadout and tell which summon must stand in the arena before a spell can
 * be cast or has something to act on.
 */
#include "GallerySpells.h"

#include <algorithm>
#include <map>

#include "core/Loadout.h"
#include "match/Game.h"

namespace qel {

namespace {

constexpr int SLOTS_PER_BOOK = 12;
constexpr std::string_view BOOK_PREFIX = "Spells/Book of ";
// Imp Destruction turns living imps into launchers; the match's imps come from Summon Imps.
constexpr int IMP_DESTRUCTION_ID = 7;
constexpr int SUMMON_IMPS_ID = 6;

}  // namespace

std::string GallerySpells::book_name(int book) {
    if (book < 0 || book >= Loadout::BOOK_COUNT) return {};
    std::string_view dir = Loadout::BOOK_DIRS[static_cast<size_t>(book)];
    if (dir.substr(0, BOOK_PREFIX.size()) == BOOK_PREFIX) dir.remove_prefix(BOOK_PREFIX.size());
    // Without a slash, find gives npos and the whole rest is the name.
    return std::string(dir.substr(0, dir.find('/')));
}

std::vector<GallerySpell> GallerySpells::all() {
    std::vector<GallerySpell> out;
    for (int book = 0; book < Loadout::BOOK_COUNT; ++book)
        for (int slot = 0; slot < SLOTS_PER_BOOK; ++slot) {
            const int id = Loadout::first_id(book) + slot;
            SpellPtr s = Loadout::by_id(id);
            // The zero shield is a passive of the book: the bar never offers it.
            if (!s || s->resource_path.empty() || id == Game::ARCANE_ZERO_SHIELD_ID) continue;
            out.push_back({book, book_name(book), id, s->spell_name, s});
        }
    return out;
}

SpellPtr GallerySpells::summon_casting(const Spell& spell) {
    for (int book = 0; book < Loadout::BOOK_COUNT; ++book)
        for (int slot = 0; slot < SLOTS_PER_BOOK; ++slot) {
            SpellPtr s = Loadout::by_id(Loadout::first_id(book) + slot);
            if (!s || !s->summon_creature) continue;
            // Spells are matched by id, not by pointer, so another record object of the same spell
            // still matches. The lowest book and slot win when several minions have it.
            for (const SpellPtr& own : s->creature_spells)
                if (own && own->spell_id == spell.spell_id) return s;
        }
    return nullptr;
}

// Null also when the imp summon has no record or makes no creature; the cast then goes on without
// a minion.
SpellPtr GallerySpells::summon_acted_on(const Spell& spell) {
    const bool on_minions =
        spell.spell_id == IMP_DESTRUCTION_ID || spell.drain_minions_to_heal || spell.destroys_all_minions;
    if (!on_minions) return nullptr;
    SpellPtr imps = Loadout::by_id(SUMMON_IMPS_ID);
    return imps && imps->summon_creature ? imps : nullptr;
}

std::vector<GallerySpell> GallerySpells::first_of_each_book(const std::vector<GallerySpell>& spells, int per_book) {
    if (per_book <= 0) return spells;
    std::vector<GallerySpell> out;
    std::map<int, int> taken;
    // A book's count starts at 0 on its first lookup. With per_book 2 the counts 0 and 1 pass, and
    // the third spell sees 2 and is left out.
    for (const GallerySpell& s : spells)
        if (taken[s.book]++ < per_book) out.push_back(s);
    return out;
}

std::optional<std::vector<GallerySpell>> GallerySpells::with_ids(const std::vector<GallerySpell>& spells,
                                                                 const std::vector<int>& ids, std::string& error) {
    // The ids are all checked before anything is picked, so one unknown id refuses the whole
    // request.
    for (const int id : ids)
        if (std::none_of(spells.begin(), spells.end(), [id](const GallerySpell& s) { return s.id == id; })) {
            error = "no castable spell has the id " + std::to_string(id);
            return std::nullopt;
        }
    std::vector<GallerySpell> out;
    // Walking the spells instead of the ids keeps catalogue order and drops repeats: ids 9,4,9
    // give each of the two spells once.
    for (const GallerySpell& s : spells)
        if (std::find(ids.begin(), ids.end(), s.id) != ids.end()) out.push_back(s);
    return out;
}

}  // namespace qel
