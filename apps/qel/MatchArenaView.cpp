#include "MatchArenaView.h"

#include "MatchScreen.h"
#include "match/Game.h"
#include "presentation/GameCamera.h"

namespace qel {

std::optional<Vector2> MatchArenaView::window_point(Vector2 arena) const {
    MatchScreen* screen = _screen ? _screen() : nullptr;
    if (!screen || !screen->camera() || !screen->game() || !screen->game()->pixel_terrain()) return std::nullopt;
    return screen->camera()->world_to_screen(arena);
}

}  // namespace qel
