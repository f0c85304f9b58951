#pragma once
// A melee strike: a shot that never flies. At its first step it is pinned in
// front of the unit that cast it, along the aim (a steep aim becomes the
// diagonal on the striker's facing side); at its strike age it deals one
// fixed blow to every unit in reach, knocks them back, may dig a crater, and
// ends without a blast of its own. The strikes differ only in their numbers
// and in whom they spare.

#include "combat/ProjectileBehavior.h"
#include "combat/UnitRef.h"

namespace qel {

class Combat;

class MeleeStrike : public ProjectileBehavior {
public:
    enum class Sides {
        EVERY_UNIT,
        HARMS_OTHER_SIDES,  // damage only to other sides, knockback to all
        SPARES_OWN_SIDE,    // the striker's own side is skipped entirely
    };
    struct Numbers {
        int age = 8;              // the blow's step
        int damage = 30;          // doubled from behind when behind_damage
        double knockback = 64.0;  // behind_knockback from behind, when set
        double reach = 32.0;
        double dig = 0.0;  // crater radius, 0 for none
        int extra = 6;     // beyond half the striker's size
        Sides sides = Sides::EVERY_UNIT;
        bool behind_damage = false;
        double behind_knockback = 0.0;
        bool tags_backstab = false;  // records carry the achievement marks
        bool light_burst = false;    // a light burst instead of the record's picture
        bool attack_anim = false;    // the look plays its attack at set-up, no swing
    };

    static const Numbers RAKE, SMASH, WALLOP, SUNDER, BACKSTAB, STAB, BITE;
    static constexpr int BACKSTAB_ACH_ID = 195;

    explicit MeleeStrike(const Numbers& numbers) : _n(numbers) {}

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;

    // Whether a striker at `striker_x` strikes `unit` from behind.
    static bool from_behind(const UnitRef& unit, double striker_x);

    Point2 strike_point() const { return _point; }
    int counter() const { return _counter; }

private:
    void _aim(Projectile& p, const UnitRef& striker);
    void _blow(Projectile& p, Combat& game, const UnitRef& striker);

    Numbers _n;
    Point2 _point;
    int _counter = 0;
    bool _aimed = false;
};

}  // namespace qel
