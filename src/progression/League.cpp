/*
 * Finds the highest league floor a rating reaches and counts steps above it for the tier, and
 * turns experience into a level along a square-root curve. prestige() and xp_for() undo each other
 * at the start of a level, so a change to one needs the matching change in the other.
 */
#include "progression/League.h"

#include <algorithm>

namespace qel {

namespace {

int64_t whole_of(const nlohmann::json& record, const char* key, int64_t fallback) {
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return fallback;
    if (it->is_number_float()) {
        const double v = it->get<double>();
        // Written as a negated range so that NaN, which fails both comparisons, takes the fallback
        // before the cast.
        if (!(v > -1e15 && v < 1e15)) return fallback;
        return static_cast<int64_t>(v);
    }
    return it->get<int64_t>();
}

}  // namespace

nlohmann::json League::of(int64_t rating, int64_t games) {
    if (games <= 0)
        return {{"name", "Unranked"}, {"tier", ""}, {"title", "Unranked"}, {"colour", UNRANKED_COLOUR}, {"index", -1}};
    int index = 0;
    for (int i = 1; i < static_cast<int>(LEAGUES.size()); ++i)
        if (rating >= LEAGUES[static_cast<size_t>(i)].floor) index = i;
    const Row& row = LEAGUES[static_cast<size_t>(index)];
    // The first league spreads its tiers over the 200 points below the next floor: 1130 gives
    // (1130 - 1000) / 40 = 3, tier "II", and anything under 1040 is "V".
    const int64_t tier_floor = index == 0 ? LEAGUES[1].floor - BAND : row.floor;
    // Below the tier floor the division would round toward zero; clamp first.
    const int64_t tier = rating < tier_floor ? 0 : std::min<int64_t>((rating - tier_floor) / TIER_STEP, 4);
    const std::string tier_text = TIERS[static_cast<size_t>(tier)];
    return {{"name", row.name},
            {"tier", tier_text},
            {"title", std::string(row.name) + " " + tier_text},
            {"colour", row.colour},
            {"index", index}};
}

nlohmann::json League::of_profile(const nlohmann::json& profile) {
    return of(whole_of(profile, "rating", DEFAULT_RATING), whole_of(profile, "games", 0));
}

int League::prestige(int64_t xp) {
    if (xp < 0) xp = 0;
    // Whole square root of xp / 50, exact in integers.
    const int64_t q = xp / 50;
    // For 450 xp, q is 9 and r stops at 3, so the level is 4, and xp_for(4) is 450 again.
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= q && r < MAX_PRESTIGE) ++r;
    return static_cast<int>(std::min<int64_t>(MAX_PRESTIGE, 1 + r));
}

int64_t League::xp_for(int level) {
    const int64_t l = level - 1;
    return 50 * l * l;
}

}  // namespace qel
