#include "presentation/MatchBackdrop.h"

#include <algorithm>
#include <cmath>

#include "match/Game.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/CanvasItem.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"
#include "platform/scene/Node.h"
#include "presentation/LookPictures.h"
#include "presentation/LookShaders.h"

namespace qel {

class MatchBackdrop::Painter : public CanvasItem {
public:
    explicit Painter(MatchBackdrop& owner) : CanvasItem("Backdrop"), _owner(owner) {}

protected:
    void on_draw(CanvasCommandList& c) override { _owner.draw_backdrop(c); }

private:
    MatchBackdrop& _owner;
};

MatchBackdrop::MatchBackdrop(TextureRegistry& textures) : CanvasLayer(LAYER, NAME), _textures(textures) {
    _painter = make_child<Painter>(*this);
    _apply_sky_gradient();
    _update_blur();
}

MatchBackdrop::~MatchBackdrop() {
    if (_white.valid()) _textures.release(_white);
}

void MatchBackdrop::set_backdrop(const ArenaBackdrop& backdrop) {
    _backdrop = backdrop;
    _arena_picture = backdrop.background_texture;
    _apply_sky_gradient();
    _update_background();
}

void MatchBackdrop::set_background_blur(float amount) {
    const float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, BLUR_MAX) : 1.0f;
    _blur = std::round(a * 10.0f) / 10.0f;
    _update_blur();
}

void MatchBackdrop::follow(const Game& game) {
    if (static_cast<float>(game.dressing().background_blur()) != _blur)
        set_background_blur(static_cast<float>(game.dressing().background_blur()));
    const std::string& wanted =
        game.dressing().background_texture().empty() ? _arena_picture : game.dressing().background_texture();
    if (wanted == _backdrop.background_texture) return;
    _backdrop.background_texture = wanted;
    _update_background();
}

void MatchBackdrop::_apply_sky_gradient() {
    _sky = LookShaders::sky_gradient(_backdrop.sky_top_color, _backdrop.sky_bottom_color);
    _painter->queue_redraw();
}

void MatchBackdrop::_update_background() {
    // A missing, broken or oversized picture is logged once by the loader; the sky alone shows.
    _picture = LookPictures::texture(_textures, _backdrop.background_texture);
    _painter->queue_redraw();
}

void MatchBackdrop::_update_blur() {
    _blur_material = LookShaders::backdrop_blur(_blur);
    _painter->queue_redraw();
}

Vector2 MatchBackdrop::_view() const {
    if (viewport_size) {
        const Vector2 v = viewport_size();
        if (v.x > 0 && v.y > 0 && std::isfinite(v.x) && std::isfinite(v.y)) return v;
    }
    return {1920, 1080};
}

void MatchBackdrop::on_process(double) {
    // The forms' tints come and go, and the view may change size.
    _painter->queue_redraw();
}

void MatchBackdrop::draw_backdrop(CanvasCommandList& c) {
    const Vector2 view = _view();
    const Rect2 whole{0, 0, view.x, view.y};
    if (LookShaders::use(c, _sky)) {
        // Textured, so the gradient has its UV from top to bottom.
        if (!_white.valid()) _white = _textures.create(Image(1, 1, Color8{255, 255, 255, 255}));
        c.draw_texture_rect(_white, whole);
    } else {
        const Color top = _backdrop.sky_top_color, bottom = _backdrop.sky_bottom_color;
        c.draw_polygon({{0, 0}, {view.x, 0}, {view.x, view.y}, {0, view.y}}, {top, top, bottom, bottom});
    }
    if (_picture.valid() && _textures.is_valid(_picture)) {
        const float pw = static_cast<float>(_textures.width(_picture));
        const float ph = static_cast<float>(_textures.height(_picture));
        if (pw > 0 && ph > 0) {
            // Its top at the arena's offset (a picture taller than the view is
            // moved up), wide enough to cover the view and tall enough to
            // reach its bottom; centred across.
            const float oy = _backdrop.background_offset_y;
            const float shown = ph + std::min(0.0f, oy);
            const float s = std::max(view.x / pw, shown > 0 ? view.y / shown : 1.0f);
            const float w = pw * s, h = ph * s;
            LookShaders::use(c, _blur_material);
            c.draw_texture_rect(_picture, Rect2{(view.x - w) / 2, oy * s, w, h});
        }
    }
    // A tint whose shader is missing is left out rather than drawn as a plain sheet.
    if (find_child("ArcaneTint") && LookShaders::use(c, LookShaders::arcane_tint())) c.draw_rect(whole, Color::white());
    if (const Node* fire = find_child("FireTint")) {
        const auto& visible = fire->get_tag("visible");
        if (!visible.is_boolean() || visible.get<bool>()) {
            const auto& amount = fire->get_tag("amount");
            const auto& over = fire->get_tag("over_neutral");
            const auto& shader = fire->get_tag("shader");
            ShaderMaterial m;
            m.shader = LookShaders::shader(shader.is_string() ? shader.get<std::string>() + ".glsl" : FIRE_SHADER);
            // Until the flame world sets its heat the tint shows nothing.
            const float a = amount.is_number() ? amount.get<float>() : 0.0f;
            m.set_param("amount", std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f);
            m.set_param("over_neutral", over.is_boolean() && over.get<bool>() ? 1 : 0);
            if (LookShaders::use(c, m)) c.draw_rect(whole, Color::white());
        }
    }
    c.clear_material();
}

}  // namespace qel
