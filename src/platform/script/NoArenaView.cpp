#include "platform/script/NoArenaView.h"

namespace qel {

std::optional<Vector2> NoArenaView::window_point(Vector2 arena) const {
    (void)arena;
    return std::nullopt;
}

}  // namespace qel
