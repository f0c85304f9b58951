#pragma once
// The kit every menu screen and several match overlays build their widgets
// from: one palette, the display, body and bold fonts, the two user text
// scales, the book colours, the version texts of the running build, the
// player's interface colour and menu backdrop, and the widget factories.
// No screen carries a look of its own, so a change of text size or
// interface colour reaches all of them.
//
// Static operations only; what is kept are caches for the process (fonts
// made once, look settings read once).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BookColours.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"
#include "platform/ui/StyleBox.h"
#include "platform/ui/Theme.h"
#include "ui/UiLookTables.h"

namespace qel {

class Button;
class Control;
class GlWindow;
class Label;
class LineEdit;
class Node;
class OptionButton;
class SceneTree;
struct ShaderMaterial;

struct TextSizeRow {
    std::string_view label;
    double factor;
};

class UiKit {
public:
    // --- palette ------------------------------------------------------------
    static constexpr Color INK{0.07f, 0.03f, 0.12f, 0.92f};
    static constexpr Color CARD{0.13f, 0.06f, 0.22f, 0.86f};
    static constexpr Color CARD_EDGE{1.0f, 1.0f, 1.0f, 0.08f};
    static constexpr Color FIELD{0.04f, 0.02f, 0.08f, 0.9f};
    static constexpr Color GOLD{0.96f, 0.74f, 0.29f};
    static constexpr Color GOLD_DEEP{0.85f, 0.52f, 0.12f};
    static constexpr Color TEXT{0.95f, 0.92f, 1.0f};
    static constexpr Color MUTED{0.72f, 0.66f, 0.82f};
    static constexpr Color GOOD{0.45f, 0.9f, 0.5f};
    static constexpr Color BAD{1.0f, 0.45f, 0.45f};

    // --- fonts and text scales ---------------------------------------------
    static constexpr const char* DISPLAY_FONT = "Fonts/QelMenuFont.ttf";
    static constexpr int DISPLAY_1X = 26;
    static constexpr int DISPLAY_2X = 53;
    static constexpr const char* BODY_FAMILIES = "Segoe UI, Noto Sans, Helvetica Neue, Arial, sans-serif";
    static constexpr int BOLD_WEIGHT = 700;
    static constexpr const char* LOGO = "Main Menu Assets/Logo/logo.png";
    static constexpr const char* BUILD_STAMP = "build_id.json";
    static constexpr std::size_t MAX_STAMP_BYTES = 64 * 1024;
    static constexpr double SCALE_MIN = 0.75;
    static constexpr double SCALE_MAX = 2.0;
    static constexpr std::array<TextSizeRow, 5> TEXT_SIZES = {{
        {"Small", 0.9}, {"Normal", 1.0}, {"Large", 1.15}, {"Larger", 1.3}, {"Largest", 1.5},
    }};

    // The one table of book colours and ability books lives with the spell
    // catalogue; the kit reads it from there.
    static constexpr const auto& BOOK_COLOURS = BookColours::BOOK_COLOURS;
    static constexpr const auto& ABILITY_BOOK = BookColours::ABILITY_BOOK;
    static constexpr Color ELEMENT_FALLBACK = Color::from_rgba8(208, 190, 128);

    static FontHandle body_font();
    static FontHandle bold_font();
    // The packaged display font; the bold font stands in when it is missing
    // or not a usable TrueType file.
    static FontHandle display_font();
    static int display_size(int size_px);
    static int fs(int px);
    static int chat_fs(int px);
    static double text_scale();
    static double chat_scale();
    static void set_text_scale(double v);
    static void set_chat_scale(double v);
    static void scale_theme(Theme* theme);

    static int book_of_spell(int spell_id);
    static Color book_colour(int book);
    static Color element_colour(int spell_id, Color fallback = ELEMENT_FALLBACK);

    static const std::string& version();
    static std::string version_text();
    static std::string version_mismatch();
    // The version a build stamp's text gives an exported build: its
    // "version" as text, "" when the stamp is not a JSON object or has none.
    static std::string version_from_stamp(std::string_view text);
    static std::string version_text_for(const std::string& version);
    static std::string version_mismatch_for(const std::string& version);

    // --- colour operations (UiColour) ---------------------------------------
    static Color darken(Color c, float k);
    static Color lighten(Color c, float k);
    static Color blend(Color a, Color b, float t);
    static double luminance(Color c);

    // --- interface colour and backdrop ---------------------------------------
    static constexpr const char* BACKDROP_GROUP = "ui_backdrop";
    static constexpr const char* BACKDROP_ROLE = "backdrop_role";
    static constexpr const char* SKY_SHADER = "shaders/lobbybackground.glsl";
    static constexpr const char* STAR_SHADER = "shaders/LobbyStars.glsl";
    static constexpr const char* STAR_PICTURE = "Lobby assets/bigstars.png";
    static constexpr float STAR_OPACITY = 0.55f;
    static constexpr int STAR_TILE = 256;
    static constexpr float BLUR_DEFAULT = 0.7f;
    static constexpr float BLUR_MAX = 5.0f;
    static constexpr double TINT_TOLERANCE = 1e-4;
    // The blur of the arena picture layer: a weighted mean of (2n + 1)^2
    // samples, n = int(3 * blur_amount) + 1, weights 1 / (1 + |x| + |y|).
    static const char* const MAP_BLUR_SHADER;

    static std::string ui_theme_choice();
    static std::string ui_theme();
    static void set_ui_theme(std::string_view name);
    static Color tint(Color c);
    // tint under a given theme entry (none: unchanged), for painters that
    // tint many colours under one theme.
    static Color tint_with(const UiThemeEntry* theme, Color c);
    static Color ink() { return tint(INK); }
    static Color card() { return tint(CARD); }
    static std::string backdrop();
    static void set_backdrop(std::string_view name, SceneTree* tree = nullptr);
    static bool is_backdrop(std::string_view name);
    static Image backdrop_thumbnail(std::string_view name, int w = 72, int h = 36);
    // Adds the sky, picture, star and vignette layers; returns the star layer.
    static Control* background(Node* parent);
    static void drift(Control* stars, double delta);
    // Paints one backdrop layer for the backdrop in force.
    static void _paint_backdrop(Control* layer);
    static float clamp_blur(float amount);
    // The material of the picture layer, blur clamped to 0..5.
    static ShaderMaterial blur_material(float amount = BLUR_DEFAULT);

    // Window mode goes to this window; none (headless) makes it a no-op.
    static void attach_window(GlWindow* window);
    static bool fullscreen();
    static void set_fullscreen(bool on);
    static void apply_window_mode();

    // Brings a shared theme to the interface colour in force (style boxes
    // only): the project-wide theme from a fresh popup build, any other
    // from a fresh menu build.
    static void retint_theme(Theme* theme);

    // --- widget factories ---------------------------------------------------
    static std::unique_ptr<Label> label(std::string text, int size_px, Color color = TEXT, bool display = false);
    static std::unique_ptr<Button> button(std::string text, int size_px, bool primary = false);
    static std::unique_ptr<Button> link(std::string text, int size_px = 15);
    static std::unique_ptr<LineEdit> field(std::string placeholder, bool secret = false);
    static std::unique_ptr<OptionButton> option(const std::vector<std::string>& items, int selected = 0);
    static StyleBoxRef card_style(Color fill = CARD, int radius = 14);

    // Forgets every cached setting and font (tests, and a change of user
    // data folder).
    static void reset_caches();
};

}  // namespace qel
