// UiKit: the interface colour, the menu backdrop and the window mode.

#include <algorithm>
#include <cmath>

#include "platform/gfx/ShaderMaterial.h"
#include "platform/gfx/ShaderRegistry.h"
#include "platform/gfx/gl/GlWindow.h"
#include "platform/image/ImageResampler.h"
#include "platform/log/Log.h"
#include "platform/os/Device.h"
#include "platform/scene/SceneTree.h"
#include "platform/ui/Control.h"
#include "ui/UiColour.h"
#include "ui/UiKit.h"
#include "ui/UiKitCache.h"
#include "ui/UiPictures.h"
#include "ui/UiSettings.h"

namespace qel {

// At the default amount of 0.7, n is int(2.1) + 1 = 3, so each pixel takes 7 * 7 = 49 samples
// spaced 0.7 texels apart; at 5.0, n is 16 and the count 1089. The cost therefore rises steeply
// with the amount. At 0 all nine samples fall on the same point and the picture is unchanged.
// Dividing by total keeps the brightness.
const char* const UiKit::MAP_BLUR_SHADER = R"(uniform float blur_amount;
void fragment() {
    float amount = clamp(blur_amount, 0.0, 5.0);
    int n = int(3.0 * amount) + 1;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int y = -n; y <= n; ++y) {
        for (int x = -n; x <= n; ++x) {
            float w = 1.0 / (1.0 + abs(float(x)) + abs(float(y)));
            sum += texture(TEXTURE, UV + vec2(float(x), float(y)) * TEXTURE_PIXEL_SIZE * amount) * w;
            total += w;
        }
    }
    COLOR = sum / total * v_color;
}
)";

namespace {

// The match choice is accepted beside the table's names; ui_theme later turns it into a real one.
bool is_theme_choice(std::string_view name) {
    return name == UiLookTables::MATCH || UiLookTables::theme(name) != nullptr;
}

}  // namespace

std::string UiKit::ui_theme_choice() {
    auto& c = UiKitCache::get();
    if (c.theme_choice) return *c.theme_choice;
    std::string v = UiSettings::text("ui_theme", UiLookTables::DEFAULT_UI_THEME).value_or(
        std::string(UiLookTables::DEFAULT_UI_THEME));
    if (!is_theme_choice(v)) {
        Log::warn("UI ", "unknown interface colour; using match");
        v = std::string(UiLookTables::MATCH);
    }
    // The corrected value goes into the cache only. The stored setting is not rewritten, and the
    // warning is not repeated while the cache holds.
    c.theme_choice = v;
    return v;
}

std::string UiKit::ui_theme() {
    const std::string choice = ui_theme_choice();
    if (choice != UiLookTables::MATCH) return choice;
    // The match is worked out on each call and not cached, so a new backdrop changes the interface
    // colour at once.
    return std::string(UiLookTables::theme_for_backdrop(backdrop()));
}

void UiKit::set_ui_theme(std::string_view name) {
    if (!is_theme_choice(name)) {
        Log::warn("UI ", "ignoring unknown interface colour");
        return;
    }
    UiKitCache::get().theme_choice = std::string(name);
    UiSettings::write([&](ConfigFile& cfg) { cfg.set_text(UiSettings::UI, "ui_theme", name); });
}

Color UiKit::tint(Color c) { return tint_with(UiLookTables::theme(ui_theme()), c); }

Color UiKit::tint_with(const UiThemeEntry* t, Color c) {
    if (!t) return c;
    // A theme equal to the base look returns the colour exactly, without a trip through HSV and
    // its rounding.
    if (std::abs(t->hue - UiLookTables::BASE_HUE) < TINT_TOLERANCE && std::abs(t->saturation - 1.0) < TINT_TOLERANCE)
        return c;
    Hsv hsv = UiColour::to_hsv(c);
    // Only clearly coloured blues to pinks are turned. INK has a hue of about 0.74 and follows the
    // theme, while GOLD, at about 0.11, and near greys stay as they are.
    if (hsv.s < 0.08 || hsv.h < 0.6 || hsv.h > 0.95) return c;
    // The hue moves by the theme's distance from BASE_HUE and wraps round the circle: 0.9 moved by
    // 0.2 gives 0.1. fmod keeps the sign, so a result such as -0.1 needs the added 1.0 to become
    // 0.9.
    double h = std::fmod(hsv.h + t->hue - UiLookTables::BASE_HUE, 1.0);
    if (h < 0.0) h += 1.0;
    hsv.h = h;
    hsv.s = std::clamp(hsv.s * t->saturation, 0.0, 1.0);
    return UiColour::from_hsv(hsv, c.a);
}

