#pragma once
// Where an arena point shows in the client's window: through the camera of
// the match on screen, the inverse of how the match reads the pointer. And
// the spots of the match's HUD a script may point at: "spell N", the N-th
// slot of the spell bar from the left (from 1), while the bar takes picks;
// "touch B", the touch controls' button B ("cast", "retarget", "menu", ...)
// while it is shown.

#include <functional>

#include "platform/script/ArenaView.h"

namespace qel {

class MatchScreen;

class MatchArenaView final : public ArenaView {
public:
    // `screen`: the match on screen, null while none is.
    explicit MatchArenaView(std::function<MatchScreen*()> screen) : _screen(std::move(screen)) {}

    std::optional<Vector2> window_point(Vector2 arena) const override;
    std::optional<Vector2> spot(std::string_view name, std::string& problem) const override;

private:
    std::function<MatchScreen*()> _screen;
};

}  // namespace qel
