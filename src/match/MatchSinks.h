#pragma once
// The achievement log and the end-of-match awards as the match feeds them:
// null sinks by default (a match without progression plays the same); the
// progression library's tally and awards implement them. The match never
// reads anything back during a tick.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Spell.h"

namespace qel {

class Creature;
class Game;
class Player;

class AchievementLog {
public:
    virtual ~AchievementLog() = default;
    // A wendrel's height at this tick.
    virtual void height(int seat, double y) { (void)seat; (void)y; }
    virtual void cast(int seat, const Spell& spell) { (void)seat; (void)spell; }
    // details: the hit record's detail fields (an object; null for none).
    virtual void hit(int /*target_seat*/, int /*attacker_seat*/, const Spell* /*record*/, double /*caster_x*/,
                     bool /*by_minion*/, bool /*automatic*/, int /*amount*/, const nlohmann::json& /*details*/) {}
    virtual void died(int fallen_seat, int current_seat, int turn_number, double x, bool wet) {
        (void)fallen_seat; (void)current_seat; (void)turn_number; (void)x; (void)wet;
    }
    virtual void turn_start(int seat, int turn_number) { (void)seat; (void)turn_number; }
    virtual void turn_end() {}
    // The match the log reads; bound once at start-up.
    virtual void bind(Game* /*game*/) {}
    virtual void hurt_minion(int /*owner_seat*/, int /*amount*/) {}
    virtual void drained(int /*seat*/, int /*amount*/) {}
    // Before the minion changes owner.
    virtual void raised(int /*caster_seat*/, Creature& /*unit*/) {}
    virtual void jar_destroyed(int /*owner_seat*/, int /*by_seat*/) {}
    virtual void sank(int /*seat*/, int /*kinds*/) {}
    // The report rows of a finished match ({"user", "won", "damage", "book",
    // "earned", "best"} per reported seat); null when nothing judges them.
    virtual nlohmann::json report_rows(int /*winner*/) const { return nullptr; }
    // At the end of the match, before the results show: judges and sends the
    // achievement report when this machine reports them.
    virtual void match_ended(int /*winner*/) {}
    // How many kinds of protection a wendrel holds now; below 0 when the log
    // cannot tell (the match then counts its shields alone).
    virtual int protection_kinds(const Player& /*wendrel*/) const { return -1; }
};

// One award that has a holder, as the results roll and the breakdown read it.
struct AwardRow {
    int index = -1;
    std::string title;
    int seat = -1;
    int value = 0;
};

class AwardsSink {
public:
    static constexpr int COUNT = 17;
    virtual ~AwardsSink() = default;
    virtual void setup(int seat_count) { (void)seat_count; }
    virtual void start_turn(const std::vector<int>& healths) { (void)healths; }
    virtual void end_turn(int seat) { (void)seat; }
    virtual void cast_applied() {}
    virtual void wendrel_died(int fallen_seat, int current_seat) { (void)fallen_seat; (void)current_seat; }
    virtual int stat_for(int award, int seat) const { (void)award; (void)seat; return 0; }
    virtual std::vector<int> winners(bool zombie_monkeys) const {
        (void)zombie_monkeys;
        return std::vector<int>(COUNT, -1);
    }
    virtual void set_auto_fired(bool /*on*/) {}
    virtual void blast_caught(int /*attacker*/, int /*dealt*/) {}
    virtual void damage(int /*attacker*/, int /*amount*/, int /*target_wendrel*/, bool /*target_survives*/,
                        bool /*target_is_tree*/, bool /*by_imp_arrow*/, bool /*by_dragon*/, bool /*by_minion*/) {}
    virtual void healed(int /*seat*/, int /*amount*/) {}
    virtual void summoned(int /*seat*/, int /*how_many*/) {}
    virtual void monkey_died(int /*killer*/) {}
    virtual void sunk(int /*seat*/) {}
    virtual void jumped(int /*seat*/) {}
    virtual void stepped(int /*seat*/, int /*steps*/) {}
    // One row per award with a holder, in award order.
    virtual std::vector<AwardRow> rows(bool /*zombie_monkeys*/) const { return {}; }
    // A statistic by its field name ("damage_dealt", ...): one value per
    // seat; empty for an unknown name.
    virtual std::vector<int> stat(const std::string& /*key*/) const { return {}; }
};

}  // namespace qel