bool UiKit::is_backdrop(std::string_view name) {
    return UiLookTables::sky(name) != nullptr || UiLookTables::map(name) != nullptr;
}

std::string UiKit::backdrop() {
    auto& c = UiKitCache::get();
    if (c.backdrop) return *c.backdrop;
    std::string v = UiSettings::text("backdrop", UiLookTables::DEFAULT_BACKDROP)
                        .value_or(std::string(UiLookTables::DEFAULT_BACKDROP));
    if (!is_backdrop(v)) {
        Log::warn("UI ", "unknown backdrop; using classic");
        // As with the interface colour, an unknown name is replaced for this process and left
        // alone in the settings.
        v = std::string(UiLookTables::FALLBACK_BACKDROP);
    }
    c.backdrop = v;
    return v;
}

void UiKit::set_backdrop(std::string_view name, SceneTree* tree) {
    if (!is_backdrop(name)) {
        Log::warn("UI ", "ignoring unknown backdrop");
        return;
    }
    // The cache must change before the repaint below, because _paint_backdrop asks backdrop for
    // the name. Without a tree, existing layers keep their look until they are next painted.
    UiKitCache::get().backdrop = std::string(name);
    UiSettings::write([&](ConfigFile& cfg) { cfg.set_text(UiSettings::UI, "backdrop", name); });
    if (!tree) return;
    for (Node* n : tree->nodes_in_group(BACKDROP_GROUP))
        if (auto* layer = dynamic_cast<Control*>(n)) _paint_backdrop(layer);
}

Image UiKit::backdrop_thumbnail(std::string_view name, int w, int h) {
    const MapBackdrop* m = UiLookTables::map(name);
    // Only arenas have thumbnails; a plain sky, or a side outside 1 to MAX_SIDE, gives an empty
    // image.
    if (!m || w < 1 || h < 1 || w > UiPictures::MAX_SIDE || h > UiPictures::MAX_SIDE) {
        Log::warn("UI ", "no thumbnail for that backdrop");
        return {};
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        // Runs from 0 on the top row to 1 on the last; a single row would divide by zero and takes
        // the top colour.
        const float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0.0f;
        const Color c = UiColour::blend(m->sky_top, m->sky_bottom, t);
        uint8_t b[4];
        c.to_rgba8(b);
        out.fill_rect({0, y, w, 1}, Color8{b[0], b[1], b[2], 255});
    }
    const Image& pic = UiPictures::image(std::string(UiLookTables::MAP_BACKGROUND_FOLDER) + std::string(m->picture));
    if (!pic.empty()) {
        const Image small = ImageResampler::resize(pic, w, h, Interpolation::BILINEAR);
        // Blending, not copying, lets the sky gradient show through transparent parts of the
        // picture. If the picture is empty, the gradient alone is the thumbnail.
        out.blend_rect(small, small.rect(), 0, 0);
    }
    return out;
}

float UiKit::clamp_blur(float amount) {
    // Tested first because std::clamp passes NaN through. An infinite amount also gives the
    // default, not the maximum.
    if (!std::isfinite(amount)) {
        Log::warn("UI ", "blur_amount is not finite; using ", BLUR_DEFAULT);
        return BLUR_DEFAULT;
    }
    return std::clamp(amount, 0.0f, BLUR_MAX);
}

ShaderMaterial UiKit::blur_material(float amount) {
    // The shader is registered on the first call and shared; each material carries its own
    // blur_amount.
    static const ShaderHandle blur = ShaderRegistry::shared().add("map_blur", MAP_BLUR_SHADER);
    ShaderMaterial m;
    m.shader = blur;
    m.set_param("blur_amount", clamp_blur(amount));
    return m;
}

void UiKit::attach_window(GlWindow* window) { UiKitCache::get().window = window; }

bool UiKit::fullscreen() {
    GlWindow* w = UiKitCache::get().window;
    return w && w->is_open() && w->is_fullscreen();
}

void UiKit::set_fullscreen(bool on) {
    GlWindow* w = UiKitCache::get().window;
    // Leaves before the write, so the setting is saved only when there was an open window to
    // switch.
    if (Device::is_mobile() || !w || !w->is_open()) return;
    w->set_fullscreen(on);
    UiSettings::write([&](ConfigFile& cfg) { cfg.set_bool(UiSettings::UI, "fullscreen", on); });
}

void UiKit::apply_window_mode() {
    GlWindow* w = UiKitCache::get().window;
    if (Device::is_mobile() || !w || !w->is_open()) return;
    // Only ever switches fullscreen on; a stored false or an absent setting leaves the window as
    // it is. The window must be attached and open before this call.
    if (UiSettings::flag("fullscreen", false).value_or(false)) w->set_fullscreen(true);
}

}  // namespace qel
