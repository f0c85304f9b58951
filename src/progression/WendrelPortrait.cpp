/*
 * Draws a wendrel's head in a frame coloured by its league. set_outfit does the costly part once,
 * composing the head, uploading it as a texture and building the recolouring material, and _draw
 * then reuses these. set_league changes only the frame and glow, so it needs no new texture. The
 * portrait owns its texture and gives it back when the outfit changes and when it is destroyed.
 */
#include "progression/WendrelPortrait.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/TextureRegistry.h"
#include "platform/ui/StyleBoxFlat.h"
#include "presentation/OutfitPictures.h"
#include "progression/League.h"
#include "ui/UiKit.h"
#include "ui/UiPictures.h"
#include "units/Outfit.h"

namespace qel {

namespace {

struct DefaultColour {
    const char* key;
    const char* hex;
};
// The keys serve both as fields of the outfit and as parameter names of the shader, so the two
// must stay the same.
constexpr DefaultColour DEFAULTS[] = {
    {"primary_color", "ff00ff"}, {"secondary_color", "ff00ff"}, {"hair_color", "ffff33"}, {"skin_color", "ffcc99"}};

// colour_text checks only the length, so six characters that are not hex, such as "zzzzzz", are
// caught here.
Color from_hex_or(const std::string& text, const char* fallback) {
    bool ok = false;
    const Color c = Color::from_hex(text, &ok);
    return ok ? c : Color::from_hex(fallback);
}

}  // namespace

WendrelPortrait::WendrelPortrait() : Control("WendrelPortrait") {
    set_mouse_filter(MouseFilter::IGNORE);
    // An empty outfit shows the new player's head, so there is a picture before any outfit is set.
    set_outfit(nlohmann::json::object());
}

WendrelPortrait::~WendrelPortrait() { _release(); }

void WendrelPortrait::_release() {
    if (_texture.valid()) TextureRegistry::shared().release(_texture);
    // Clearing the handle makes a second call harmless.
    _texture = {};
}

// A missing value, or one that is not six characters long, gives the key's default. A key outside
// the table gives white.
std::string WendrelPortrait::colour_text(const nlohmann::json& outfit, std::string_view key) {
    for (const DefaultColour& d : DEFAULTS) {
        if (key != d.key) continue;
        if (outfit.is_object()) {
            const auto it = outfit.find(d.key);
            if (it != outfit.end() && it->is_string() && it->get<std::string>().size() == 6)
                return it->get<std::string>();
        }
        return d.hex;
    }
    return "ffffff";
}

ShaderMaterial WendrelPortrait::material_for(const nlohmann::json& outfit) {
    ShaderMaterial m;
    m.shader = UiPictures::shader(RECOLOUR_SHADER);
    for (const DefaultColour& d : DEFAULTS) m.set_param(d.key, from_hex_or(colour_text(outfit, d.key), d.hex));
    m.set_param("halve", 0.0f);
    return m;
}

FigureParts::Picture WendrelPortrait::head_of(const nlohmann::json& outfit) {
    nlohmann::json original = outfit.is_object() && outfit.contains("original") ? outfit["original"] : nlohmann::json();
    // Missing, malformed or empty parts fall back to the new-player outfit.
    if (!original.is_object() || original.empty()) original = Outfit::NEW_PLAYER();
    return OutfitPictures::original_picture(OutfitPictures::framed(Outfit::head_layers(original, 0)), true);
}

void WendrelPortrait::set_outfit(const nlohmann::json& outfit) {
    _outfit = outfit.is_object() ? outfit : nlohmann::json::object();
    _release();
    // The composed picture is kept beside the texture because picture_rect needs its width and
    // height.
    _head = head_of(_outfit);
    if (_head && !_head->empty()) _texture = TextureRegistry::shared().create(*_head);
    _material = material_for(_outfit);
    queue_redraw();
}

void WendrelPortrait::set_league(const nlohmann::json& league) {
    _league = league.is_object() ? league : nlohmann::json::object();
    queue_redraw();
}

Color WendrelPortrait::frame_colour() const {
    const auto it = _league.find("colour");
    if (it != _league.end() && it->is_string()) {
        bool ok = false;
        const Color c = Color::from_hex(it->get<std::string>(), &ok);
        if (ok) return c;
    }
    return Color::from_hex(League::UNRANKED_COLOUR);
}

// A league without a numeric index never glows.
bool WendrelPortrait::glows() const {
    const auto it = _league.find("index");
    return it != _league.end() && it->is_number() && it->get<double>() >= GLOW_FROM_INDEX;
}

Rect2 WendrelPortrait::picture_rect() const {
    if (!_head || _head->empty()) return {};
    const Vector2 s = size();
    const float inset = std::max(3.0f, s.x * 0.08f);
    const Vector2 room{std::max(0.0f, s.x - 2 * inset), std::max(0.0f, s.y - 2 * inset)};
    // The smaller ratio fits the whole picture without distortion. In a 52 pixel square the inset
    // is 4.16 and the room 43.68; a 20 by 40 picture gets k = 1.092, is drawn 21.84 by 43.68 and
    // starts at x = 15.08.
    const float k = std::min(room.x / static_cast<float>(_head->width()), room.y / static_cast<float>(_head->height()));
    const Vector2 drawn{_head->width() * k, _head->height() * k};
    return {Vector2{inset, inset} + (room - drawn) / 2.0f, drawn};
}

void WendrelPortrait::_draw(CanvasCommandList& canvas) {
    const Vector2 s = size();
    if (s.x <= 0 || s.y <= 0) return;
    const Color col = frame_colour();
    StyleBoxFlat box;
    box.bg_color = UiKit::tint(DARK_VIOLET);
    box.set_corner_radius_all(std::floor(s.x * 0.14f));
    // Sizes grow with the width but have a lower limit: at 52 pixels the border is 2 and the glow
    // 5.
    box.set_border_width_all(std::max(2.0f, std::floor(s.x / 22.0f)));
    box.border_color = col;
    if (glows()) {
        box.shadow_color = Color(col.r, col.g, col.b, 0.55f);
        box.shadow_size = std::max(3.0f, std::floor(s.x / 10.0f));
    }
    box.draw(canvas, {{0, 0}, s});
    canvas.draw_circle({s.x * 0.5f, s.y * 0.45f}, s.x * 0.34f, Color(col.r, col.g, col.b, 0.12f));
    if (!_texture.valid()) return;
    // Set after the frame and cleared after the head, so the recolouring touches nothing else on
    // the canvas.
    if (_material.shader.valid()) canvas.set_material(_material);
    TextureDrawOptions opts;
    opts.filter = TextureFilter::NEAREST;
    canvas.draw_texture_rect(_texture, picture_rect(), opts);
    if (_material.shader.valid()) canvas.clear_material();
}

}  // namespace qel
