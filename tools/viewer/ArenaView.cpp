/*
 * Shows an arena picture as diggable terrain under a camera and turns input into zooming, panning
 * and digging. The PNG and map loaders both end in load_image, which fills the terrain and centres
 * the camera. The camera position is the world point at the middle of the view, so panning and
 * zooming only change that position and the zoom.
 */
#include "ArenaView.h"

#include <algorithm>

#include "core/PixelTerrain.h"
#include "core/TerrainTiles.h"
#include "platform/input/Key.h"
#include "platform/input/MouseButton.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "world/MapGenerator.h"
#include "world/MapRegistry.h"

namespace qel {

ArenaView::ArenaView(TextureRegistry& textures) : Node2D("ArenaView"), _textures(textures) {
    _camera = make_child<Camera2D>();
    _terrain = make_child<PixelTerrain>();
    auto display = std::make_unique<TerrainTiles>(textures);
    // The raw pointer is taken before the move, which leaves the unique_ptr empty; the terrain
    // then holds the display.
    _display = display.get();
    _terrain->set_display(std::move(display));
}

ArenaView::~ArenaView() = default;

int ArenaView::tile_uploads() const { return static_cast<int>(_display->total_uploads()); }

bool ArenaView::load_image(Image picture) {
    // An empty picture is refused before the terrain is touched, so an arena loaded earlier stays.
    if (picture.empty()) return false;
    _terrain->init_from_image(std::make_shared<Image>(std::move(picture)));
    _camera->set_position({_terrain->width / 2.0f, _terrain->height / 2.0f});
    _camera->make_current();
    return true;
}

bool ArenaView::load_png(const std::string& path) {
    Image picture = ImageIO::load(path);
    if (picture.empty()) {
        Log::warn("VIEWER ", "no arena picture in ", path);
        return false;
    }
    return load_image(std::move(picture));
}

bool ArenaView::load_map(int type, long long seed, const std::string& content_dir) {
    if (type < 0 || type > 10) {
        Log::warn("VIEWER ", "map type must be 0..10");
        return false;
    }
    MapRegistry& registry = MapRegistry::instance();
    registry.content_root = content_dir;
    const int entry_type = type == 6 ? 2 : type;  // Sky Castles Platforms shares the Sky Castles entry
    nlohmann::json record;
    // There is no early exit, so the last entry with a matching type wins. With no match the
    // record stays null, and the assignments below turn it into an object holding just seed and
    // type.
    for (const auto& e : registry.maps())
        if (e.classic_type == entry_type) {
            registry.current_map_name = e.name;
            record = e.data;
        }
    record["seed"] = seed;
    // Keeps the requested type: 6 is looked up under 2 but still recorded as 6.
    record["classic_type"] = type;
    MapGenerator gen;
    gen.content_root = content_dir;
    if (!registry.apply_to_generator(gen, record) || gen.terrain_image.empty()) {
        Log::warn("VIEWER ", "no arena was built for type ", type, " seed ", seed);
        return false;
    }
    return load_image(gen.terrain_image);
}

void ArenaView::fit_to(Vector2 viewport) {
    if (_terrain->width <= 0 || _terrain->height <= 0) return;
    // The tighter axis decides: a 2000x1000 arena in a 1280x720 viewport gives min(0.64, 0.72) =
    // 0.64.
    const float z = std::clamp(std::min(viewport.x / _terrain->width, viewport.y / _terrain->height), MIN_ZOOM, MAX_ZOOM);
    _camera->set_viewport_size(viewport);
    _camera->set_zoom({z, z});
    _camera->set_position({_terrain->width / 2.0f, _terrain->height / 2.0f});
}

void ArenaView::dig_at_world(Vector2 world) {
    _terrain->destroy_circle(Vec2{world.x, world.y}, DIG_RADIUS);
}

void ArenaView::dig_at_screen(Vector2 screen) { dig_at_world(_camera->screen_to_world(screen)); }

// Keeps the world point under the pointer in place by moving the camera by the drift the new zoom
// causes. With the pointer 100 pixels right of centre, going from zoom 1 to 1.25 shrinks its
// offset from 100 to 80, so the camera moves 20 right.
void ArenaView::_zoom_about(Vector2 screen, float factor) {
    const Vector2 before = _camera->screen_to_world(screen);
    const float z = std::clamp(_camera->zoom().x * factor, MIN_ZOOM, MAX_ZOOM);
    _camera->set_zoom({z, z});
    const Vector2 after = _camera->screen_to_world(screen);
    _camera->set_position(_camera->position() + (before - after));
}

void ArenaView::handle(const InputEvent& input) {
    if (const MouseButtonInput* b = input.as_mouse_button()) {
        if (b->button == MouseButton::LEFT && b->pressed) dig_at_screen(b->position);
        if (b->button == MouseButton::RIGHT || b->button == MouseButton::MIDDLE) _dragging = b->pressed;
        // The two factors are reciprocal, so a notch up and a notch down cancel unless a zoom
        // limit was hit.
        if (b->pressed && (b->button == MouseButton::WHEEL_UP || b->button == MouseButton::WHEEL_DOWN))
            _zoom_about(b->position, b->button == MouseButton::WHEEL_UP ? 1.25f : 0.8f);
    } else if (const MouseMotionInput* m = input.as_mouse_motion()) {
        // Dividing by the zoom turns pixels into world units, and subtracting makes the picture
        // follow the pointer.
        if (_dragging) _camera->set_position(_camera->position() - m->relative / _camera->zoom().x);
    } else if (const KeyInput* k = input.as_key()) {
        if (!k->pressed) return;
        // At zoom 0.5 a step is 128 world units, still 64 pixels on screen.
        const float step = PAN_STEP / _camera->zoom().x;
        Vector2 move;
        switch (k->physical) {
            case Key::LEFT: move = {-step, 0}; break;
            case Key::RIGHT: move = {step, 0}; break;
            case Key::UP: move = {0, -step}; break;
            case Key::DOWN: move = {0, step}; break;
            default: break;
        }
        _camera->set_position(_camera->position() + move);
    }
}

}  // namespace qel
