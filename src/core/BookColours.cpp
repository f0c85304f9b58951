/*
 * Finds a spell id's book, by the book ranges first and the ability table second, and turns it
 * into a colour.
 */
#include "core/BookColours.h"

#include "core/Loadout.h"

namespace qel {

int BookColours::book_of_spell(int spell_id) {
    if (Loadout::is_book_id(spell_id)) return Loadout::book_index(spell_id);
    for (const auto& [id, book] : ABILITY_BOOK) {
        if (id == spell_id) return book;
    }
    return -1;
}

BookColour BookColours::element_colour(int spell_id, BookColour fallback) {
    const int book = book_of_spell(spell_id);
    // The sign test must come before the cast, which would turn -1 into a huge index.
    return book >= 0 ? BOOK_COLOURS[static_cast<size_t>(book)] : fallback;
}

}  // namespace qel
