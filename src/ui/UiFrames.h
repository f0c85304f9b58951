#pragma once
// Frames of the menus painted in code: panels, buttons, text fields, the
// classic gold frame and the tooltip rings. Each is a small square picture
// used as a nine-slice box, painted once per parameter set and interface
// colour and kept for the process. Rounded shapes are painted at SS x SS
// samples per pixel from a signed distance and reduced with the Lanczos
// filter of ImageResampler (a = 3, widened by the reduction, straight
// channels), so edges stay smooth at any size; every painted colour passes
// through UiKit::tint.
//
// The frame style follows the interface colour and can be forced with the
// environment variable QEL_UI_FRAME ("gold", "rounded" or a TINTS key).

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/image/Image.h"
#include "platform/ui/StyleBoxTexture.h"

namespace qel {

struct FrameTint {
    std::string_view key;
    Color8 dark;
    Color8 mid;
    Color8 light;
};

class UiFrames {
public:
    static constexpr int SS = 3;
    static constexpr Color EDGE{0.04f, 0.015f, 0.07f, 0.92f};
    static constexpr Color GOLD_HI{1.0f, 0.9f, 0.58f};
    static constexpr Color GOLD_LO{0.66f, 0.4f, 0.12f};
    static constexpr std::string_view STYLE = "amethyst";
    static constexpr const char* ENV = "QEL_UI_FRAME";
    static constexpr const char* PIECE_CORNER = "UI/Classic HUD/frame_corner.png";
    static constexpr const char* PIECE_H = "UI/Classic HUD/frame_h.png";
    static constexpr const char* PIECE_V = "UI/Classic HUD/frame_v.png";
    // The column of frame_h and the row of frame_v that the edges repeat.
    static constexpr int PIECE_SAMPLE = 12;

    static constexpr std::array<FrameTint, 10> TINTS = {{
        {"silver", {16, 8, 28, 255}, {118, 96, 160, 255}, {236, 226, 255, 255}},
        {"bronze", {26, 10, 4, 255}, {150, 84, 40, 255}, {246, 196, 128, 255}},
        {"amethyst", {20, 4, 30, 255}, {140, 70, 190, 255}, {240, 200, 255, 255}},
        {"rose", {30, 6, 16, 255}, {176, 92, 120, 255}, {255, 214, 220, 255}},
        {"arcane", {12, 6, 40, 255}, {110, 90, 220, 255}, {200, 230, 255, 255}},
        {"frost", {6, 14, 34, 255}, {80, 140, 200, 255}, {220, 248, 255, 255}},
        {"emerald", {4, 22, 14, 255}, {52, 150, 100, 255}, {200, 255, 220, 255}},
        {"iron", {10, 10, 14, 255}, {96, 96, 112, 255}, {214, 214, 226, 255}},
        {"plum", {18, 4, 22, 255}, {110, 50, 110, 255}, {220, 170, 210, 255}},
        {"ember", {30, 4, 2, 255}, {190, 70, 30, 255}, {255, 210, 120, 255}},
    }};
    static constexpr std::array<Color8, 4> TIP_RINGS = {{
        {0, 0, 0, 255}, {179, 146, 40, 255}, {130, 106, 66, 255}, {0, 0, 0, 255},
    }};

    static const FrameTint* find_tint(std::string_view key);
    static std::string style();
    static bool squared();
    static int radius(int r);

    using Box = std::shared_ptr<StyleBoxTexture>;
    static Box panel(Color fill, int radius = 14);
    // state: "normal", "hover", "pressed" or "disabled".
    static Box button(bool gold, std::string_view state, int radius = 12);
    static Box field(bool focused, int radius = 8);
    static Box framed(Color fill, std::string_view tint = "gold");
    static Box rings(Color fill, int pad_x = 10, int pad_y = 6);

    // The pictures themselves, painted now under the colour in force.
    static Image paint_panel(Color fill, int radius);
    static Image paint_button(bool gold, std::string_view state, int radius);
    static Image paint_field(bool focused, int radius);
    // Empty when a frame piece is missing or too small.
    static Image paint_framed(Color fill, std::string_view tint);
    static Image paint_rings(Color fill);
    // A frame piece recoloured by a TINTS palette (other names: as packed).
    static const Image& piece(const char* content_path, std::string_view tint);

    // Signed distance of p to the rectangle 0,0..w,h with corner radius r.
    static double rounded_distance(double px, double py, double w, double h, double r);
    // Painted pictures held now (tests and benchmarks).
    static std::size_t cached_pictures();
    // Their pixels together.
    static std::size_t cached_pixels();
    static void clear_cache();
};

}  // namespace qel
