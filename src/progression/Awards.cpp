/*
 * Tallies what each seat does in a match and picks the award holders from the totals. setup() must
 * come first, because it sizes the lists; start_turn() then marks the weakest and healthiest
 * seats, the event methods add to the lists, and end_turn() keeps the best turn sum. winners()
 * finds the best passing seat for each award and then removes holders that clash, and rows() pairs
 * what is left with titles and values.
 */
#include "progression/Awards.h"

#include <algorithm>

namespace qel {

// The position in this table is the award's number. THRESHOLD, the list table in _list() and the
// MOST_ constants in the header follow the same order, so a moved or inserted row must be matched
// in all of them.
const std::array<Awards::Award, Awards::COUNT> Awards::AWARDS = {{
    {"mostdamage", "Most Damage", "the most damage dealt (1000 or more)"},
    {"mostpower", "Most Powerful", "the most damage from one cast (100 or more)"},
    {"mostannoying", "Most Annoying", "the most healing done (100 or more)"},
    {"mostminion", "Most Minions", "the most minions summoned (more than 3)"},
    {"mostkill", "Most Kills", "the most wendrels killed (more than 1)"},
    {"mostskill", "Most Skilful", "the most hits landed (5 or more)"},
    {"mostwet", "Wettest", "sunk the most (more than once)"},
    {"mostcrap", "Most Useless", "the least damage dealt (250 or less)"},
    {"impmaster", "Imp Master", "the most damage by Imps' arrows (200 or more)"},
    {"dragonmaster", "Dragon Master", "the most damage by dragons (100 or more)"},
    {"minionmaster", "Minion Master", "the most damage by minions (250 or more)"},
    {"mostresil", "Most Resilient", "survived the most hits (5 or more)"},
    {"mostcruel", "Most Cruel", "the most damage to the weakest wendrel"},
    {"mosthonor", "Most Honourable", "the most damage to the healthiest wendrel"},
    {"mostfit", "Fittest", "walked the furthest (3000 steps or more)"},
    {"mostbounce", "Bounciest", "jumped the most (50 times or more)"},
    {"mostzombiemonkies", "Zombie Monkey Killer", "killed the most zombie monkeys"},
}};

namespace {

// The least value that passes each award's threshold (Most Useless: the most).
constexpr std::array<int, Awards::COUNT> THRESHOLD = {1000, 100, 100, 4, 2, 5,    2,  250, 200,
                                                      100,  250, 5,   2, 2, 3000, 50, 1};

// Field names in the order of the sixteen lists, for the breakdown's reads.
constexpr std::array<const char*, 16> STAT_KEYS = {
    "damage_dealt", "best_turn_damage", "healing_done",  "minions_summoned",   "kills",         "hits_landed",
    "times_sunk",   "imp_damage",       "dragon_damage", "minion_damage",      "hits_survived", "cruel_damage",
    "honor_damage", "steps_walked",     "jumps",         "zombie_monkey_kills"};

}  // namespace

// Starts a fresh tally: each list gets one zero per seat, dropping earlier totals. A negative seat
// count becomes 0, and valid() then refuses every seat.
void Awards::setup(int seats) {
    players = std::max(0, seats);
    for (std::vector<int>* list :
         {&damage_dealt, &best_turn_damage, &healing_done, &minions_summoned, &kills, &hits_landed, &times_sunk,
          &imp_damage, &dragon_damage, &minion_damage, &hits_survived, &cruel_damage, &honor_damage, &steps_walked,
          &jumps, &zombie_monkey_kills})
        list->assign(static_cast<size_t>(players), 0);
    turn_damage = 0;
    weakest = -1;
    healthiest = -1;
}

// Checks the seat against the list's own length, so an outside seat is ignored. The amount may be
// negative, which damage() and wendrel_died() use for self-inflicted losses.
void Awards::_add(std::vector<int>& list, int seat, int amount) {
    if (seat >= 0 && seat < static_cast<int>(list.size())) list[static_cast<size_t>(seat)] += amount;
}

// Marks one strict lowest and one strict highest health among the living; a tie leaves that mark
// at -1. With health 50, 80, 80, 0 the weakest is seat 0, no seat is healthiest, and seat 3 is
// skipped as dead. With two seats or fewer both marks stay -1.
void Awards::start_turn(const std::vector<int>& health) {
    turn_damage = 0;
    weakest = -1;
    healthiest = -1;
    if (players <= 2) return;
    const int n = std::min(players, static_cast<int>(health.size()));
    int most = -1, least = -1;
    bool most_tied = false, least_tied = false;
    for (int s = 0; s < n; ++s) {
        const int h = health[static_cast<size_t>(s)];
        if (h <= 0) continue;
        // A new extreme clears the tie flag, since an earlier tie was at a value now beaten.
        if (most < 0 || h > health[static_cast<size_t>(most)]) {
            most = s;
            most_tied = false;
        } else if (h == health[static_cast<size_t>(most)]) {
            most_tied = true;
        }
        if (least < 0 || h < health[static_cast<size_t>(least)]) {
            least = s;
            least_tied = false;
        } else if (h == health[static_cast<size_t>(least)]) {
            least_tied = true;
        }
    }
    healthiest = most_tied ? -1 : most;
    weakest = least_tied ? -1 : least;
}

// Keeps the larger of the seat's best and the running sum. The sum is not cleared here;
// start_turn() and cast_applied() do that, so this has to run before either of them.
void Awards::end_turn(int seat) {
    if (!valid(seat)) return;
    int& best = best_turn_damage[static_cast<size_t>(seat)];
    best = std::max(best, turn_damage);
}

void Awards::blast_caught(int attacker, int dealt) {
    // A blast must deal at least 6 to count as a landed hit; 5 does not.
    if (valid(attacker) && dealt > 5) _add(hits_landed, attacker, 1);
}

// Books one hit under several statistics at once, each with its own conditions. Damage to a tree
// stays out of the dealt total and the turn sum, yet still counts for the imp, dragon and minion
// lists.
void Awards::damage(int attacker, int amount, int target_wendrel, bool target_survives, bool target_is_tree,
                    bool by_imp_arrow, bool by_dragon, bool by_minion) {
    if (amount <= 0) return;
    if (!target_is_tree && !auto_fired) {
        turn_damage += amount;
        // Hurting oneself is subtracted: 300 dealt to others and 40 to oneself leaves 260. The
        // turn sum above takes the amount as positive either way.
        if (valid(attacker)) _add(damage_dealt, attacker, target_wendrel == attacker ? -amount : amount);
    }
    // The target is known to be a real seat from here on, so a mark of -1 in healthiest or weakest
    // can never match it.
    if (valid(target_wendrel)) {
        if (target_survives) _add(hits_survived, target_wendrel, 1);
        if (valid(attacker)) {
            if (target_wendrel == healthiest && target_wendrel != attacker) _add(honor_damage, attacker, amount);
            if (target_wendrel == weakest && target_wendrel != attacker) _add(cruel_damage, attacker, amount);
        }
    }
    if (valid(attacker) && !auto_fired) {
        if (by_imp_arrow) _add(imp_damage, attacker, amount);
        // Dragon damage needs both flags, so a dragon's hit of 40 adds 40 here and 40 to the
        // minion list as well.
        if (by_dragon && by_minion) _add(dragon_damage, attacker, amount);
        if (by_minion) _add(minion_damage, attacker, amount);
    }
}

void Awards::healed(int seat, int amount) {
    if (valid(seat) && amount > 0) _add(healing_done, seat, amount);
}

void Awards::wendrel_died(int victim, int killer) {
    if (!valid(killer)) return;
    // A seat that kills itself loses a kill, so the total can fall below zero.
    _add(kills, killer, victim == killer ? -1 : 1);
}

void Awards::monkey_died(int killer) {
    if (valid(killer)) _add(zombie_monkey_kills, killer, 1);
}

void Awards::sunk(int seat) {
    if (valid(seat)) _add(times_sunk, seat, 1);
}

void Awards::jumped(int seat) {
    if (valid(seat)) _add(jumps, seat, 1);
}

void Awards::stepped(int seat, int steps) {
    if (valid(seat) && steps > 0) _add(steps_walked, seat, steps);
}

void Awards::summoned(int seat, int how_many) {
    if (valid(seat) && how_many > 0) _add(minions_summoned, seat, how_many);
}

// Maps an award number to the list it is judged on. Seventeen awards share sixteen lists, because
// damage_dealt serves both Most Damage and Most Useless.
const std::vector<int>* Awards::_list(int award) const {
    static const std::array<const std::vector<int> Awards::*, COUNT> LISTS = {&Awards::damage_dealt,
                                                                              &Awards::best_turn_damage,
                                                                              &Awards::healing_done,
                                                                              &Awards::minions_summoned,
                                                                              &Awards::kills,
                                                                              &Awards::hits_landed,
                                                                              &Awards::times_sunk,
                                                                              &Awards::damage_dealt,
                                                                              &Awards::imp_damage,
                                                                              &Awards::dragon_damage,
                                                                              &Awards::minion_damage,
                                                                              &Awards::hits_survived,
                                                                              &Awards::cruel_damage,
                                                                              &Awards::honor_damage,
                                                                              &Awards::steps_walked,
                                                                              &Awards::jumps,
                                                                              &Awards::zombie_monkey_kills};
    if (award < 0 || award >= COUNT) return nullptr;
    return &(this->*LISTS[static_cast<size_t>(award)]);
}

// An unknown award or seat reads as 0.
int Awards::stat_for(int award, int seat) const {
    const std::vector<int>* list = _list(award);
    if (!list || seat < 0 || seat >= static_cast<int>(list->size())) return 0;
    return (*list)[static_cast<size_t>(seat)];
}

// Returns one seat per award, -1 where nobody holds it.
std::vector<int> Awards::winners(bool zombie_monkeys) const {
    std::vector<int> holder(COUNT, -1);
    for (int a = 0; a < COUNT; ++a) {
        if (a == ZOMBIE_MONKEY_KILLER && !zombie_monkeys) continue;
        const bool lowest = a == MOST_USELESS;
        for (int s = 0; s < players; ++s) {
            const int v = stat_for(a, s);
            const bool passes =
                lowest ? v <= THRESHOLD[static_cast<size_t>(a)] : v >= THRESHOLD[static_cast<size_t>(a)];
            if (!passes) continue;
            const int h = holder[static_cast<size_t>(a)];
            // The strict comparison leaves a tie with the lower seat: for Most Useless, totals of
            // 120, 90 and 90 give it to seat 1.
            if (h < 0 || (lowest ? v < stat_for(a, h) : v > stat_for(a, h))) holder[static_cast<size_t>(a)] = s;
        }
    }
    auto& w = holder;
    // Taken before the removals below, so losing Most Powerful to the clash rule does not also
    // cancel Most Useless or Most Resilient.
    const bool no_damage_award = w[MOST_DAMAGE] < 0 && w[MOST_POWERFUL] < 0;
    if (no_damage_award) w[MOST_RESILIENT] = -1;
    if (no_damage_award) w[MOST_USELESS] = -1;
    // One seat holding both opposites loses both, and neither passes to a runner-up.
    if (w[MOST_CRUEL] >= 0 && w[MOST_CRUEL] == w[MOST_HONOURABLE]) w[MOST_CRUEL] = w[MOST_HONOURABLE] = -1;
    // A seat that dealt 200 in all, 150 of it in one turn, can hold both awards; it keeps Most
    // Useless and Most Powerful goes unheld.
    if (w[MOST_USELESS] >= 0 && w[MOST_USELESS] == w[MOST_POWERFUL]) w[MOST_POWERFUL] = -1;
    if (w[MOST_USELESS] >= 0 && w[MOST_USELESS] == w[MOST_DAMAGE]) w[MOST_DAMAGE] = -1;
    return holder;
}

// Rows come out in table order, and awards without a holder are left out.
std::vector<AwardRow> Awards::rows(bool zombie_monkeys) const {
    std::vector<AwardRow> out;
    const std::vector<int> w = winners(zombie_monkeys);
    for (int a = 0; a < COUNT; ++a) {
        const int seat = w[static_cast<size_t>(a)];
        if (seat >= 0) out.push_back({a, AWARDS[static_cast<size_t>(a)].title, seat, stat_for(a, seat)});
    }
    return out;
}

// Takes a statistic's name such as "kills", not an award's key. LISTS must stay in the order of
// STAT_KEYS, as the match is by position. An unknown name gives an empty list, whereas a known one
// has an entry per seat.
std::vector<int> Awards::stat(const std::string& key) const {
    static const std::array<const std::vector<int> Awards::*, 16> LISTS = {
        &Awards::damage_dealt,  &Awards::best_turn_damage, &Awards::healing_done,  &Awards::minions_summoned,
        &Awards::kills,         &Awards::hits_landed,      &Awards::times_sunk,    &Awards::imp_damage,
        &Awards::dragon_damage, &Awards::minion_damage,    &Awards::hits_survived, &Awards::cruel_damage,
        &Awards::honor_damage,  &Awards::steps_walked,     &Awards::jumps,         &Awards::zombie_monkey_kills};
    for (size_t i = 0; i < STAT_KEYS.size(); ++i)
        if (key == STAT_KEYS[i]) return this->*LISTS[i];
    return {};
}

}  // namespace qel
