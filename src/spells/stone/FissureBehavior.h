#pragma once
// The fissure opens at the bottom edge of the terrain under the aimed x,
// throws a rock every 8 steps for its first 30, then lies in wait out of the
// turn until its caster's next turn begins, and erupts again until its age
// passes 250: 4 + 28 rocks. Its caster's death ends it.

#include "combat/ProjectileBehavior.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class FissureBehavior : public ProjectileBehavior {
public:
    static constexpr int WAIT_AGE = 30;
    static constexpr int LIFE = 250;
    static constexpr double BARE_HEIGHT = 960.0;
    static constexpr int ROCK_SOUND = 89;

    void setup(Projectile& p) override;
    void tick(Projectile& p, double delta) override;
    void on_turn_start(int seat);

    int age() const { return _age; }
    bool erupting() const { return _erupting; }
    bool waiting() const { return _waiting; }

private:
    void _rock(Projectile& p);

    ObjectRef<Projectile> _shot;
    int _age = 0;
    bool _placed = false;
    bool _erupting = false;
    bool _waiting = false;
};

}  // namespace qel
