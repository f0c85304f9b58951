/*
 * Tells a script where things show in the window: an arena point through the match's camera, or a
 * named spot of the HUD. Both methods ask _screen afresh on each call, because the match can come
 * and go between steps, and return nothing when a part they need is absent. spot chooses by the
 * name's prefix and explains a refusal in `problem`; window_point gives no reason.
 */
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

constexpr std::string_view TOUCH = "touch ";

// A shown button of the touch controls, by its id ("cast", "retarget", ...).
std::optional<Vector2> touch_button(const MatchScreen* screen, std::string_view id, std::string& problem) {
    const TouchControls* touch = screen ? screen->touch() : nullptr;
    if (!touch) {
        problem = "no touch controls are on screen";
        return std::nullopt;
    }
    const TouchControls::Button* b = touch->button(std::string(id));
    if (!b) {
        problem = "the touch controls have no button \"" + std::string(id) + "\"";
        return std::nullopt;
    }
    if (!touch->shown(b->id)) {
        problem = "the touch button \"" + std::string(id) + "\" is not shown now";
        return std::nullopt;
    }
    // Handed out as stored, without the scaling a spell slot gets.
    return b->centre;
}

}  // namespace

std::optional<Vector2> MatchArenaView::spot(std::string_view name, std::string& problem) const {
    MatchScreen* screen = _screen ? _screen() : nullptr;
    if (name.substr(0, TOUCH.size()) == TOUCH) return touch_button(screen, name.substr(TOUCH.size()), problem);
    constexpr std::string_view SPELL = "spell ";
    int n = 0;
    const bool spell = name.substr(0, SPELL.size()) == SPELL;
    const std::string_view digits = spell ? name.substr(SPELL.size()) : std::string_view();
    // The number must fill the rest of the name: "spell 3" gives 3, while "spell 3a" leaves `end`
    // short and "spell " alone sets an error code.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (!spell || ec != std::errc() || end != digits.data() + digits.size() || n < 1) {
        problem = "the HUD has no spot \"" + std::string(name) +
                  "\" (spots: \"spell N\", N from 1; \"touch B\", B a touch button)";
        return std::nullopt;
    }
    const ClassicHud* hud = screen ? screen->hud() : nullptr;
    if (!hud || !hud->game) {
        problem = "no match HUD is on screen";
        return std::nullopt;
    }
    const size_t slots = hud->_row().size();
    // n is at least 1 by now, so the cast cannot turn a negative number into a huge one.
    if (static_cast<size_t>(n) > slots) {
        problem = "the spell bar has " + std::to_string(slots) + " slots";
        return std::nullopt;
    }
    // A slot takes a pick only once the bar is open and has slid in.
    if (!hud->bar_open_for_picks() || hud->bar_q() >= ClassicHud::BAR_PICKS_BELOW) {
        problem = "the spell bar takes no picks now";
        return std::nullopt;
    }
    // Names count from 1 and slots from 0, so "spell 1" is slot 0. The centre is then multiplied
    // by the bar's scale: (40, 10) at scale 2 becomes (80, 20).
    const Vector2 at = hud->slot_centre(n - 1);
    const float bs = static_cast<float>(hud->_bs());
    return Vector2{at.x * bs, at.y * bs};
}

}  // namespace qel
