#pragma once
// The match's background layer ("BackgroundLayer", behind the world): the
// arena's sky gradient over the whole view, its background picture through
// the backdrop blur, and the forms' tints the match hangs in the layer
// ("ArcaneTint", "FireTint" with its "amount", "over_neutral" and "visible"
// tags). Presentation only: it reads the match, never writes it, and a match
// without it plays the same.

#include <functional>

#include "platform/gfx/CanvasLayer.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/Vector2.h"
#include "presentation/ArenaBackdrop.h"

namespace qel {

class CanvasCommandList;
class CanvasItem;
class Game;
class TextureRegistry;

class MatchBackdrop : public CanvasLayer {
public:
    static constexpr const char* NAME = "BackgroundLayer";
    static constexpr int LAYER = -1;
    static constexpr float BLUR_MAX = 5.0f;
    static constexpr const char* FIRE_SHADER = "shaders/fire_backdrop.glsl";

    explicit MatchBackdrop(TextureRegistry& textures);
    ~MatchBackdrop() override;

    // The view's size in screen pixels; unset: 1920 x 1080.
    std::function<Vector2()> viewport_size;

    // Takes the arena's sky and picture (the theme step at arena load).
    void set_backdrop(const ArenaBackdrop& backdrop);
    const ArenaBackdrop& backdrop() const { return _backdrop; }
    // 0..5 in steps of 0.1; other values are brought into that range.
    void set_background_blur(float amount);
    float background_blur() const { return _blur; }
    // Takes the match's blur and, when it names one, its background picture
    // in place of the arena's own.
    void follow(const Game& game);

    void _apply_sky_gradient();
    void _update_background();
    void _update_blur();

    // What the layer's one item records; public so tests read it headless.
    void draw_backdrop(CanvasCommandList& c);
    TextureHandle picture() const { return _picture; }
    const ShaderMaterial& sky_material() const { return _sky; }
    const ShaderMaterial& blur_material() const { return _blur_material; }
    CanvasItem* painter() const { return _painter; }

protected:
    void on_process(double delta) override;

private:
    class Painter;
    Vector2 _view() const;

    TextureRegistry& _textures;
    ArenaBackdrop _backdrop;
    // The picture the arena itself gave.
    std::string _arena_picture;
    float _blur = 1.0f;
    TextureHandle _picture;
    TextureHandle _white;
    ShaderMaterial _sky;
    ShaderMaterial _blur_material;
    CanvasItem* _painter = nullptr;
};

}  // namespace qel
