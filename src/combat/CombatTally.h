#pragma once
// The moments of the combat side that the awards and the achievements judge:
// damage dealt and taken, heals, summons, casts, raised and drained units.
// Each only records; nothing the tally does reaches a rule. The match
// answers each with a tally event of its log.

namespace qel {

class Creature;
struct Spell;

class CombatTally {
public:
    virtual ~CombatTally() = default;
    // --- the awards -----------------------------------------------------------------------
    virtual void _award_blast_caught(int seat, int damage) = 0;
    virtual void _award_damage(int seat, int damage, int target_seat, bool survives, bool tree, bool imp_arrow,
                               bool dragon, bool minion) = 0;
    virtual void _award_healed(int seat, int amount) = 0;
    virtual void _award_summoned(int seat, int count) = 0;
    virtual void _award_monkey_died(int seat) = 0;
    // --- the achievements -------------------------------------------------------------------
    virtual void _ach_hit(int target_seat, int caster_seat, const Spell& spell, double x, bool by_minion,
                          int damage) = 0;
    virtual void _ach_hurt_minion(int owner_seat, int damage) = 0;
    virtual void _ach_cast(int seat, const Spell& spell) = 0;
    virtual void _ach_raised(int seat, Creature& c) = 0;
    virtual void _ach_drained(int seat, int amount) = 0;
};

}  // namespace qel
