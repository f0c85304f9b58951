#pragma once
// The tables of the spell drafts, shared by the in-match draft and the lobby
// server's arena runs: the kinds a round deals from (in fallback order, with
// how many rounds of each a schedule holds), the rarity tiers and their
// weights, the free partner spells and the spells never dealt.

#include <string>
#include <vector>

namespace qel {

class DraftTables {
public:
    // A finished book, the given spell included.
    static constexpr int ROUNDS = 16;
    // Every book starts with this spell; it is never dealt.
    static constexpr int GIVEN = 4;
    static constexpr int PICKS = ROUNDS - 1;

    struct Kind {
        const char* name;
        int schedule;
        std::vector<int> spells;
    };
    // The 13 kinds in table order; no id stands in two of them.
    static const std::vector<Kind>& kinds();
    // The kind whose list holds the id, or "".
    static std::string kind_of(int id);
    // "legendary", "epic", "rare" or "common".
    static std::string rarity_of(int id);
    // Weight of a rarity tier in the draw (0 for an unknown tier).
    static int weight_of(const std::string& tier);
    // The free partner of a paired spell, or -1.
    static int partner_of(int id);
    // A second spell of a pair: it only ever comes free.
    static bool is_partner(int id);
    // The Void book: never dealt.
    static bool is_banned(int id) { return id >= 168 && id <= 179; }
    // Never dealt in a match (the shield that stops all spell casting).
    static bool is_never(int id) { return id == 11; }
    // The schedule before shuffling: each kind, in order, as many times as it is due.
    static std::vector<std::string> plain_schedule();
};

}  // namespace qel
