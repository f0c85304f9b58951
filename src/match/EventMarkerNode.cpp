/*
 * Draws one bubble per forecast strike over the arena. Each frame the process step advances the
 * clock and asks for a redraw, but it fetches the strike list anew only when its key of turn, seat
 * and match state changes. The draw step then works out an anchor, a direction, a colour and a bob
 * for each strike, and stacks the bubble's layers and the spell's icon there. Comet paths, layer
 * textures and icons are made on first use and kept until the node goes; the match and its events
 * are held by reference, so both must outlive it.
 */
#include "match/EventMarkerNode.h"

#include <cmath>

#include "combat/Silhouette.h"
#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "match/MapEvents.h"
#include "platform/gfx/TextureRegistry.h"
#include "world/ContentTexture.h"
#include "world/EventBubble.h"

namespace qel {

namespace {

// Strikes after the soonest.
constexpr float LATER_ALPHA = 0.85f;

// Horizontal speed of a comet strike, px per 50 Hz step.
double comet_h(const StrikeForecast& s) {
    // A strike without a record counts as having no sideways speed; a record speed of 100 gives 2
    // px per step.
    const SpellPtr r = MapEvents::strike_record(s.kind, s.spell);
    return r ? r->sky_volley_h_speed / 50.0 : 0.0;
}

}  // namespace

EventMarkerNode::EventMarkerNode(Game& game, const MapEvents& events) : CanvasItem(NAME), _game(game), _events(events) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("hold_keeps_running");
}

EventMarkerNode::~EventMarkerNode() {
    for (const auto& [k, tex] : _textures) TextureRegistry::shared().release(tex);
    for (const auto& [k, tex] : _icons)
        if (tex.valid()) TextureRegistry::shared().release(tex);
}

const CometPrediction& EventMarkerNode::comet_path(const StrikeForecast& s) {
    // The x is cut to an integer, so strikes of one turn at 100.2 and 100.9 share the path
    // predicted first.
    const auto key = std::make_pair(s.turn, static_cast<int64_t>(s.x));
    if (auto it = _comet_paths.find(key); it != _comet_paths.end()) return it->second;
    const SpellPtr comet = MapEvents::strike_record(s.kind, s.spell);
    // A comet record without a volley spell of its own lends its own shape.
    const SpellPtr volley = comet && comet->sky_volley_spell ? comet->sky_volley_spell : comet;
    if (!_comet_shape) {
        // The shape is taken once, from the first comet's volley record.
        _comet_shape.emplace();
        // The rules' silhouette comes first, the spell's own outline second. With no record the
        // shape stays an empty list, which the prediction can still dereference.
        if (const auto silhouette = _game.rules().comet_silhouette; volley && silhouette) {
            *_comet_shape = silhouette(*volley);
        } else if (volley) {
            for (const Point2& p : Silhouette::of_spell(volley.get()))
                _comet_shape->push_back(
                    Vec2i{static_cast<int32_t>(std::trunc(p.x)), static_cast<int32_t>(std::trunc(p.y))});
        }
    }
    const double h = comet ? comet->sky_volley_h_speed / 50.0 : 0.0;
    const CometPrediction p =
        CometPath::predict(_game.pixel_terrain(), *_comet_shape, s.x, _events._floor_y(_game) / 2.0, h);
    // Map entries stay put when others are added, so the returned reference outlives later
    // predictions.
    return _comet_paths.emplace(key, p).first->second;
}

TextureHandle EventMarkerNode::_icon(const StrikeForecast& s) {
    const auto found = _icons.find(s.kind + "/" + s.spell);
    if (found != _icons.end()) return found->second;
    TextureHandle tex;
    const SpellPtr r = MapEvents::strike_record(s.kind, s.spell);
    if (r && !r->icon.empty()) tex = ContentTexture::load(r->icon.path, "MARKER");
    // An empty handle is stored too, so a strike without an icon is not looked up again every
    // frame.
    _icons.emplace(s.kind + "/" + s.spell, tex);
    return tex;
}

TextureHandle EventMarkerNode::_layer(int degrees, int layer) {
    const auto key = std::make_pair(degrees, layer);
    auto it = _textures.find(key);
    if (it == _textures.end()) {
        const auto picture = EventBubble::picture(degrees, layer);
        it = _textures.emplace(key, picture ? TextureRegistry::shared().create(*picture) : TextureHandle{}).first;
    }
    return it->second;
}

void EventMarkerNode::on_process(double delta) {
    clock += delta;
    const std::tuple<int, int, bool, bool, int> key{_game.turns().number(), _game.current_player_index(),
                                                    _game.state().game_over, _game.game_started(), _game.seat_count()};
    // The flag forces a fetch on the first frame, even if the key happens to equal its initial
    // value.
    if (!_have_key || key != _key) {
        _have_key = true;
        _key = key;
        _strikes = _game.state().game_over ? std::vector<StrikeForecast>{} : _events.next_strikes(_game);
    }
    queue_redraw();
}

