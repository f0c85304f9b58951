/*
 * Keeps eight fixed personas in two tables joined by row index, one for looks and one for spells,
 * and hands out copies of their rows. An index outside the tables gets a neutral answer instead of
 * an error. Profiles are picked in two ways that must stay apart: one shuffle follows wholly from
 * its salt, so all machines of a match agree on it, while the other draws from a generator seeded
 * at random in each process.
 */
#include "bot/BotProfiles.h"

#include <algorithm>
#include <random>

#include "platform/det/DetValue.h"
#include "platform/det/Pcg32.h"

namespace qel {

namespace {

// The name and looks of one persona; its spells stand in BOOKS under the same index.
struct Row {
    const char* name;
    const char* entrance;
    const char* hair;
    const char* primary;
    const char* secondary;
    const char* skin;
    std::vector<std::pair<const char*, int>> parts;
};

// The table is built on the first call, so code that runs during static initialisation also finds
// it filled. A row left out after raising COUNT would compile and leave null strings, which
// display_name cannot turn into a name.
const std::array<Row, BotProfiles::COUNT>& rows() {
    static const std::array<Row, BotProfiles::COUNT> table = {{
        {"vell",
         "arcane",
         "99ccff",
         "cccccc",
         "66ffcc",
         "fffdfd",
         {{"beard", 46}, {"glove", 4}, {"hat", 54}, {"head", 9}, {"robe", 19}, {"staff", 5}}},
        {"Qo",
         "smoke",
         "464646",
         "990000",
         "999999",
         "ff9966",
         {{"beard", 50}, {"glove", 29}, {"hat", 69}, {"head", 9}, {"robe", 28}, {"staff", 27}}},
        {"Tib",
         "meteor",
         "990066",
         "993366",
         "454545",
         "c68a48",
         {{"beard", 26}, {"glove", 7}, {"hat", 26}, {"head", 50}, {"robe", 6}, {"staff", 1}}},
        {"Orvessa Tamm",
         "flame",
         "9966cc",
         "666666",
         "9933cc",
         "ffcc99",
         {{"beard", 5}, {"glove", 17}, {"hat", 24}, {"head", 0}, {"robe", 25}, {"staff", 30}}},
        {"Pim",
         "sky_ray",
         "003366",
         "999999",
         "9933cc",
         "ff9966",
         {{"beard", 50}, {"glove", 31}, {"hat", 58}, {"head", 0}, {"robe", 28}, {"staff", 54}}},
        {"Zarn",
         "thunder",
         "ff0000",
         "454545",
         "ffff00",
         "ffcc99",
         {{"beard", 50}, {"glove", 9}, {"hat", 4}, {"head", 0}, {"robe", 19}, {"staff", 17}}},
        {"Varomen",
         "smoke",
         "464646",
         "454545",
         "993366",
         "ffcc99",
         {{"beard", -1},
          {"earring", -1},
          {"glove", 7},
          {"hat", 29},
          {"head", 10},
          {"mouth", 0},
          {"necklace", 3},
          {"robe", 28},
          {"staff", 22}}},
        {"T O L V E K",
         "meteor",
         "ffffff",
         "cccccc",
         "cccccc",
         "fffdfd",
         {{"beard", 50}, {"glove", 41}, {"hat", 20}, {"head", 26}, {"robe", 21}, {"staff", 21}}},
    }};
    return table;
}

// Row i belongs to persona i of rows(), so both tables must be reordered together. A missing row
// would compile as sixteen zeros.
const std::array<std::array<int, 16>, BotProfiles::COUNT> BOOKS = {{
    {4, 10, 2, 135, 48, 49, 50, 51, 56, 57, 58, 59, 62, 96, 97, 100},
    {4, 10, 2, 24, 25, 28, 29, 32, 60, 61, 62, 63, 64, 65, 68, 110},
    {4, 10, 2, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 32, 33, 135},
    {4, 10, 2, 12, 13, 14, 15, 18, 19, 20, 21, 23, 48, 49, 62, 63},
    {4, 10, 24, 28, 29, 32, 62, 68, 90, 91, 96, 97, 100, 110, 114, 115},
    {4, 10, 2, 135, 12, 38, 36, 37, 40, 42, 43, 44, 47, 74, 76, 77},
    {4, 10, 2, 135, 84, 85, 86, 88, 89, 90, 92, 96, 97, 98, 99, 100},
    {4, 10, 62, 63, 96, 97, 100, 102, 103, 104, 108, 109, 110, 114, 115, 118},
}};

// Must come before the casts to size_t, which would turn -1 into a huge index.
bool in_table(int i) { return i >= 0 && i < BotProfiles::COUNT; }

}  // namespace

std::vector<int> BotProfiles::book(int i) {
    if (!in_table(i)) return {};
    const auto& b = BOOKS[static_cast<size_t>(i)];
    return std::vector<int>(b.begin(), b.end());
}

std::string BotProfiles::display_name(int i) {
    if (!in_table(i)) return "Bot Player";
    return std::string(rows()[static_cast<size_t>(i)].name) + " [Bot]";
}

nlohmann::json BotProfiles::outfit(int i) {
    if (!in_table(i)) return nlohmann::json::object();
    const Row& r = rows()[static_cast<size_t>(i)];
    nlohmann::json original = nlohmann::json::object();
    // Part numbers pass through as they stand, including the -1 entries of row 6; a part the row
    // does not list gets no key.
    for (const auto& [part, index] : r.parts) original[part] = index;
    return {{"entrance", r.entrance},     {"hair_color", r.hair},           {"original", original},
            {"primary_color", r.primary}, {"secondary_color", r.secondary}, {"skin_color", r.skin}};
}

// Scans the eight indices rather than `taken`, so duplicates and foreign numbers in `taken` do no
// harm: {0, 1, 1, 9} leaves 2 to 7 free.
int BotProfiles::fresh(const std::vector<int>& taken) {
    std::vector<int> free;
    for (int i = 0; i < COUNT; ++i)
        if (std::find(taken.begin(), taken.end(), i) == taken.end()) free.push_back(i);
    // Seeded once per process; later calls go on along the same stream.
    static Pcg32 source(std::random_device{}());
    // With nothing free, the draw below would index an empty vector.
    if (free.empty()) return static_cast<int>(source.bounded(COUNT));
    return free[source.bounded(static_cast<uint32_t>(free.size()))];
}

uint64_t BotProfiles::magnitude(int64_t h) {
    // Negation is done on the unsigned value, where it wraps instead of overflowing: -5 gives 5,
    // and INT64_MIN gives 2^63.
    const uint64_t u = static_cast<uint64_t>(h);
    return h < 0 ? ~u + 1 : u;
}

// Shuffles from the top down, swapping place k with a place from 0 to k. Any change to the hashed
// lists or to the order of draws deals other bots for the same salt.
std::vector<int> BotProfiles::dealt(int count, int64_t salt) {
    std::array<int, COUNT> order{};
    for (int i = 0; i < COUNT; ++i) order[static_cast<size_t>(i)] = i;
    uint64_t h = magnitude(DetValue::list({salt, "bots"}).hash());
    for (int k = COUNT - 1; k >= 1; --k) {
        // Taken from the current hash before it is replaced. With h = 21 and k = 7, j is 21 % 8 =
        // 5.
        const uint64_t j = h % static_cast<uint64_t>(k + 1);
        // The next draw hashes the magnitude as the signed integer it encodes.
        h = magnitude(DetValue::list({static_cast<int64_t>(h), k}).hash());
        std::swap(order[static_cast<size_t>(k)], order[static_cast<size_t>(j)]);
    }
    std::vector<int> out;
    // A count of 10 repeats the first two profiles at the end; a negative count deals none.
    for (int n = 0; n < std::max(0, count); ++n) out.push_back(order[static_cast<size_t>(n % COUNT)]);
    return out;
}

}  // namespace qel
