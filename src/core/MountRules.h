#pragma once
// Who may ride what, which of a seat's units rides a mount, where the rider
// sits, and how it is seated, kept in place and set free. Static rules only:
// the links live on the units and the frozen state on the rider's mover.

#include "core/RidingUnit.h"
#include "core/Vec2.h"

namespace qel {

class MountRules {
public:
    static constexpr double PICK_RANGE_SQ = 65536.0;
    static constexpr double JUMP_OFF_LONG_UP = 4.0;
    static constexpr Vec2 JUMP_OFF_HIGH{2.0f, 8.0f};
    static constexpr int PEGASUS = 17;
    static constexpr int WATER_LORD = 32;
    static constexpr int RECALL_DEVICE = 37;
    static constexpr int PALADIN = 9;
    static constexpr int DARK_KNIGHT = 7;
    static constexpr double BIG_RIDER_DROP = 12.0;
    static constexpr double WATER_LORD_FORWARD = 28.0;
    static constexpr double WATER_LORD_RISE = 30.0;
    static constexpr int DEFAULT_SIZE = 32;

    static int size_of(const RidingUnit& u);
    static int state_of(const RidingUnit& u);
    static Vec2 feet(const RidingUnit& u);
    static bool alive(const RidingUnit* u);

    static bool can_ride(const RidingUnit* u, const RidingUnit* mount);
    // May answer a dead or distant wendrel: the caller tests can_ride.
    static RidingUnit* pick_rider(const RidingUnit& mount, const RidingMatch& game);
    static bool touching(const RidingUnit& mount, const RidingUnit& rider);
    static bool touching_feet(const RidingUnit& mount, const RidingUnit& rider);
    static Vec2 seat_centre(const RidingUnit& mount, const RidingUnit& rider);

    static void seat(RidingUnit& rider, RidingUnit& mount);
    static void unseat(RidingUnit* rider);
    static void place(RidingUnit& mount, bool turn = true);
    // Velocity for leaving a mount, before the caller signs it by facing.
    static Vec2 jump_off(Vec2 own_long, bool high);

private:
    static bool _rides_pegasus(int state) { return state == PALADIN || state == DARK_KNIGHT; }
    static bool _touch(Vec2 a, Vec2 b, const RidingUnit& mount, const RidingUnit& rider);
};

}  // namespace qel
