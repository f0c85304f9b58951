/*
 * Both lookups answer none for whatever they are given, and only the named spot also fills in a
 * reason.
 */
#include "platform/script/NoArenaView.h"

namespace qel {

std::optional<Vector2> NoArenaView::window_point(Vector2 arena) const {
    (void)arena;
    return std::nullopt;
}

std::optional<Vector2> NoArenaView::spot(std::string_view name, std::string& problem) const {
    (void)name;
    problem = "no game interface is on screen";
    return std::nullopt;
}

}  // namespace qel
