#pragma once
// Behaviours are not scene objects, so the groups the match calls them
// through are joined by a small child of their shot that forwards the call:
// the membership ends with the shot.

#include <functional>
#include <string>
#include <utility>

#include "match/MatchSeams.h"
#include "platform/scene/Node.h"

namespace qel {

// A member of "hold_emitters": looks that advance through an idle freeze.
class HoldHook : public Node, public HoldEmitter {
public:
    explicit HoldHook(std::function<void(double)> fn) : Node("HoldHook"), _fn(std::move(fn)) {
        add_to_group("hold_emitters");
    }
    void hold_tick(double delta) override {
        if (_fn) _fn(delta);
    }

private:
    std::function<void(double)> _fn;
};

// A member of "turn_start_listeners".
class TurnStartHook : public Node, public TurnStartListener {
public:
    explicit TurnStartHook(std::function<void(int)> fn) : Node("TurnStartHook"), _fn(std::move(fn)) {
        add_to_group("turn_start_listeners");
    }
    void on_turn_start(int seat) override {
        if (_fn) _fn(seat);
    }

private:
    std::function<void(int)> _fn;
};

}  // namespace qel
