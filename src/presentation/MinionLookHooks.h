#pragma once
// The minion's drawing hooks as the match's looks answer them: each call the
// minion makes inside its tick (the look chosen again, a swing, the fist
// armed, an attack, the held-tick puffs and sparkles) is passed to its
// MinionLook while one exists. Nothing here writes the minion; without a look
// the calls do nothing, as they do headless.

#include "platform/scene/ObjectRef.h"
#include "units/CreatureLook.h"

namespace qel {

class MinionLook;

class MinionLookHooks : public CreatureLook {
public:
    explicit MinionLookHooks(MinionLook& look);

    void rebuild(Creature&, const CreatureLookChoice&) override;
    void refresh(Creature&) override;
    void play_attack(Creature&) override;
    void swing(Creature&, Vec2 vector, int ages) override;
    void fist_armed(Creature&, bool armed) override;
    void puff_body(Creature&, double delta) override;
    void swim_bob(Creature&) override;
    void tree_sparkle(Creature&, double delta) override;
    void upkeep(Creature&, double delta) override;
    void step_walk(Creature&, double delta) override;
    void step_anim_speed(Creature&) override;
    void refresh_facing(Creature&) override;
    void start_charge_sound(Creature&) override;
    void stop_charge_sound(Creature&) override;
    // The look draws these from the minion's state on its own sync.
    void redraw(Creature&) override {}
    void refresh_tower_preview(Creature&) override {}
    void stun_birds(Creature&, bool) override {}
    void shield_glow(Creature&) override {}
    void bubble(Creature&) override {}
    void silhouette_set(Creature&) override {}
    void hitbox_resized(Creature&) override {}

    MinionLook* look() const { return _look.get(); }

private:
    ObjectRef<MinionLook> _look;
};

}  // namespace qel
