#pragma once
// The answer of a program that shows no arena: a script's moves in arena
// units and on the game's own spots fail with a clear message.

#include "platform/script/ArenaView.h"

namespace qel {

class NoArenaView final : public ArenaView {
public:
    std::optional<Vector2> window_point(Vector2 arena) const override;
    std::optional<Vector2> spot(std::string_view name, std::string& problem) const override;
};

}  // namespace qel
