#pragma once
// The animated sea drawn under and over the arena: five layers of scrolling
// wave pictures over a colour gradient, in two planes, "BackWater" behind the
// land (drawing order -1) and "FrontWater" before the units (FRONT_Z). It
// hangs under the water object and reads its lines; it never writes them, so
// the match runs the same with or without it. Wall time only.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/Node2D.h"

namespace qel {

class CanvasCommandList;
class TextureRegistry;
class Water;

class SeaLayers : public Node2D {
public:
    static constexpr int BACK_Z = -1;
    static constexpr int FRONT_Z = 30;
    static constexpr int LAYER_COUNT = 5;
    static constexpr double SCROLL_WRAP = 100000.0;
    static constexpr const char* DEFAULT_WAVE_FOLDER = "Map Assets/Water/";

    struct WaveLayer {
        bool enabled = true;
        float y_offset = 0;
        Color tint;
        Vector2 scale{1, 1};
        double speed = 1.0;
        double x_offset = 0;
    };

    explicit SeaLayers(TextureRegistry& textures);
    ~SeaLayers() override;

    float water_height = 300;
    float border_extend = 500;
    int wave_frame_count = 17;
    double animation_fps = 12.0;
    double scroll_speed = 30.0;
    Color water_body_color{0.0f, 0.5f, 0.55f, 1.0f};
    Color deep_color = Color::black();
    bool gradient_enabled = true;
    bool original_gradient = false;
    std::string wave_texture_folder = DEFAULT_WAVE_FOLDER;
    std::array<WaveLayer, LAYER_COUNT> layers;
    // The visible world width (viewport / zoom); none without a camera.
    std::function<float()> visible_world_width;

    // Loads "water_1.png" ... from the wave folder (missing files and
    // pictures of no width are skipped); true when one loaded.
    bool load_waves();
    // Also takes pictures handed in directly (tests).
    void set_waves(std::vector<TextureHandle> waves);
    void clear_gradients();

    // One frame of wall time: waves, scroll and the reach past the map.
    void advance(double dt);
    double frame_position() const { return _frame; }
    double scroll_offset() const { return _scroll; }

    // What a plane records; public so tests and both planes share one path.
    void draw_plane(CanvasCommandList& c, bool front);
    Node2D* back_plane() const { return _back; }
    Node2D* front_plane() const { return _front; }
    // The lines of the water object above, or the defaults.
    double surface_y() const;
    double floor_y() const;
    float water_width() const;
    // The 1 x 256 gradient for a colour pair, made once.
    TextureHandle gradient(Color top, Color bottom);

protected:
    void on_process(double delta) override { advance(delta); }

private:
    class Plane;
    void _draw_layer(CanvasCommandList& c, int index, TextureHandle wave);
    const Water* _water() const;

    TextureRegistry& _textures;
    std::vector<TextureHandle> _waves;
    std::vector<TextureHandle> _owned;
    Vector2 _wave_size;
    double _frame = 0;
    double _scroll = 0;
    bool _shaded = false;  // the front plane being drawn goes through the sea shading
    std::map<std::array<uint8_t, 8>, TextureHandle> _gradients;
    Node2D* _back = nullptr;
    Node2D* _front = nullptr;
};

}  // namespace qel
