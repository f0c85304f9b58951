#pragma once
// The small picture of the whole arena in a corner of the match screen: the
// sky, a thumbnail of the terrain recoloured like the arena's palette, a
// disc for every unit in its seat's colour, planted trees as their
// pictures, and the camera's view as a rectangle. Pressing or dragging on it
// moves the camera there (manual mode) and the press never reaches the
// arena. It reads the match every frame and changes only the camera.

#include <functional>
#include <optional>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"
#include "platform/ui/Control.h"
#include "presentation/MinimapPicture.h"

namespace qel {

class Game;
class GameCamera;
class Node;
class WorldClick;

class Minimap : public Control {
public:
    static constexpr double REFRESH_INTERVAL = 0.5;
    static constexpr Color CAMERA_RECT_COLOR{1, 1, 1, 0.5f};
    static constexpr Color BORDER_COLOR{1, 1, 1, 0.25f};
    static constexpr float MIN_DISPLAY = 8.0f;
    // A display size is never beyond the terrain / 16 x this (a picture is made from it).
    static constexpr float MAX_DISPLAY_SCALE = 4.0f;

    // A unit as the minimap draws it.
    struct Dot {
        Vector2 centre;       // minimap coordinates
        float halo = 1.0f;    // radius of the dim disc and circle
        float radius = 1.0f;  // radius of the unit's disc
        Color colour;
        Color dim;
    };
    struct Tree {
        TextureHandle picture;
        Rect2 rect;  // minimap coordinates
    };

    Minimap();

    // --- what the match sets -------------------------------------------------------
    Game* game_node = nullptr;
    GameCamera* camera = nullptr;
    WorldClick* world_click = nullptr;
    // Smoke and night: whether this machine cannot see a unit; none: all seen.
    std::function<bool(const Node&)> unseen;
    // The map's sky colours, when it gives them.
    std::optional<Color> sky_top_color, sky_bottom_color;
    bool show_border = true;
    // The screen size for the camera's view when there is no viewport (headless).
    Vector2 screen{1280.0f, 720.0f};

    void setup(Game& game);
    void set_display_size(Vector2 size);
    void _build_sky_gradient();
    // Renews the thumbnail from the terrain now.
    void refresh_thumbnail();
    // One frame: the refresh timer and the redraw.
    void advance(double seconds);
    // Moves the camera to the arena point under a minimap point.
    void look_at(Vector2 q);

    Vector2 map_size_px() const { return {map_width_px, map_height_px}; }
    Vector2 minimap_size() const { return _minimap_size; }
    Vector2 scale_factor() const { return _scale; }
    const Image& thumbnail() const { return _thumb; }
    Color sky_top() const { return _sky_top; }
    Color sky_bottom() const { return _sky_bottom; }
    bool has_sky() const { return _has_sky; }
    bool dragging() const { return _dragging; }
    // The units and trees as they are drawn now.
    std::vector<Dot> dots() const;
    std::vector<Tree> trees() const;
    // Mouse and touch from the window; true when the minimap used it.
    bool press(Vector2 local, bool pressed, bool touch);
    bool drag_to(Vector2 local);

    float map_width_px = 1920.0f;
    float map_height_px = 960.0f;

protected:
    void on_process(double delta) override { advance(delta); }
    bool _gui_input(const UiEvent& event) override;
    void _draw(CanvasCommandList& canvas) override;

private:
    MinimapPicture::Palette _palette() const;
    Vector2 _screen() const;
    void _resize(Vector2 size);

    Vector2 _minimap_size{200.0f, 100.0f};
    Vector2 _scale{200.0f / 1920.0f, 100.0f / 960.0f};
    Image _thumb;
    TextureHandle _thumb_texture;
    Color _sky_top = MinimapPicture::SKY_TOP;
    Color _sky_bottom = MinimapPicture::SKY_BOTTOM;
    bool _has_sky = false;
    bool _set_up = false;
    double refresh_timer = 0.0;
    bool _dragging = false;
};

}  // namespace qel
