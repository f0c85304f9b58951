#pragma once
// The pixel-art bar button of the classic look (the pause menu, the get-ready
// and results screens): a rounded blue bar with a white outline, faint stars
// and a glossy band, and an orange label in the classic bitmap font, painted
// in code at its own pixel size and drawn at a zoom.

#include <string>
#include <string_view>

#include "platform/gfx/Color.h"
#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"
#include "platform/ui/Button.h"

namespace qel {

class ClassicButton : public Button {
public:
    static constexpr int H = 30;
    static constexpr int BAR_H = H + 2;
    static constexpr const char* FONT = "UI/Classic HUD/fonts/font.fnt";
    static constexpr int FONT_SIZE = 28;
    static constexpr int ASCENT = 24;
    static constexpr const char* STARS = "UI/Classic HUD/button_stars.png";
    static constexpr const char* SHARP_BILINEAR = "shaders/sharp_bilinear.glsl";
    static constexpr int MAX_BAR_W = 4096;

    struct StateLook {
        std::string_view state;
        Color8 top;
        Color8 bottom;
        Color8 label;
    };
    static constexpr StateLook LOOKS[3] = {
        {"on", {0x00, 0x00, 0x00, 255}, {0x5A, 0x74, 0xBC, 255}, {0xFF, 0x6A, 0x04, 255}},
        {"lit", {0x2D, 0x3A, 0x5E, 255}, {0xFE, 0xFF, 0xFC, 255}, {0xFD, 0x44, 0xDB, 255}},
        {"off", {0x00, 0x00, 0x00, 255}, {0x5A, 0x5A, 0x5A, 255}, {0x9A, 0x9A, 0x9A, 255}},
    };

    explicit ClassicButton(std::string label = "", int width = 220);

    // 0: the whole number of 32 px bars that fit the height. Set through
    // set_zoom so the minimum size follows.
    float zoom = 0.0f;
    void set_zoom(float z);

    float zoom_in_force() const;
    // "on", "lit" or "off".
    std::string_view state() const;
    int bar_width() const;
    Vector2 bar_offset() const;
    const std::string& last_key() const { return _last_key; }

    // The painted bar of width w; empty for a width out of range.
    static Image bar(int w, std::string_view state);
    // Whether a pixel of the rounded rectangle at x, y of w x h, radius r
    // lies inside it (whole pixels: squared distance at most r^2 + r).
    static bool inside_rounded(int px, int py, int x, int y, int w, int h, int r);
    static FontHandle font();

protected:
    Vector2 _minimum_size() const override;
    void _draw(CanvasCommandList& canvas) override;
    void _on_resized() override { queue_redraw(); }

private:
    TextureHandle _texture_for(const std::string& key, int w, std::string_view state);

    std::string _last_key;
    TextureHandle _last_texture;
    bool _sharp = false;
};

}  // namespace qel
