#pragma once
// The re-simulation bar of an input-log replay: pause, speed, steps of
// STEP_TICKS back and forth and a seek bar over the log. It steers the match
// only through the log replay's controls (paused, speed, fast-forward and
// `InputReplay::seek`), which never touch the simulation's rules.

#include <cstdint>

#include "platform/scene/Node.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;

class ResimBar : public Node {
public:
    static constexpr int64_t STEP_TICKS = 300;
    static constexpr int SPEEDS[] = {1, 2, 4, 8};

    ResimBar();
    void bind(Game& g);
    ObjectRef<Game> game;

    void toggle_pause();
    // The next speed of SPEEDS, round again after the last.
    void cycle_speed();
    // One step along SPEEDS, held at either end (the keys).
    void change_speed(int direction);
    void step(int direction);
    // A share of the log, 0 to 1.
    void seek_fraction(double f);
    // Where the seek bar stands (0 to 1).
    double position() const;
    // "tick / ticks  x speed", with "paused" when paused.
    std::string label() const;
};

}  // namespace qel
