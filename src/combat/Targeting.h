#pragma once
// Casts aimed by a click: the targeting state, the routing of a click by the
// targeting spell's id to its move or placement, the moves themselves
// (Arcane Gate, Blink, Smoke Step, Pounce, plain teleports) and the payment
// of a spell picked from the bar, which happens only once its effect has
// happened: a click that fails its spot rule costs nothing and leaves
// targeting open.
//
// Phases, the HUD and the spell bar belong to the match; it opens and closes
// its click mode around these calls.

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class Targeting {
public:
    static constexpr int ARCANE_GATE_ID = 4;
    static constexpr int ARCANE_PORTAL_ID = 5;
    static constexpr int IMP_DESTRUCTION_ID = 7;
    static constexpr int ARCANE_SIGIL_ID = 9;
    static constexpr int ROCK_SLAB_ID = 30;
    static constexpr int FAIRY_RING_ID = 132;
    static constexpr int DIVE_ID = 150;
    static constexpr int BLINK_ID = 170;
    static constexpr int POUNCE_ID = 181;
    static constexpr int SMOKE_STEP_ID = 193;
    static constexpr double SMOKE_STEP_CLOUD = 72.0;
    static constexpr int SMOKE_STEP_TURNS = 2;
    static constexpr double TELEPORT_LIFT = 20.0;

    explicit Targeting(Combat& combat) : _combat(combat) {}

    bool _teleport_active = false;
    SpellPtr _teleport_spell;
    bool _teleport_unpaid = false;
    bool _gate_recharge_cost = false;

    // From the spell bar: unpaid until the move happens.
    void _begin_targeting(int seat, const SpellPtr& spell);
    // From the cast dispatch, which has charged the spell already.
    void _enter_teleport_mode(const SpellPtr& spell);
    void _pay_targeted(int seat, const SpellPtr& spell);
    // One fresh click while targeting is open: routes it and pays when the
    // seat is unchanged. True when targeting closed.
    bool click(Point2 target);
    // The cancel action, a move input or the turn's end: closes without charge.
    void close_unpaid();
    void _close();

    void _move_unit(const UnitRef& u, Point2 feet);
    bool _execute_teleport(int player_index, const UnitRef& entity, Point2 target_pos);
    bool _execute_arcane_gate(int player_index, const UnitRef& entity, Point2 target_pos);
    bool _execute_blink(const UnitRef& entity, Point2 target_pos);
    bool _execute_smoke_step(const UnitRef& entity, Point2 target_pos);
    bool _execute_pounce(const UnitRef& entity, Point2 point);
    // Health a wendrel pays for a gate or step: max(5, hp / 3), never below 1 left.
    static int health_after_payment(int hp);

    void hash_into(std::vector<int64_t>& out) const;

private:
    void _pay_health(const UnitRef& u);
    Combat& _combat;
};

}  // namespace qel
