/*
 * Draws a scrolling, animated sea as two child planes that call back into one shared drawing
 * routine. On each frame advance moves the wave frame and the scroll offset and asks both planes
 * to redraw; draw_plane then picks the current wave picture and draws its share of the layers.
 * Nothing is drawn until load_waves or set_waves has brought a usable picture. Heights and width
 * are read from the parent on demand, with defaults when it is not a Water.
 */
#include "presentation/SeaLayers.h"

#include <algorithm>
#include <cmath>

#include "core/Water.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/ImageIO.h"
#include "platform/io/UserPaths.h"
#include "platform/log/Log.h"
#include "presentation/LookShaders.h"

namespace qel {

namespace {

// Wave pictures are small strips; anything larger is not one.
constexpr int MAX_WAVE_SIDE = 1024;

}  // namespace

// Carries only a drawing order and a side; the sea holds the state, so both planes show the same
// frame and scroll.
class SeaLayers::Plane : public Node2D {
public:
    Plane(SeaLayers& sea, bool front) : Node2D(front ? "FrontWater" : "BackWater"), _sea(sea), _is_front(front) {
        set_z_index(front ? FRONT_Z : BACK_Z);
        set_z_as_relative(false);
    }

protected:
    void on_draw(CanvasCommandList& c) override { _sea.draw_plane(c, _is_front); }

private:
    SeaLayers& _sea;
    bool _is_front;
};

SeaLayers::SeaLayers(TextureRegistry& textures) : Node2D("SeaLayers"), _textures(textures) {
    const Color tints[LAYER_COUNT] = {{0.1f, 0.15f, 0.2f, 1},
                                      {0.15f, 0.25f, 0.35f, 1},
                                      {0.2f, 0.4f, 0.5f, 1},
                                      {0.25f, 0.5f, 0.6f, 1},
                                      {0.3f, 0.6f, 0.7f, 1}};
    const double speeds[LAYER_COUNT] = {0.4, 0.55, 0.7, 0.85, 1.0};
    for (int i = 0; i < LAYER_COUNT; ++i) {
        layers[i].y_offset = 12.0f * i;
        layers[i].tint = tints[i];
        layers[i].speed = speeds[i];
        layers[i].x_offset = 25.0 * i;
    }
    set_process(true);
    set_process_mode(ProcessMode::ALWAYS);
    // Both planes must exist before set_waves or advance runs, as these use the pointers
    // unchecked.
    _back = make_child<Plane>(*this, false);
    _front = make_child<Plane>(*this, true);
}

SeaLayers::~SeaLayers() {
    for (TextureHandle t : _owned) _textures.release(t);
    for (auto& [key, t] : _gradients) _textures.release(t);
}

bool SeaLayers::load_waves() {
    std::vector<TextureHandle> waves;
    ImageLimits limits;
    limits.max_width = MAX_WAVE_SIDE;
    limits.max_height = MAX_WAVE_SIDE;
    for (int i = 1; i <= wave_frame_count; ++i) {
        const std::string path = wave_texture_folder + "water_" + std::to_string(i) + ".png";
        const auto file = UserPaths::resolve(path);
        if (file.empty()) continue;
        Image img = ImageIO::load(file.string(), limits);
        // A picture of no width would make the tile loop endless.
        if (img.empty()) continue;
        const TextureHandle t = _textures.create(img);
        if (!t.valid()) continue;
        waves.push_back(t);
        // Handles made here are released in the destructor; those passed straight to set_waves are
        // not.
        _owned.push_back(t);
    }
    if (waves.empty()) Log::warn("Water: No wave textures found in ", wave_texture_folder);
    set_waves(std::move(waves));
    return !_waves.empty();
}

void SeaLayers::set_waves(std::vector<TextureHandle> waves) {
    _waves.clear();
    for (TextureHandle t : waves)
        if (_textures.width(t) > 0 && _textures.height(t) > 0) _waves.push_back(t);
    // The first picture sets the tile size, and later frames are stretched to it.
    _wave_size = _waves.empty() ? Vector2{}
                                : Vector2{static_cast<float>(_textures.width(_waves[0])),
                                          static_cast<float>(_textures.height(_waves[0]))};
    _back->queue_redraw();
    _front->queue_redraw();
}

void SeaLayers::clear_gradients() {
    for (auto& [key, t] : _gradients) _textures.release(t);
    _gradients.clear();
}

void SeaLayers::advance(double dt) {
    // The negated test also turns away NaN, which would otherwise stay in the frame and scroll for
    // good.
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    const double n = static_cast<double>(_waves.size());
    _frame += animation_fps * dt;
    // With 17 waves, 18.1 wraps to 1.1; fmod also copes with a long frame that skips several
    // loops.
    if (n > 0 && _frame >= n) _frame = std::fmod(_frame, n);
    _scroll += scroll_speed * dt;
    if (_scroll >= SCROLL_WRAP) _scroll = std::fmod(_scroll, SCROLL_WRAP);
    if (visible_world_width) {
        const float seen = visible_world_width();
        // The sea reaches past each side by more than a whole view, however far the camera zooms out.
        if (std::isfinite(seen) && seen >= 0) {
            // The reach only grows: a view 1920 wide raises 500 to 2176, and zooming in leaves it
            // there.
            const float reach = static_cast<float>(static_cast<int>(seen) + 256);
            if (reach > border_extend) border_extend = reach;
        }
    }
    _back->queue_redraw();
    _front->queue_redraw();
}

const Water* SeaLayers::_water() const { return dynamic_cast<const Water*>(parent()); }

double SeaLayers::surface_y() const {
    const Water* w = _water();
    return w ? w->water_y_position : 960.0 - 32.0;
}

double SeaLayers::floor_y() const {
    const Water* w = _water();
    return w ? w->floor_y_position : 960.0;
}

float SeaLayers::water_width() const {
    const Water* w = _water();
    return static_cast<float>(w ? w->water_width : 1920);
}

// Keyed by the 8-bit colours, so pairs that round to the same bytes share a texture.
TextureHandle SeaLayers::gradient(Color top, Color bottom) {
    uint8_t a[4], b[4];
    top.to_rgba8(a);
    bottom.to_rgba8(b);
    const std::array<uint8_t, 8> key{a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]};
    if (auto it = _gradients.find(key); it != _gradients.end()) return it->second;
    Image img(1, 256);
    for (int y = 0; y < 256; ++y) {
        // Blends in whole numbers, with 127 added to round to nearest: from 100 to 200, row 51
        // gives 30727 / 255 = 120. Rows 0 and 255 hit the end colours exactly.
        auto ch = [&](int i) { return static_cast<uint8_t>((a[i] * (255 - y) + b[i] * y + 127) / 255); };
        img.set_pixel(0, y, Color8{ch(0), ch(1), ch(2), ch(3)});
    }
    const TextureHandle t = _textures.create(img);
    _gradients.emplace(key, t);
    return t;
}

