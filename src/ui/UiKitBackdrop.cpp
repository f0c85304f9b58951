// UiKit: the four layers of the menu background and the drift of its stars.

#include <algorithm>
#include <cmath>

#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/TextureRect.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"

namespace qel {
namespace {

// The star area is 2560 by 1440 plus two 256 px tiles each way. drift keeps its left edge from
// -256 to just below 0, so its right edge stays at 2816 or beyond.
constexpr float STAR_AREA_W = 2560.0f + 512.0f;
constexpr float STAR_AREA_H = 1440.0f + 512.0f;
constexpr int VIGNETTE_SIDE = 128;
constexpr float VIGNETTE_ALPHA = 0.55f;

TextureHandle white_texture() {
    static const TextureHandle t = UiPictures::keyed("ui/white", Image(2, 2, Color8{255, 255, 255, 255}));
    return t;
}

// Black whose alpha grows linearly from the centre of the unit square to
// VIGNETTE_ALPHA at the distance of (1.1, 1.1) from it; stretched over the
// screen with linear filtering.
TextureHandle vignette_texture() {
    static const TextureHandle t = [] {
        Image img(VIGNETTE_SIDE, VIGNETTE_SIDE);
        // The corners lie about 0.71 from the centre and this reach is about 0.85, so the
        // darkening is not complete there: a corner pixel gets 0.827 * 0.55 * 255, an alpha of
        // 116.
        const double reach = std::hypot(0.6, 0.6);
        for (int y = 0; y < VIGNETTE_SIDE; ++y) {
            for (int x = 0; x < VIGNETTE_SIDE; ++x) {
                // Adding 0.5 measures from pixel centres, which keeps the four corners equal.
                const double u = (x + 0.5) / VIGNETTE_SIDE, v = (y + 0.5) / VIGNETTE_SIDE;
                const double d = std::hypot(u - 0.5, v - 0.5);
                const double a = std::min(1.0, d / reach) * VIGNETTE_ALPHA;
                img.set_pixel(x, y, Color8{0, 0, 0, static_cast<uint8_t>(std::lround(a * 255.0))});
            }
        }
        return UiPictures::keyed("ui/vignette", img);
    }();
    return t;
}

// Makes one layer that fills its parent and lets the mouse through. The tag tells _paint_backdrop
// which layer it has, and the group lets set_backdrop find it; a layer missing either would not
// follow a change of backdrop.
TextureRect* layer(Control* parent, const char* role, TextureHandle texture) {
    auto* r = parent->make_child<TextureRect>(std::string("Backdrop_") + role);
    r->set_texture(texture);
    r->set_expand_mode(TextureExpand::IGNORE_SIZE);
    r->set_stretch_mode(TextureStretch::SCALE);
    r->set_mouse_filter(MouseFilter::IGNORE);
    r->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    r->set_tag(UiKit::BACKDROP_ROLE, role);
    r->add_to_group(UiKit::BACKDROP_GROUP);
    return r;
}

ShaderMaterial sky_material(Color top, Color bottom) {
    ShaderMaterial m;
    m.shader = UiPictures::shader(UiKit::SKY_SHADER);
    m.set_param("color_top", top);
    m.set_param("color_bottom", bottom);
    return m;
}

ShaderMaterial star_material(Color tint) {
    ShaderMaterial m;
    m.shader = UiPictures::shader(UiKit::STAR_SHADER);
    m.set_param("color_to_replace_1", Color::white());
    m.set_param("threshold_1", 0.59f);
    m.set_param("replacement_color_1", Color{0.137f, 0.0f, 0.275f, 0.0f});
    m.set_param("color_to_replace_2", Color::black());
    m.set_param("threshold_2", 1.0f);
    // Of these parameters only this colour differs between backdrops.
    m.set_param("replacement_color_2", tint);
    return m;
}

}  // namespace

void UiKit::_paint_backdrop(Control* layer_control) {
    if (!layer_control) return;
    const std::string name = backdrop();
    const MapBackdrop* arena = UiLookTables::map(name);
    // An arena has no entry of its own for the stars, so the fallback sky is looked up instead.
    // That entry must exist in the table, because sky is dereferenced below without a further
    // test.
    const SkyBackdrop* sky = UiLookTables::sky(arena ? UiLookTables::FALLBACK_BACKDROP : std::string_view(name));
    if (!sky) sky = UiLookTables::sky(UiLookTables::FALLBACK_BACKDROP);
    const auto& role_tag = layer_control->get_tag(BACKDROP_ROLE);
    const std::string role = role_tag.is_string() ? role_tag.get<std::string>() : "";
    if (role == "sky") {
        layer_control->set_material(arena ? sky_material(arena->sky_top, arena->sky_bottom)
                                          : sky_material(sky->sky_top, sky->sky_bottom));
    } else if (role == "stars") {
        // Stars and vignette belong to the plain skies and are hidden behind an arena, where the
        // picture layer shows instead.
        layer_control->set_visible(arena == nullptr);
        layer_control->set_material(star_material(sky->star_tint));
    } else if (role == "picture") {
        layer_control->set_visible(arena != nullptr);
        // Texture and offset are both set for each arena, so nothing of the previous one remains.
        // Under a plain sky the hidden layer just keeps its last picture.
        if (auto* pic = dynamic_cast<TextureRect*>(layer_control); pic && arena) {
            pic->set_texture(UiPictures::texture(std::string(UiLookTables::MAP_BACKGROUND_FOLDER) +
                                                 std::string(arena->picture)));
            pic->set_offset(Side::TOP, static_cast<float>(arena->top_offset));
        }
    } else if (role == "vignette") {
        layer_control->set_visible(arena == nullptr);
    } else {
        // A control without a known role is left as it is, with no redraw.
        return;
    }
    layer_control->queue_redraw();
}

Control* UiKit::background(Node* parent) {
    auto* p = dynamic_cast<Control*>(parent);
    if (!p) {
        Log::warn("UI ", "background needs a control to paint on");
        return nullptr;
    }
    const SkyBackdrop* classic = UiLookTables::sky(UiLookTables::FALLBACK_BACKDROP);

    // Layers are added from back to front: sky, picture, stars, vignette. Each is painted for the
    // backdrop in force as soon as it exists.
    TextureRect* sky = layer(p, "sky", white_texture());
    sky->set_material(sky_material(classic->sky_top, classic->sky_bottom));
    _paint_backdrop(sky);

    TextureRect* picture = layer(p, "picture", {});
    // The blur is set once here; _paint_backdrop does not replace the material of this layer, so
    // it survives a change of backdrop.
    picture->set_material(blur_material(BLUR_DEFAULT));
    _paint_backdrop(picture);

    // The star layer is larger than the screen area and starts above and to the left of it, so a
    // clipping parent cuts off the overhang.
    auto* clip = p->make_child<Control>("Backdrop_star_clip");
    clip->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    clip->set_clip_contents(true);
    clip->set_mouse_filter(MouseFilter::IGNORE);
    auto* stars = clip->make_child<TextureRect>("Backdrop_stars");
    stars->set_texture(UiPictures::texture(STAR_PICTURE));
    stars->set_expand_mode(TextureExpand::IGNORE_SIZE);
    stars->set_stretch_mode(TextureStretch::TILE);
    stars->set_mouse_filter(MouseFilter::IGNORE);
    // The stars tile at fixed offsets and do not fill the parent, which is why they are set up
    // here and not by layer, with tag and group added by hand.
    stars->set_offsets(-256.0f, -256.0f, -256.0f + STAR_AREA_W, -256.0f + STAR_AREA_H);
    stars->set_tag(BACKDROP_ROLE, "stars");
    stars->add_to_group(BACKDROP_GROUP);
    _paint_backdrop(stars);
    stars->set_modulate(Color{1.0f, 1.0f, 1.0f, STAR_OPACITY});

    TextureRect* vignette = layer(p, "vignette", vignette_texture());
    _paint_backdrop(vignette);
    return stars;
}

void UiKit::drift(Control* stars, double delta) {
    // A delta that is not finite would turn the offsets into NaN, and no later step could bring
    // them back.
    if (!stars || !std::isfinite(delta)) return;
    // The layer is anchored at the top left, so its offsets are its place.
    const Vector2 pos{stars->offset(Side::LEFT), stars->offset(Side::TOP)};
    const Vector2 size{stars->offset(Side::RIGHT) - pos.x, stars->offset(Side::BOTTOM) - pos.y};
    // Brings a position into -256 up to, but not including, 0. From -250 a step of -12 gives -262,
    // the remainder -6 becomes 250, and the result is -6. That is a shift of exactly one tile, so
    // the repeating pattern does not jump.
    const auto wrap = [](double v) {
        double m = std::fmod(v, static_cast<double>(STAR_TILE));
        if (m < 0.0) m += STAR_TILE;
        return m - STAR_TILE;
    };
    const float x = static_cast<float>(wrap(pos.x - 6.0 * delta));
    const float y = static_cast<float>(wrap(pos.y - 3.0 * delta));
    // The size was taken before the move and is added back, so the layer shifts without growing or
    // shrinking.
    stars->set_offsets(x, y, x + size.x, y + size.y);
}

}  // namespace qel
