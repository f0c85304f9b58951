#pragma once
// The arcane tower fountain: the hit points of a wendrel's tower, drained one
// a step, turned into a fountain of homing arcane arrows thrown up from the
// tower's top on the steps whose bits 0 and 2 are clear, under a beam of
// light that grows for 118 steps and fades by 128. Started by an arcane
// flash of a caster in arcane form on a wendrel in a tower that drinks
// arcane damage.
//
// It steps as a shot of its own (a record left to this object, taking no
// overlap reports) so that it pauses with the match, steps at 50 Hz from the
// same accumulator as every shot, and holds the FIRE phase as a member of
// the active shots until it frees itself.

#include "combat/ProjectileBehavior.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Combat;
class MatchRules;
class FountainBeam;

class ArcaneTowerFountain : public ProjectileBehavior {
public:
    static constexpr int THROW_MASK = 5;
    static constexpr int DRY_AGE = 128;
    static constexpr int BEAM_FULL = 118;
    static constexpr double ARROW_RISE16 = -100.0;
    static constexpr double HOMING_Y = -240.0;

    // Starts a fountain on the wendrel; the shot that carries it, or null.
    static Projectile* start(Combat& game, const UnitRef& tower);
    // start() as the match's answer to an arcane flash on a tower.
    static void add_rules(MatchRules& rules);

    void tick(Projectile& p, double delta) override;

    // The tower's hit points while its wendrel stands in it, else 0.
    int pool() const;
    // The beam's strength at an age.
    static int beam_strength(int age) { return age <= BEAM_FULL ? age : (15104 - 118 * age) / 10; }
    // Sideways speed of the arrow thrown at an age, in px per step.
    static double arrow_vx(int age) { return (-56 + 8 * ((age / 5) & 15)) / 16.0; }

    UnitRef tower;
    int age() const { return _age; }
    int arrows() const { return _arrows; }
    // Drawing: the beam's aim point (once known) and strength.
    bool aim_known = false;
    Point2 aim_point;
    int beam = 0;

private:
    void _arrow(Projectile& p);
    void _update_beam();

    int _age = 0;
    int _arrows = 0;
    SpellPtr _arrow_record;
    ObjectRef<FountainBeam> _beam;
};

}  // namespace qel
