#pragma once
// Behaviour objects are not scene nodes, so the match's group protocols
// reach them through small relay nodes under their projectile: a relay joins
// the group and passes the call on. It dies with the projectile, which ends
// the membership.

#include <functional>
#include <utility>

#include "match/MatchSeams.h"
#include "platform/scene/Node.h"

namespace qel {

class TurnStartRelay : public Node, public TurnStartListener {
public:
    explicit TurnStartRelay(std::function<void(int)> fn) : Node("TurnStartRelay"), _fn(std::move(fn)) {
        add_to_group("turn_start_listeners");
    }
    void on_turn_start(int seat) override { _fn(seat); }

private:
    std::function<void(int)> _fn;
};

class HoldRelay : public Node, public HoldEmitter {
public:
    explicit HoldRelay(std::function<void(double)> fn) : Node("HoldRelay"), _fn(std::move(fn)) {
        add_to_group("hold_emitters");
    }
    void hold_tick(double delta) override { _fn(delta); }

private:
    std::function<void(double)> _fn;
};

}  // namespace qel
