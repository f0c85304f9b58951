#pragma once
// The standard deflection entity: a shield on its caster, an omni-directional
// shield, or a wall standing on the terrain, that pushes approaching enemy
// shots away, optionally with hit charges and a contact trap. It steps at
// 50 Hz on its own binary64 accumulator, after every shot of the tick has
// stepped, and stops at once when it expires in the middle of a batch.
//
// The push is 2 cos^2 and 2 sin^2 of the angle to the entity, signed by the
// offset, plus a lateral bias of 5/16 px per step, so a shot is bent the
// same however close it comes: between sqrt(2) and 2 px per step.

#include <string>

#include "combat/DeflectionEntity.h"
#include "combat/UnitRef.h"

namespace qel {

class DeflectionShield : public DeflectionEntity {
public:
    static constexpr int TICK_RATE = 50;
    static constexpr double TICK_DELTA = 1.0 / 50.0;
    static constexpr double LATERAL_BIAS = 5.0 / 16.0;
    static constexpr int WALL_SPENT_AGE = 250;
    static constexpr double DIMMED = 0.3;

    void setup(const SpellPtr& spell, const UnitRef& owner, int owner_index, Combat& game) override;
    void deploy_on_terrain(Point2 pos, int terrain_destroy_radius) override;
    void tick_turn() override;
    void frame_step(double delta) override;
    void _expire() override;
    void hash_into(std::vector<int64_t>& out) const override;

    // One 50 Hz step.
    void step();
    bool _is_wall() const { return !follows_owner && !omni_directional; }
    void _deflect_projectiles();
    void _check_contact_damage();
    void _trigger_contact(const UnitRef& unit);
    // The trap's throw: away from the entity, tilted up by 0.3 (straight up
    // from the entity's own point).
    static Point2 trap_direction(Point2 unit_pos, Point2 entity_pos);

    UnitRef owner_entity;
    const UnitRef* followed_unit() const override { return follows_owner ? &owner_entity : nullptr; }
    Combat* game_ref = nullptr;
    SpellPtr spell;
    bool deployed = false;
    double deflection_radius_sq = 65536.0;
    int duration_ticks = 0;
    int duration_turns = 0;
    bool is_tick_based = false;
    bool is_permanent = false;
    bool omni_directional = false;
    int max_hit_charges = 0;
    int hit_charges_remaining = 0;
    double owner_height = 64.0;
    int contact_damage = 0;
    double contact_knockback = 0.0;
    double contact_radius = 32.0;
    bool contact_active = true;
    bool has_contact_trap = false;
    int _wall_age = 0;
    double _accumulator = 0.0;

    // The look's state (drawn by presentation): opacity 1 or dimmed, and
    // whether the looping animation exists.
    bool has_animation = false;
    double opacity = 1.0;
    int bends = 0;
};

}  // namespace qel
