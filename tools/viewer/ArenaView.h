#pragma once
// The viewer's scene: an arena picture as a pixel terrain (which draws its
// own tiles) under a camera.
// The mouse wheel zooms about the pointer, a right or middle drag and the
// arrow keys pan, and a left click digs a disc where it points.

#include <memory>
#include <string>

#include "platform/gfx/Camera2D.h"
#include "platform/gfx/Node2D.h"
#include "platform/image/Image.h"
#include "platform/input/InputEvent.h"

namespace qel {

class PixelTerrain;
class TextureRegistry;
class TerrainTiles;

class ArenaView : public Node2D {
public:
    static constexpr double DIG_RADIUS = 24.0;
    static constexpr float PAN_STEP = 64.0f;
    static constexpr float MIN_ZOOM = 0.125f;
    static constexpr float MAX_ZOOM = 8.0f;

    explicit ArenaView(TextureRegistry& textures);
    ~ArenaView() override;

    // From a PNG file, or a classic map type and seed (content folder optional).
    bool load_png(const std::string& path);
    bool load_map(int type, long long seed, const std::string& content_dir);
    bool load_image(Image picture);

    // Zooms so the whole arena fits a viewport of this size.
    void fit_to(Vector2 viewport);
    void handle(const InputEvent& input);
    // Digs at a point of the viewport (window units).
    void dig_at_screen(Vector2 screen);
    void dig_at_world(Vector2 world);

    Camera2D* camera() const { return _camera; }
    PixelTerrain* terrain() const { return _terrain; }
    int tile_uploads() const;

private:
    void _zoom_about(Vector2 screen, float factor);

    TextureRegistry& _textures;
    Camera2D* _camera = nullptr;
    PixelTerrain* _terrain = nullptr;
    TerrainTiles* _display = nullptr;
    bool _dragging = false;
};

}  // namespace qel