void EventMarkerNode::on_draw(CanvasCommandList& canvas) {
    const PixelTerrain* terrain = _game.pixel_terrain();
    if (!terrain || _strikes.empty()) return;
    // Without water the surface counts as 32 px above the terrain's bottom: a height of 544 gives
    // 512, and a strike from below is anchored at 556.
    const double surface = _game.water() ? WaterRules::surface_y(*_game.water()) : terrain->height - 32.0;
    // The last strike first, so the soonest lies on top.
    for (size_t n = _strikes.size(); n-- > 0;) {
        const StrikeForecast& s = _strikes[n];
        double ax = std::round(s.x);
        double ay = s.from_sky ? std::round(SKY_ANCHOR_Y) : std::round(surface + BELOW_ANCHOR);
        std::optional<EventPoint> aim;
        if (s.kind == "comet") {
            // A comet's anchor is where its predicted path enters, not the strike's own x.
            const CometPrediction& path = comet_path(s);
            ax = std::round(path.entry.x);
            ay = std::round(path.entry.y);
            aim = path.impact;
        }
        double dx = 0.0, dy = s.from_sky ? 1.0 : -1.0;
        if (s.kind == "smoke") {
            dx = s.dir;
            dy = 1.0;
        } else if (s.kind == "comet") {
            dx = CometPath::side_of(s.x) * comet_h(s);
            // About 16.5, so a sideways speed of 2 leans the marker some 7 degrees from straight
            // down. This direction stands when no impact is predicted.
            dy = std::sqrt(2.0 * 0.25 * 544.0);
            // Toward the predicted impact, when it lies clear of the anchor.
            if (aim && std::hypot(aim->x - ax, aim->y - ay) > 1.0) {
                dx = aim->x - ax;
                dy = aim->y - ay;
            }
        }
        const double len = std::sqrt(dx * dx + dy * dy);
        // A zero direction is left as it is, since dividing by its length would give NaN.
        if (len > 0.0) {
            dx /= len;
            dy /= len;
        }
        Color colour{1.0f, 0.35f, 0.2f};
        if (const Player* p = _game.player(s.player)) colour = p->player_color;
        const bool soonest = n == 0;
        // The cast drops the fraction, so the bob moves by whole pixels: a sine of 0.6 gives 1.2,
        // then 1. Strikes from below bob the opposite way.
        const double bob = soonest ? static_cast<int>(std::sin(5.0 * clock) * 2.0) * (s.from_sky ? 1.0 : -1.0) : 0.0;
        const float alpha = soonest ? 1.0f : LATER_ALPHA;
        const int degrees = EventBubble::degrees_of(dx, dy);
        // The picture's centre pixel covers the anchor pixel: its corners on
        // whole pixels, as the camera's are, keep every one-pixel edge and the
        // tail's tip (a picture half a pixel off loses a row and a column).
        const float half = static_cast<float>(EventBubble::HALF);
        const Rect2 at{Vector2{static_cast<float>(ax) - half, static_cast<float>(ay + bob) - half},
                       Vector2{static_cast<float>(EventBubble::SIZE), static_cast<float>(EventBubble::SIZE)}};
        // Indexed by layer number, so the order here must follow the layers; only the middle one
        // takes the seat's colour.
        const Color tints[] = {Color{1.0f, 1.0f, 1.0f, alpha}, Color{colour.r, colour.g, colour.b, alpha},
                               Color{1.0f, 1.0f, 1.0f, alpha}};
        for (int layer = EventBubble::LAYER_BASE; layer <= EventBubble::LAYER_SHINE; ++layer) {
            const TextureHandle tex = _layer(degrees, layer);
            if (!tex.valid()) continue;
            TextureDrawOptions o;
            o.filter = TextureFilter::NEAREST;
            o.modulate = tints[layer];
            canvas.draw_texture_rect(tex, at, o);
        }
        // Drawn after the layers so it lies on top, centred on the same bobbing anchor: at x 100
        // it spans 86 to 114.
        if (const TextureHandle icon = _icon(s); icon.valid()) {
            const Rect2 box{
                Vector2{static_cast<float>(ax) - ICON_SIDE / 2.0f, static_cast<float>(ay + bob) - ICON_SIDE / 2.0f},
                Vector2{ICON_SIDE, ICON_SIDE}};
            TextureDrawOptions o;
            o.modulate = Color{1.0f, 1.0f, 1.0f, alpha};
            canvas.draw_texture_rect(icon, box, o);
        }
    }
}

}  // namespace qel
