/*
 * Holds the running totals as public lists indexed by seat, next to the short-lived marks of the
 * current turn. The event methods write to them between setup() and the end of the match, while
 * winners(), rows() and stat() are const and work from the totals at the time of the call, so they
 * can be asked again at any point.
 */
#pragma once
// The per-seat statistics of one match and the seventeen end-of-match awards
// picked from them. The match's tally feeds it; the results roll, the
// breakdown card and the achievement judging read it. It never changes the
// match.

#include <array>
#include <string>
#include <vector>

#include "match/MatchSinks.h"

namespace qel {

class Awards : public AwardsTable {
public:
    static constexpr int COUNT = 17;
    static constexpr std::array<int, 5> DRAGON_STATES = {13, 14, 15, 26, 39};
    // Positions in AWARDS that winners() treats specially; they must move with the table's rows.
    static constexpr int MOST_DAMAGE = 0, MOST_POWERFUL = 1, MOST_USELESS = 7, MOST_RESILIENT = 11, MOST_CRUEL = 12,
                         MOST_HONOURABLE = 13, ZOMBIE_MONKEY_KILLER = 16;

    struct Award {
        const char* key;
        const char* title;
        const char* description;
    };
    static const std::array<Award, COUNT> AWARDS;

    int players = 0;
    std::vector<int> damage_dealt, best_turn_damage, healing_done, minions_summoned, kills, hits_landed, times_sunk,
        imp_damage, dragon_damage, minion_damage, hits_survived, cruel_damage, honor_damage, steps_walked, jumps,
        zombie_monkey_kills;
    // Damage summed since the last start_turn() or cast_applied(); end_turn() credits it to a
    // seat.
    int turn_damage = 0;
    // Seats marked by start_turn(), -1 for none. They stay fixed until its next call, even as
    // health changes during the turn.
    int weakest = -1;
    int healthiest = -1;
    // While set, damage() skips the dealt total, the turn sum and the imp, dragon and minion
    // lists, but still counts survived hits.
    bool auto_fired = false;

    void setup(int seats);
    void start_turn(const std::vector<int>& health);
    void cast_applied() { turn_damage = 0; }
    void end_turn(int seat);
    void set_auto_fired(bool on) { auto_fired = on; }
    void blast_caught(int attacker, int dealt);
    void damage(int attacker, int amount, int target_wendrel, bool target_survives, bool target_is_tree,
                bool by_imp_arrow, bool by_dragon, bool by_minion);
    void healed(int seat, int amount);
    void wendrel_died(int victim, int killer);
    void monkey_died(int killer);
    void sunk(int seat);
    void jumped(int seat);
    void stepped(int seat, int steps);
    void summoned(int seat, int how_many);

    std::vector<int> winners(bool zombie_monkeys) const;
    int stat_for(int award, int seat) const;
    std::vector<AwardRow> rows(bool zombie_monkeys) const override;
    std::vector<int> stat(const std::string& key) const override;

    bool valid(int seat) const { return seat >= 0 && seat < players; }

private:
    const std::vector<int>* _list(int award) const;
    static void _add(std::vector<int>& list, int seat, int amount);
};

}  // namespace qel
