#pragma once
// A weak handle on a unit of the match, a wendrel or a minion, and the few
// facts of either that shots and blasts read: its body, its seat, its size.
// Never a raw pointer across ticks: the handle answers null once the unit is
// freed.

#include <cstdint>

#include "combat/Point2.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Creature;
class Player;
class UnitSurface;

class UnitRef {
public:
    UnitRef() = default;
    UnitRef(Player* p);
    UnitRef(Creature* c);

    Player* player() const { return _player.get(); }
    Creature* creature() const { return _creature.get(); }
    // The unit still exists (not freed, not being freed).
    bool alive() const;
    bool empty() const { return !_player.get() && !_creature.get(); }
    explicit operator bool() const { return alive(); }

    uint64_t id() const;
    Point2 position() const;
    UnitSurface* surface() const;
    // A wendrel's player_index, a minion's owner_player_index, else -1.
    int seat() const;
    // creature_size, else CHARACTER_SIZE, else 32.
    double size() const;
    int hp() const;
    bool under_water() const;
    bool faded() const;

    friend bool operator==(const UnitRef& a, const UnitRef& b) { return a.same(b); }
    bool same(const UnitRef& o) const;

private:
    ObjectRef<Player> _player;
    ObjectRef<Creature> _creature;
};

}  // namespace qel
