/*
 * Passes a minion's drawing calls on to the matching MinionLook methods, dropping the Creature
 * argument. The look sits in an ObjectRef that is asked again in every call, and a null answer
 * ends the call quietly. The one hook that does more than forward is upkeep, which strings
 * together three of the look's periodic steps.
 */
#include "presentation/MinionLookHooks.h"

#include "presentation/MinionLook.h"
#include "units/Creature.h"

namespace qel {

MinionLookHooks::MinionLookHooks(MinionLook& look) : _look(&look) {}

void MinionLookHooks::rebuild(Creature&, const CreatureLookChoice&) {
    if (MinionLook* l = _look.get()) l->rebuild();
}

void MinionLookHooks::refresh(Creature&) {
    if (MinionLook* l = _look.get()) l->refresh();
}

void MinionLookHooks::play_attack(Creature&) {
    if (MinionLook* l = _look.get()) l->play_attack();
}

void MinionLookHooks::swing(Creature&, Vec2 vector, int ages) {
    if (MinionLook* l = _look.get()) l->swing(vector.x, vector.y, ages);
}

void MinionLookHooks::fist_armed(Creature&, bool armed) {
    if (MinionLook* l = _look.get()) l->set_armed(armed);
}

void MinionLookHooks::puff_body(Creature&, double delta) {
    if (MinionLook* l = _look.get()) l->puffs(delta);
}

void MinionLookHooks::swim_bob(Creature&) {
    if (MinionLook* l = _look.get()) l->apply_swim_bob();
}

void MinionLookHooks::tree_sparkle(Creature&, double delta) {
    if (MinionLook* l = _look.get()) l->sparkles(delta);
}

// Runs puffs, then sparkles, then step sounds with the same delta. The first two go through this
// class's own virtual hooks, so an override of either also takes effect here.
void MinionLookHooks::upkeep(Creature& m, double delta) {
    puff_body(m, delta);
    tree_sparkle(m, delta);
    if (MinionLook* l = _look.get()) l->step_sounds(delta);
}

void MinionLookHooks::step_walk(Creature&, double delta) {
    if (MinionLook* l = _look.get()) l->step_walk(delta);
}

void MinionLookHooks::step_anim_speed(Creature&) {
    if (MinionLook* l = _look.get()) l->step_anim_speed();
}

void MinionLookHooks::refresh_facing(Creature&) {
    if (MinionLook* l = _look.get()) l->refresh_facing();
}

void MinionLookHooks::start_charge_sound(Creature&) {
    if (MinionLook* l = _look.get()) l->start_charge_sound();
}

void MinionLookHooks::stop_charge_sound(Creature&) {
    if (MinionLook* l = _look.get()) l->stop_charge_sound();
}

}  // namespace qel
