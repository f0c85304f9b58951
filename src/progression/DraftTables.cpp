/*
 * Answers questions about spell ids from fixed tables: kind, rarity tier, tier weight and free
 * partner. The kind table also yields the round schedule. Nothing here changes after it is first
 * built, so results depend on the arguments alone.
 */
#include "progression/DraftTables.h"

#include <algorithm>
#include <array>

namespace qel {

// Each entry holds a name, its number of rounds and its spells. The round numbers add up to 2 + 2
// + 11 * 1 = 15, so changing one changes the schedule's length.
const std::vector<DraftTables::Kind>& DraftTables::kinds() {
    static const std::vector<Kind> KINDS = {
        {"Level 3s", 2, {22, 23, 34, 35,  46,  47,  58,  59,  70,  71,  82,
                         83, 94, 95, 106, 107, 118, 119, 179, 178, 202, 203}},
        {"Balls", 2, {12, 25, 27, 28, 29, 43, 48, 52, 84, 88, 96, 99, 108, 115, 66, 168, 192, 198}},
        {"Bombs", 1, {1, 14, 15, 19, 37, 40, 49, 63, 85, 89, 103, 117, 169}},
        {"Minions", 1, {6, 7, 32, 44, 56, 64, 67, 79, 90, 92, 93, 98, 104, 112, 113, 174, 175, 197, 200, 201}},
        {"Aerials", 1, {20, 21, 53, 61, 73, 75, 100, 101, 105, 111}},
        {"Bolts", 1, {18, 24, 36, 50, 74, 86, 102, 173, 176, 194}},
        {"Utility", 1, {116, 3, 5, 8, 10, 30, 39, 45, 78, 87, 170, 193, 195, 199}},
        {"Shields", 1, {16, 17, 38, 41, 54, 109, 171, 196}},
        {"Towers", 1, {2, 31, 55, 60, 81, 91, 114}},
        {"Arrows", 1, {0, 13, 51, 110, 177}},
        {"Healing", 1, {62, 69, 80, 135}},
        {"Zonal", 1, {9, 26, 68, 97, 172}},
        {"Big Minions", 1, {33, 42, 57, 65, 76, 77}},
    };
    return KINDS;
}

std::string DraftTables::kind_of(int id) {
    for (const Kind& kind : kinds())
        if (std::find(kind.spells.begin(), kind.spells.end(), id) != kind.spells.end()) return kind.name;
    return "";
}

// An id in none of the lists, even a negative one, counts as common.
std::string DraftTables::rarity_of(int id) {
    static constexpr std::array LEGENDARY = {65, 107};
    static constexpr std::array EPIC = {178, 179, 202, 203};
    static constexpr std::array RARE = {21, 24, 29, 33, 34, 40, 41, 44, 45, 49,  50,  52,  55,  58,  62,  66,
                                        68, 73, 77, 78, 85, 88, 91, 94, 97, 100, 106, 108, 114, 115, 173, 197};
    auto in = [id](const auto& list) { return std::find(list.begin(), list.end(), id) != list.end(); };
    if (in(LEGENDARY)) return "legendary";
    if (in(EPIC)) return "epic";
    if (in(RARE)) return "rare";
    return "common";
}

// The weights add up to 110, so they are not percentages. An unknown tier weighs 0.
int DraftTables::weight_of(const std::string& tier) {
    if (tier == "common") return 70;
    if (tier == "rare") return 25;
    if (tier == "epic") return 10;
    if (tier == "legendary") return 5;
    return 0;
}

// The link runs one way: 6 gives 7, but 7 gives -1.
int DraftTables::partner_of(int id) {
    switch (id) {
        case 6: return 7;
        case 90: return 95;
        case 92: return 93;
        case 98: return 99;
        case 112: return 113;
        default: return -1;
    }
}

// Must list exactly the ids that partner_of can return; a new pair needs both changed.
bool DraftTables::is_partner(int id) { return id == 7 || id == 95 || id == 93 || id == 99 || id == 113; }

// Names repeat in table order, unshuffled: "Level 3s" twice, "Balls" twice, then the others once
// each.
std::vector<std::string> DraftTables::plain_schedule() {
    std::vector<std::string> out;
    for (const Kind& kind : kinds())
        for (int i = 0; i < kind.schedule; ++i) out.emplace_back(kind.name);
    return out;
}

}  // namespace qel
