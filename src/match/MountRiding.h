#pragma once
// Mounts and riders, once a controller tick: which unit each mount wants, who
// is seated or set down, and the ignore lists that keep a mount and its
// wanted rider from pushing each other apart. The lists set here hold for
// every 50 Hz mover step until the next tick.

#include <vector>

#include "platform/scene/Node.h"

namespace qel {

class Game;
class RidingUnit;

class MountRiding {
public:
    explicit MountRiding(Game& game) : _game(game) {}

    // Riding, once a tick after the pick drop: seats, unseats and keeps the
    // bodies of every mount and its wanted rider from pushing each other.
    void tick();

    // A rider whose mover was given an ignore list on the previous tick.
    struct Ignorer {
        ObjectRef<Node> unit;
        RidingUnit* face = nullptr;
    };
    const std::vector<Ignorer>& ignorers() const { return _ignorers; }

private:
    // The unit (wendrel or minion) behind a riding face; null when none.
    Node* _node_of(const RidingUnit* face) const;

    Game& _game;
    std::vector<Ignorer> _ignorers;
};

}  // namespace qel
