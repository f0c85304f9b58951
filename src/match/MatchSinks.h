#pragma once
// The achievement log and the end-of-match awards as the match feeds them:
// null sinks until the progression code lands. The signatures are the ones
// that code implements; the match never reads anything back during a tick.

#include <cstdint>
#include <vector>

#include "core/Spell.h"

namespace qel {

class AchievementLog {
public:
    virtual ~AchievementLog() = default;
    // A wendrel's height at this tick.
    virtual void height(int seat, double y) { (void)seat; (void)y; }
    virtual void cast(int seat, const Spell& spell) { (void)seat; (void)spell; }
    virtual void hit(int target_seat, int attacker_seat, const Spell* record, double caster_x, bool by_minion,
                     bool automatic, int amount, const std::vector<int64_t>& details) {
        (void)target_seat; (void)attacker_seat; (void)record; (void)caster_x; (void)by_minion; (void)automatic;
        (void)amount; (void)details;
    }
    virtual void died(int fallen_seat, int current_seat, int turn_number, double x, bool wet) {
        (void)fallen_seat; (void)current_seat; (void)turn_number; (void)x; (void)wet;
    }
    virtual void turn_start(int seat, int turn_number) { (void)seat; (void)turn_number; }
    virtual void turn_end() {}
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
};

}  // namespace qel
