/*
 * Answers rule questions about minion kinds from constant tables and switches, keyed by id or by
 * spell name. The functions hold no state, so the same arguments give the same answer at any time.
 * Text is brought into one form by trimmed_lower() before it is compared, and the table keys must
 * already be in that form.
 */
#include "units/CreatureTypes.h"

#include <algorithm>
#include <utility>

namespace qel {

namespace {

template <size_t N>
bool in(const std::array<int, N>& set, int v) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Plural spell names lead to a singular type, as "summon pixies" to "pixie". The types are also
// the keys of the animation map in CreatureLookSource.cpp, so renaming one here means renaming it
// there.
constexpr std::pair<std::string_view, std::string_view> SPELL_TO_TYPE[] = {
    {"summon imps", "imp"},
    {"summon dwarf", "dwarf"},
    {"summon rock golem", "rock golem"},
    {"summon man-trap", "man-trap"},
    {"summon flame dragon", "flame dragon"},
    {"summon sylph", "sylph"},
    {"summon frost giant", "frost giant"},
    {"summon frost dragon", "frost dragon"},
    {"summon storm dragon", "storm dragon"},
    {"summon cyclops", "cyclops"},
    {"summon wraith", "wraith"},
    {"summon dark knight", "dark knight"},
    {"summon swarm", "swarm"},
    {"summon pegasus", "pegasus"},
    {"summon paladin", "paladin"},
    {"summon pixies", "pixie"},
    {"summon water trolls", "water troll"},
    {"summon brine goblin", "brine goblin"},
    {"summon water lord", "water lord"},
    {"summon elves", "elf"},
    {"recall device", "recall device"},
    {"steam dragon", "steam dragon"},
};

// The size is written out: a new id needs the count raised too, or the array does not compile.
constexpr std::array<int, 35> KNOWN = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 17, 22,
                                       25, 26, 28, 29, 30, 31, 32, 33, 34, 36, 37, 39, 40, 41, 42, 44, 45};

}  // namespace

// The first pair is the high jump, the second the long one. A dwarf rises at 4 in a high jump but
// only at 2 in a long one, where it moves 6 sideways.
CreatureTypes::Jumps CreatureTypes::jumps(int id) {
    switch (id) {
        case SYLPH:
            return {{1.0f, 9.25f}, {6.0f, 8.0f}};
        case FROST_GIANT:
        case MAN_TRAP:
            return {{1.0f, 6.0f}, {4.0f, 4.0f}};
        case DWARF:
            return {{1.0f, 4.0f}, {6.0f, 2.0f}};
        case ROCK_GOLEM:
            return {{1.0f, 3.0f}, {4.0f, 2.0f}};
        case WATER_LORD:
            return {{1.0f, 8.0f}, {4.0f, 2.0f}};
        case DARK_KNIGHT:
        case PALADIN:
            return {{1.0f, 4.0f}, {4.0f, 2.0f}};
        default:
            return DEFAULT_JUMPS;
    }
}

bool CreatureTypes::hops(int id, bool undead, bool zombie_monkeys) {
    return id == MONKEY && (!undead || zombie_monkeys);
}

bool CreatureTypes::never_zombie(int id) { return in(ZOMBIE_EXCLUDED_TYPES, id); }
bool CreatureTypes::becomes_zombie_dragon(int id) { return in(ZOMBIE_DRAGON_FROM, id); }

// Does not ask whether the kind may rise at all: 14 becomes 26, but the excluded 39 simply comes
// back as 39. Callers that care must ask never_zombie() themselves.
int CreatureTypes::zombie_kind(int id) {
    if (id == PALADIN) return DARK_KNIGHT;
    if (becomes_zombie_dragon(id)) return ZOMBIE_DRAGON_STATE;
    return id;
}

bool CreatureTypes::swims(int id) { return in(SWIMMER_TYPES, id); }

// The order of the arguments matters: a paladin may ride a pegasus, not the reverse. For a recall
// device the mount is not looked at.
bool CreatureTypes::may_ride(int rider, int mount) {
    if (rider == RECALL_DEVICE) return true;
    return (rider == PALADIN || rider == DARK_KNIGHT) && mount == PEGASUS;
}

double CreatureTypes::sound_pitch(int id) {
    switch (id) {
        case WATER_TROLL:
            return 2.0;
        case HARD_WATER_TROLL:
            return 0.5;
        default:
            return 1.0;
    }
}

bool CreatureTypes::is_known(int id) { return in(KNOWN, id); }

// Blanks and letters are matched by hand, so the result does not depend on the locale. Bytes
// outside A to Z pass unchanged, and text made only of blanks becomes empty.
std::string CreatureTypes::trimmed_lower(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    size_t a = 0, b = text.size();
    while (a < b && blank(text[a])) ++a;
    while (b > a && blank(text[b - 1])) --b;
    std::string out(text.substr(a, b - a));
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "  Summon Elves " gives "elf". The view points into the constant table, so it outlives the
// argument.
std::optional<std::string_view> CreatureTypes::type_for_spell(std::string_view spell_name) {
    const std::string key = trimmed_lower(spell_name);
    for (const auto& [name, type] : SPELL_TO_TYPE) {
        if (name == key) return type;
    }
    return std::nullopt;
}

}  // namespace qel
