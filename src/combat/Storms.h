#pragma once
// Overhead emitters and the storms that bring them back: a storm record owes
// its owner's next turn starts a burst each, n = lifetime - turns left + 1,
// through the persistent emitter protocol when the spell's emitter persists
// (begin_burst(n), finish() with the last), else by a new emitter. The map's
// storm event makes records of the same form.

#include <cstdint>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Combat;
class Projectile;

class Storms {
public:
    static constexpr int MAX_LIFETIME_TURNS = 100;

    struct Storm {
        int owner_index = -1;
        SpellPtr spell;
        ObjectRef<Projectile> emitter;
        double target_x = 0.0;
        int turns_left = 0;
    };

    explicit Storms(Combat& combat) : _combat(combat) {}

    std::vector<Storm> active_storms;

    // The cast: the first burst at the pointer's x, and a record when the
    // spell lasts more than one turn.
    Projectile* _spawn_overhead_emitter(int seat, const UnitRef& firing, const SpellPtr& spell, double pointer_x);
    Projectile* _spawn_emitter_instance(const SpellPtr& spell, int seat, double target_x, const UnitRef& firing,
                                        int burst_index = 1);
    void _reactivate_storms(int seat);
    bool owes_emitter_a_turn(const Projectile* node) const;
    void release_persistent_emitter(const Projectile* node);
    void _clear_storms_for_player(int seat);

    std::vector<int64_t> hash_entries() const;
    // The record's lasting turns, bounded.
    static int lifetime_of(const Spell& spell);

private:
    Combat& _combat;
};

}  // namespace qel
