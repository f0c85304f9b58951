#pragma once
// Where a point of the game's arena shows in the window, for scripts that
// point at the arena: the game answers through its camera.

#include <optional>

#include "platform/gfx/Vector2.h"

namespace qel {

class ArenaView {
public:
    virtual ~ArenaView() = default;

    // The point in window units; none while no arena is on screen.
    virtual std::optional<Vector2> window_point(Vector2 arena) const = 0;
};

}  // namespace qel
