#pragma once
// The rules of an offline practice match (a lesson or the sandbox), made by
// the practice library once the seats exist. The controller calls them at
// fixed points of its tick, so they play the same on every replay of the
// match's input log. A match without practice rules has none of these calls.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/InputSample.h"

namespace qel {

class Game;

class PracticeRules {
public:
    virtual ~PracticeRules() = default;
    // After the tick's turn phases.
    virtual void tick(Game& g) = 0;
    // The FIRE phase stays open while this holds (a scripted turn under way).
    virtual bool holds_fire() const { return false; }
    // Whether the hand-over gives a turn to this seat; `standing` is the
    // controller's own answer (the seat's wendrel is alive).
    virtual bool seat_plays(const Game& g, int seat, bool standing) const {
        (void)g;
        (void)seat;
        return standing;
    }
    // At the opening of a turn whose seat has fallen: true when the rules
    // played that turn themselves (the rest of the opening is skipped).
    virtual bool fallen_turn(Game& g, int seat) {
        (void)g;
        (void)seat;
        return false;
    }
    // A sample's command the controller does not know itself; true when taken.
    virtual bool command(Game& g, const SampleCommand& c) {
        (void)g;
        (void)c;
        return false;
    }
};

}  // namespace qel
