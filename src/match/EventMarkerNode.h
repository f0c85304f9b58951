#pragma once
// The event marker ("DozazerudiMarker"): a bubble over the arena for each
// coming map-event strike, where it will come from and which way it goes,
// in its seat's colour, the soonest on top and bobbing. Drawing only; it
// runs every frame, also while the match is held ("hold_keeps_running").

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/GfxHandles.h"
#include "core/Spell.h"
#include "core/Vec2.h"
#include "world/CometPath.h"
#include "world/MapEventRules.h"

namespace qel {

class Game;
class MapEvents;

class EventMarkerNode : public CanvasItem {
public:
    static constexpr const char* NAME = "DozazerudiMarker";
    static constexpr double SKY_ANCHOR_Y = -46.0;
    static constexpr double BELOW_ANCHOR = 44.0;
    static constexpr float ICON_SIDE = 28.0f;

    EventMarkerNode(Game& game, const MapEvents& events);
    ~EventMarkerNode() override;

    // The strikes shown (refreshed when the turn, the seat or the match's end changes).
    const std::vector<StrikeForecast>& shown() const { return _strikes; }
    double clock = 0.0;
    // The predicted path of a comet strike (cached by its turn and integer x).
    const CometPrediction& comet_path(const StrikeForecast& s);

protected:
    void on_process(double delta) override;
    void on_draw(CanvasCommandList& canvas) override;

private:
    TextureHandle _layer(int degrees, int layer);
    TextureHandle _icon(const StrikeForecast& s);
    Game& _game;
    const MapEvents& _events;
    // [turn, seat, over, started, seats]: the strikes change only with these.
    std::tuple<int, int, bool, bool, int> _key{-1, -1, false, false, 0};
    bool _have_key = false;
    std::vector<StrikeForecast> _strikes;
    std::map<std::pair<int, int>, TextureHandle> _textures;
    std::map<std::pair<int, int64_t>, CometPrediction> _comet_paths;
    std::optional<std::vector<Vec2i>> _comet_shape;
    std::map<std::string, TextureHandle> _icons;
};

}  // namespace qel