void SeaLayers::draw_plane(CanvasCommandList& c, bool front) {
    if (_waves.empty()) return;
    const int pick = static_cast<int>(_frame);
    // The frame can lie past the end after set_waves brings fewer pictures, until the next advance
    // wraps it; the first picture is used meanwhile.
    const TextureHandle wave = pick >= 0 && pick < static_cast<int>(_waves.size()) ? _waves[pick] : _waves[0];
    // The classic sea shades the whole front plane, waves included, by its rows around the floor.
    const bool classic = front && original_gradient;
    if (classic) {
        const float f = static_cast<float>(floor_y());
        // Read by _draw_layer to choose the body colour, so it must be set before the loop.
        _shaded = LookShaders::use(c, LookShaders::sea_shading(water_body_color.with_alpha(1.0f), f - 64, f + 64));
    }
    for (int i = front ? 3 : 0; i < (front ? 5 : 3); ++i)
        if (layers[i].enabled) _draw_layer(c, i, wave);
    if (classic) c.clear_material();
}

void SeaLayers::_draw_layer(CanvasCommandList& c, int index, TextureHandle wave) {
    const WaveLayer& L = layers[index];
    const float tw = _wave_size.x * L.scale.x, th = _wave_size.y * L.scale.y;
    const float ww = water_width();
    const float wy = static_cast<float>(surface_y());
    const float total = ww + 2 * border_extend, left = -border_extend;
    const float bottom = wy + water_height + 200;
    // The body starts halfway down the wave picture and the waves are drawn after it, so they
    // overlap its straight top edge. With surface 928, offset 48 and height 32 it starts at 992.
    const float y0 = wy + L.y_offset + th / 2;
    const bool last = index == LAYER_COUNT - 1;
    if (y0 < bottom && (last || gradient_enabled)) {
        // The shading colours a white body; without it the body shows the top colour flat.
        if (last && original_gradient)
            c.draw_rect(Rect2{left, y0, total, bottom - y0},
                        _shaded ? Color::white() : water_body_color.with_alpha(1.0f));
        else c.draw_texture_rect(gradient(water_body_color, deep_color), Rect2{left, y0, total, bottom - y0});
    }
    // A zero scale would leave x standing still and a negative one would move it away from the
    // end, so the loop would never finish.
    if (!(tw > 0) || !(th > 0)) return;
    const float s = static_cast<float>(std::fmod(_scroll * L.speed + L.x_offset, static_cast<double>(tw)));
    TextureDrawOptions o;
    o.modulate = L.tint;
    o.filter = TextureFilter::NEAREST;
    // Starting two tiles early covers the left edge at any shift: with a reach of 500, width 64
    // and shift 16 the first tile is at -644. A growing shift moves the waves left.
    for (float x = -border_extend - 2 * tw - s; x < ww + border_extend + tw; x += tw)
        c.draw_texture_rect(wave, Rect2{x, wy + L.y_offset, tw, th}, o);
}

}  // namespace qel
