#pragma once
// The match's live deflection entities (`active_deflectors`, in the order
// they were made): the following shield a cast leaves on its caster, the
// wall placed by a click, their owner's turn-opening wake-up, their removal
// when the owner dies or the sanctuary reaches them, and the end-of-tick
// pruning. Entities step once per match tick after every shot has stepped.
//
// An entity taken out of the list is kept until the end of the tick (an
// entity's own step may end another one), then freed.

#include <memory>
#include <vector>

#include "combat/DeflectionEntity.h"
#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class Deflectors {
public:
    // Rows a wall's drop to the ground searches.
    static constexpr int WALL_DROP_ROWS = 200;

    explicit Deflectors(Combat& combat) : _combat(combat) {}

    std::vector<std::unique_ptr<DeflectionEntity>> active_deflectors;

    // A scripted entity from the record's name, else (also for an unknown
    // name, one logged line) the standard shield.
    std::unique_ptr<DeflectionEntity> _make_entity(const Spell& spell) const;
    DeflectionEntity* _spawn_deflection_shield(int player_index, const UnitRef& firing_entity, const SpellPtr& spell);
    DeflectionEntity* _execute_wall_placement(int player_index, const UnitRef& entity, Point2 target_pos,
                                              const SpellPtr& spell);
    // Where a standard wall clicked at a point stands.
    Point2 wall_deploy_point(Point2 target_pos) const;

    void _reactivate_deflectors(int player_idx);
    void _remove_deflectors_for_owner(int owner_idx);
    // Marks one entity expired and takes it out of the list (sanctuary).
    void _take_out(DeflectionEntity* entity);
    // One match tick of every live entity, in list order.
    void step(double delta);
    // Display time while the match is held, for the entities whose pictures play on (HeldDeflector).
    void hold_tick(double delta);
    // End of the tick: only entities that have not expired stay.
    void prune();

    void hash_into(std::vector<int64_t>& out) const;

private:
    Combat& _combat;
    std::vector<std::unique_ptr<DeflectionEntity>> _leaving;
};

}  // namespace qel
