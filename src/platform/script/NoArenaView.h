#pragma once
// The answer of a program that shows no arena: a script's moves in arena
// units fail with a clear message.

#include "platform/script/ArenaView.h"

namespace qel {

class NoArenaView final : public ArenaView {
public:
    std::optional<Vector2> window_point(Vector2 arena) const override;
};

}  // namespace qel
