#pragma once
// Where a point of the game's arena shows in the window, for scripts that
// point at the arena: the game answers through its camera. The same for the
// spots the game's interface draws itself (no widget stands for them).

#include <optional>
#include <string>
#include <string_view>

#include "platform/gfx/Vector2.h"

namespace qel {

class ArenaView {
public:
    virtual ~ArenaView() = default;

    // The point in window units; none while no arena is on screen.
    virtual std::optional<Vector2> window_point(Vector2 arena) const = 0;
    // The centre of a named spot in window units while a person could use
    // it; none, and `problem` saying why, otherwise.
    virtual std::optional<Vector2> spot(std::string_view name, std::string& problem) const = 0;
};

}  // namespace qel
