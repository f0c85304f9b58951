#include "match/EventMarkerNode.h"

#include <cmath>

#include "core/PixelTerrain.h"
#include "core/SpellLoader.h"
#include "core/WaterRules.h"
#include "match/Game.h"
#include "platform/gfx/TextureRegistry.h"
#include "world/EventBubble.h"
#include "world/MapEvents.h"

namespace qel {

namespace {

// Strikes after the soonest.
constexpr float LATER_ALPHA = 0.85f;

// Horizontal speed of a comet strike, px per 50 Hz step.
double comet_h(const std::string& record) {
    static const double h = [&record]() {
        const SpellPtr s = SpellLoader::fetch("Spells/Book of Frost/Spells/" + record);
        return s ? s->sky_volley_h_speed / 50.0 : 0.0;
    }();
    return h;
}

}  // namespace

EventMarkerNode::EventMarkerNode(Game& game, const MapEvents& events) : CanvasItem(NAME), _game(game), _events(events) {
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    add_to_group("hold_keeps_running");
}

EventMarkerNode::~EventMarkerNode() {
    for (const auto& [k, tex] : _textures) TextureRegistry::shared().release(tex);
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
    const std::tuple<int, int, bool, bool, int> key{_game.turn_number, _game.current_player_index(), _game.game_over,
                                                    _game.game_started, _game.seat_count()};
    if (!_have_key || key != _key) {
        _have_key = true;
        _key = key;
        _strikes = _game.game_over ? std::vector<StrikeForecast>{} : _events.next_strikes(_game);
    }
    queue_redraw();
}

void EventMarkerNode::on_draw(CanvasCommandList& canvas) {
    const PixelTerrain* terrain = _game.pixel_terrain();
    if (!terrain || _strikes.empty()) return;
    const double surface = _game.water() ? WaterRules::surface_y(*_game.water()) : terrain->height - 32.0;
    // The last strike first, so the soonest lies on top.
    for (size_t n = _strikes.size(); n-- > 0;) {
        const StrikeForecast& s = _strikes[n];
        const double ax = std::round(s.x);
        const double ay = s.from_sky ? std::round(SKY_ANCHOR_Y) : std::round(surface + BELOW_ANCHOR);
        double dx = 0.0, dy = s.from_sky ? 1.0 : -1.0;
        if (s.kind == "smoke") {
            dx = s.dir;
            dy = 1.0;
        } else if (s.kind == "comet") {
            const double side = static_cast<int64_t>(s.x) % 2 == 0 ? -1.0 : 1.0;
            dx = side * comet_h(s.spell);
            dy = std::sqrt(2.0 * 0.25 * 544.0);
        }
        const double len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.0) {
            dx /= len;
            dy /= len;
        }
        Color colour{1.0f, 0.35f, 0.2f};
        if (const Player* p = _game.player(s.player)) colour = p->player_color;
        const bool soonest = n == 0;
        const double bob = soonest ? static_cast<int>(std::sin(5.0 * clock) * 2.0) * (s.from_sky ? 1.0 : -1.0) : 0.0;
        const float alpha = soonest ? 1.0f : LATER_ALPHA;
        const int degrees = EventBubble::degrees_of(dx, dy);
        const float half = static_cast<float>(EventBubble::SIZE) / 2.0f;
        const Rect2 at{Vector2{static_cast<float>(ax) - half, static_cast<float>(ay + bob) - half},
                       Vector2{static_cast<float>(EventBubble::SIZE), static_cast<float>(EventBubble::SIZE)}};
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
    }
}

}  // namespace qel
