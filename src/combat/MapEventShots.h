#pragma once
// The map events' side of the combat code: the projectile maker every strike
// and drop uses, the volcano over a match's combat, and the monkeys' delayed
// throws. Built apart from the world rules because it needs the shots.

#include <memory>
#include <vector>

#include "combat/Point2.h"
#include "combat/UnitRef.h"
#include "core/Spell.h"
#include "world/Volcano.h"

namespace qel {

class Combat;
class Image;
class Projectile;

class MapEventShots {
public:
    // A projectile at `at` in the combat's container, launched by
    // setup_with_spell and registered like a cast's shot (explosions, carpet
    // bombs, behaviours' children, mines; listed in active_projectiles). A
    // given velocity then replaces the one the launch derived. Null when the
    // record is missing (one line) or the match holds too many shots.
    static Projectile* projectile(Combat& combat, const SpellPtr& spell, const UnitRef& owner, int seat, Point2 at,
                                  Point2 direction, double power, const Point2* velocity = nullptr);
};

// A volcano's host over a match's combat: the shared sequence, the stamp on
// the combat's terrain, and real shots owned by the volcano's wendrel.
class CombatVolcanoHost : public VolcanoHost {
public:
    // `record`: the volcano's own (its cast sound and explosion picture).
    CombatVolcanoHost(Combat& combat, UnitRef owner, int seat, SpellPtr record, SpellPtr fireball, SpellPtr napalm,
                      std::shared_ptr<const Image> picture);
    double shared_real() override;
    bool stamp_mountain(int left, int top, int h) override;
    void fire_shot(VolcanoShot shot, EventPoint at, EventPoint velocity) override;
    void add_puff(EventPoint at, EventPoint velocity, bool fire, int start_age) override;
    void crater_sound(EventPoint at) override;
    // The record's explosion where the volcano stood, when it has a picture.
    void closing_blast(EventPoint at);

private:
    Combat& _combat;
    UnitRef _owner;
    int _seat;
    SpellPtr _record;
    SpellPtr _fireball;
    SpellPtr _napalm;
    std::shared_ptr<const Image> _picture;
};

// The monkeys of a seat throw at their own wendrel; each throw leaves after
// THROW_DELAY_TICKS ticks that run (held or paused ticks do not count).
class MonkeyThrows {
public:
    // 0.1 s: six ticks of 1/60 s. The throw fires on the sixth tick that runs
    // after the turn start, at the point where the controller steps the map
    // events (after its own tick work), in the order the monkeys were visited.
    static constexpr int THROW_DELAY_TICKS = 6;

    // Schedules one throw per living monkey of the seat (minion-list order).
    // Returns the number scheduled; pending() rises by as many.
    int monkeys_throw(Combat& combat, int seat, bool zombie);
    // One running tick: due throws fall from pending and launch unless their
    // monkey or wendrel has gone or the match is over.
    void tick(Combat& combat, bool match_over);
    int pending() const { return static_cast<int>(_throws.size()); }

private:
    struct Throw {
        UnitRef monkey;
        UnitRef wendrel;
        int seat = -1;
        int ticks_left = 0;
        Point2 launch;
        int vx = 0;
        int vy = 0;
        bool zombie = false;
    };
    std::vector<Throw> _throws;
};

}  // namespace qel
