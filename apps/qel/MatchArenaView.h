#pragma once
// Where an arena point shows in the client's window: through the camera of
// the match on screen, the inverse of how the match reads the pointer.

#include <functional>

#include "platform/script/ArenaView.h"

namespace qel {

class MatchScreen;

class MatchArenaView final : public ArenaView {
public:
    // `screen`: the match on screen, null while none is.
    explicit MatchArenaView(std::function<MatchScreen*()> screen) : _screen(std::move(screen)) {}

    std::optional<Vector2> window_point(Vector2 arena) const override;

private:
    std::function<MatchScreen*()> _screen;
};

}  // namespace qel
