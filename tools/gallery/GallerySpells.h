#pragma once
// The spells the gallery casts: every record of the twelve books' catalogue
// a spell bar offers, in book and id order, or the part of it a run asks for (the first few of
// each book, or the ids named).

#include <optional>
#include <string>
#include <vector>

#include "core/Spell.h"

namespace qel {

struct GallerySpell {
    int book = 0;
    // "Arcane", "Flame", ... from the book's folder.
    std::string book_name;
    int id = 0;
    std::string name;
    SpellPtr record;
};

class GallerySpells {
public:
    // The castable spells of every book.
    static std::vector<GallerySpell> all();
    // The first `per_book` of each book (0: all of them).
    static std::vector<GallerySpell> first_of_each_book(const std::vector<GallerySpell>& spells, int per_book);
    // The spells of those ids, in catalogue order; none and `error` naming an
    // id the catalogue has not.
    static std::optional<std::vector<GallerySpell>> with_ids(const std::vector<GallerySpell>& spells,
                                                             const std::vector<int>& ids, std::string& error);
    // The first summon of the books whose minion casts the spell (none: no
    // minion of the books has it).
    static SpellPtr summon_casting(const Spell& spell);
    // The summon whose minion a spell acts on (the caster's imp for a spell
    // that acts on imps, on the caster's minions or on every minion), made
    // beside the caster before the spell is picked; none for other spells.
    static SpellPtr summon_acted_on(const Spell& spell);
    // The book's name as its folder gives it ("Spells/Book of Seas/" -> "Seas").
    static std::string book_name(int book);
};

}  // namespace qel
