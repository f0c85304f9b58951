#pragma once
// The colour of each spell book, and the book a spell id belongs to, for the
// spell rings, icons and cards that tint themselves by book. Ids outside every
// book's range (minion abilities) take the colour of the book they come from
// through ABILITY_BOOK; any other id gets the caller's fallback.

#include <array>
#include <cstdint>
#include <utility>

namespace qel {

struct BookColour {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    friend constexpr bool operator==(const BookColour&, const BookColour&) = default;
};

class BookColours {
public:
    // One colour per book index, Arcane 0 to Smoke 11.
    static constexpr std::array<BookColour, 12> BOOK_COLOURS = {{
        {217, 91, 240},   // Arcane
        {255, 90, 42},    // Flame
        {200, 162, 122},  // Stone
        {255, 217, 59},   // Storm
        {102, 224, 255},  // Frost
        {63, 163, 77},    // Underdark
        {255, 246, 214},  // Overlight
        {123, 224, 58},   // Nature
        {32, 201, 168},   // Seas
        {168, 168, 180},  // Cogs
        {122, 82, 232},   // Void
        {124, 140, 166},  // Smoke
    }};
    // (ability id, book index) for the ids outside every book that still
    // belong to one.
    static constexpr std::array<std::pair<int, int>, 31> ABILITY_BOOK = {{
        {120, 0},  {139, 0},  {127, 1},  {124, 2},  {125, 2},  {137, 2},  {126, 3},  {129, 3},
        {133, 3},  {134, 3},  {152, 3},  {153, 3},  {121, 4},  {122, 4},  {123, 4},  {128, 4},
        {130, 5},  {131, 5},  {136, 5},  {132, 6},  {135, 6},  {138, 6},  {148, 7},  {149, 7},
        {151, 7},  {150, 8},  {154, 9},  {155, 9},  {180, 10}, {181, 10}, {204, 11},
    }};
    static constexpr BookColour FALLBACK = {208, 190, 128};

    // The book of a book id, else the ABILITY_BOOK entry, else -1.
    static int book_of_spell(int spell_id);
    // BOOK_COLOURS of book_of_spell, or the fallback when the id has no book.
    static BookColour element_colour(int spell_id, BookColour fallback = FALLBACK);
};

}  // namespace qel
