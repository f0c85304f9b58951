#pragma once
// Damage auras: lasting areas around a unit or a point. Decay auras strike
// every unit in reach once, then stay spent until their owner's next turn
// start; storm shields zap foes that come into a box around their bearer, at
// most five times per owner turn (tested before a step: several foes in the
// box can take a turn past five), for five owner turns.
//
// Every decision reads the record alone: its spent and dropped flags live
// here, never in its visual, whose life in presentation differs between
// machines. Records are kept in creation order, which is the order of every
// pass; candidates are gathered before a pass acts, and a zap's targets
// again before its damage.

#include <cstdint>
#include <utility>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"

namespace qel {

class Combat;

class DamageAuras {
public:
    static constexpr int STORM_SHIELD_BOX = 64;
    static constexpr int STORM_SHIELD_ZAPS = 5;
    static constexpr int STORM_SHIELD_TURNS = 5;
    static constexpr int STORM_SHIELD_DAMAGE = 5;
    static constexpr double STORM_SHIELD_KNOCKBACK = 32.0;
    static constexpr double STORM_SHIELD_RADIUS = 16.0;
    static constexpr int STORM_CLOCK_STEP = 50;
    static constexpr int STORM_CLOCK_AT = 60;
    static constexpr int SANCTUARY_ID = 91;
    static constexpr int LICH_LIFESTEAL_EXCLUDED[] = {2, 6, 11, 25, 32, 39};

    struct Aura {
        int owner_index = -1;
        SpellPtr spell;
        int turns_left = 0;
        bool has_centre = false;
        Point2 centre;
        bool carried = false;
        UnitRef carrier;
        bool tower_aura = false;
        int tower_owner = -1;
        bool planted = false;
        int zap_ticks = 0;
        int zaps = 0;
        int shield_turns = 0;
        bool spent = false;
        // Creation number: a pass finds its records again by it.
        uint64_t serial = 0;
    };

    explicit DamageAuras(Combat& combat) : _combat(combat) {}

    std::vector<Aura> active_damage_auras;

    // The cast of an aura spell by a unit; `pointer` is the sample's pointer.
    void _spawn_damage_aura(int seat, const UnitRef& firing, const SpellPtr& spell, Point2 pointer);
    void _plant_damage_aura(int seat, Point2 pos, const SpellPtr& spell);
    // Marks the newest record as sitting on its owner's tower.
    void mark_newest_as_tower(int seat);
    void _attach_damage_aura_to(int seat, const UnitRef& carrier, const SpellPtr& spell);

    // Per tick: the fallen-tower drop, then the contacts.
    void _check_aura_contacts();
    // At every seat's turn start.
    void _tick_damage_auras(int seat);
    void _clear_damage_auras_for_player(int seat);
    // A minion's death ends what it carries.
    void _drop_auras_carried_by(const UnitRef& unit);
    // Tower auras whose owner is missing, dead or out of its tower.
    void _drop_auras_of_fallen_towers();
    // A sinking wendrel loses its own auras (no centre, no carrier).
    void _drop_own_auras(int seat);

    // Blast hits: a lich heals half the damage (remainder dropped).
    void _apply_lich_lifesteal(const UnitRef& entity, int damage, const UnitRef& caster);

    // Geometry.
    static Point2 _tower_centre(const UnitRef& u);
    static double _unit_reach_size(const UnitRef& u);
    static Point2 _unit_mask_centre(const UnitRef& u);
    static Point2 aim_origin(const UnitRef& u);

    // The zap of a source spell, made once and kept.
    const Spell& storm_zap_spell(const SpellPtr& source);

    // The drawing's alpha of a record (ready or spent).
    static double alpha_of(const Aura& a);

    std::vector<int64_t> hash_entries() const;

    // Zaps made in this match (tests, the probe).
    int zaps_total = 0;

private:
    void _check_decay_aura_contacts(Aura& a);
    void _storm_shield_frame(Aura& a);
    void _storm_shield_tick(Aura& a);
    bool _owner_gone(int seat) const;
    std::vector<UnitRef> _storm_targets(int owner) const;
    bool _in_sanctuary(const UnitRef& u) const;
    Aura* _find(uint64_t serial);

    Combat& _combat;
    std::vector<std::pair<SpellPtr, SpellPtr>> _storm_zap_spells;
    // A pass's records and a decay aura's candidates, their buffers kept.
    std::vector<uint64_t> _pass_serials;
    std::vector<UnitRef> _decay_candidates;
    uint64_t _serial = 0;
};

}  // namespace qel
