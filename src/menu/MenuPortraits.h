#pragma once
// The wendrels the menus show beside a player: a head portrait framed in
// the player's league colour, and a standing figure. Outfits come from the
// lobby or peers, so both pass the outfit's wire cleaning first.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

namespace qel {

class OriginalFigure;
class WendrelPortrait;

class MenuPortraits {
public:
    static constexpr float ROW_SIDE = 48.0f;
    static constexpr double STANDING_ZOOM = 1.0;

    // A portrait of this outfit record, framed by the league of this rating
    // and game count.
    static std::unique_ptr<WendrelPortrait> portrait(const nlohmann::json& outfit, int64_t rating, int64_t games,
                                                     float side = ROW_SIDE);
    // The same for a presence or profile entry ("outfit", "rating", "games").
    static std::unique_ptr<WendrelPortrait> portrait_of(const nlohmann::json& entry, float side = ROW_SIDE);
    // A standing figure of this outfit record (the classic default without parts).
    static std::unique_ptr<OriginalFigure> standing(const nlohmann::json& outfit, double zoom = STANDING_ZOOM);
    // The current saved wendrel's outfit record (empty without one).
    static nlohmann::json own_outfit();
};

}  // namespace qel
