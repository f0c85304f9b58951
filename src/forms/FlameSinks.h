#pragma once
// Where the flame form's looks and sounds go that no subsystem here draws or
// plays: the effects' fire puffs and the match music. Unset, nothing shows
// or plays; no rule ever reads them.

#include <string>

#include "combat/Point2.h"

namespace qel {

class Combat;
class Game;

struct FlameSinks {
    // One fire puff at a point, drifting with the velocity (pixels per step).
    static inline void (*fire_puff)(Combat& game, Point2 at, Point2 velocity) = nullptr;
    // The match music: loads and loops the file unless it already plays;
    // a file that fails to load leaves the music playing as it was.
    static inline void (*play_theme)(Game& game, const std::string& path) = nullptr;
};

}  // namespace qel
