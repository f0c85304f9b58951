#pragma once
// The achievement log and the end-of-match awards as the match reads them
// back. The match feeds both through its events (TallyEvent), which the
// progression library's tally drains after the tick; what is read here is
// read after the match has ended, except the protection a wendrel holds,
// which a sinking and a cast note at their moment. Nothing here changes the
// match. A match without a tally reads no rows and counts shields alone.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace qel {

class Player;

class AchievementLog {
public:
    virtual ~AchievementLog() = default;
    // The report rows of a finished match ({"user", "won", "damage", "book",
    // "earned", "best"} per reported seat); null when nothing judges them.
    virtual nlohmann::json report_rows(int winner) const = 0;
    // How many kinds of protection a wendrel holds now, and their total as a
    // sanctuary counts it.
    virtual int protection_kinds(const Player& wendrel) const = 0;
    virtual int protection_total(const Player& wendrel) const = 0;
};

// One award that has a holder, as the results roll and the breakdown read it.
struct AwardRow {
    int index = -1;
    std::string title;
    int seat = -1;
    int value = 0;
};

class AwardsTable {
public:
    static constexpr int COUNT = 17;
    virtual ~AwardsTable() = default;
    // One row per award with a holder, in award order.
    virtual std::vector<AwardRow> rows(bool zombie_monkeys) const = 0;
    // A statistic by its field name ("damage_dealt", ...): one value per
    // seat; empty for an unknown name.
    virtual std::vector<int> stat(const std::string& key) const = 0;
};

}  // namespace qel
