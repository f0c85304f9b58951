#include "MatchArenaView.h"

#include "MatchScreen.h"
#include "match/Game.h"
#include "presentation/ClassicHud.h"
#include "presentation/GameCamera.h"
#include "presentation/TouchControls.h"

#include <charconv>

namespace qel {

std::optional<Vector2> MatchArenaView::window_point(Vector2 arena) const {
    MatchScreen* screen = _screen ? _screen() : nullptr;
    if (!screen || !screen->camera() || !screen->game() || !screen->game()->pixel_terrain()) return std::nullopt;
    return screen->camera()->world_to_screen(arena);
}

namespace {

constexpr std::string_view SPELL = "spell ";
constexpr std::string_view TOUCH = "touch ";

bool starts(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<Vector2> MatchArenaView::spot(std::string_view name, std::string& problem) const {
    if (starts(name, TOUCH)) return _touch_spot(std::string(name.substr(TOUCH.size())), problem);
    int n = 0;
    const bool spell = starts(name, SPELL);
    const std::string_view digits = spell ? name.substr(SPELL.size()) : std::string_view();
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (!spell || ec != std::errc() || end != digits.data() + digits.size() || n < 1) {
        problem = "the HUD has no spot \"" + std::string(name) +
                  "\" (spots: \"spell N\", N from 1; \"touch ID\", a touch button)";
        return std::nullopt;
    }
    MatchScreen* screen = _screen ? _screen() : nullptr;
    const ClassicHud* hud = screen ? screen->hud() : nullptr;
    if (!hud || !hud->game) {
        problem = "no match HUD is on screen";
        return std::nullopt;
    }
    const size_t slots = hud->_row().size();
    if (static_cast<size_t>(n) > slots) {
        problem = "the spell bar has " + std::to_string(slots) + " slots";
        return std::nullopt;
    }
    // A slot takes a pick only once the bar is open and has slid in.
    if (!hud->bar_open_for_picks() || hud->bar_q() >= ClassicHud::BAR_PICKS_BELOW) {
        problem = "the spell bar takes no picks now";
        return std::nullopt;
    }
    const Vector2 at = hud->slot_centre(n - 1);
    const float bs = static_cast<float>(hud->_bs());
    return Vector2{at.x * bs, at.y * bs};
}

std::optional<Vector2> MatchArenaView::_touch_spot(const std::string& id, std::string& problem) const {
    MatchScreen* screen = _screen ? _screen() : nullptr;
    const TouchControls* touch = screen ? screen->touch() : nullptr;
    if (!touch) {
        problem = "the match has no touch controls";
        return std::nullopt;
    }
    const TouchControls::Button* b = touch->button(id);
    if (!b) {
        problem = "the touch controls have no button \"" + id + "\"";
        return std::nullopt;
    }
    if (!touch->shown(id)) {
        problem = "the touch button \"" + id + "\" is not shown now";
        return std::nullopt;
    }
    // The controls span the window from its corner, in its pixels.
    return b->centre;
}

}  // namespace qel
