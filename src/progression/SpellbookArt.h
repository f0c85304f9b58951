#pragma once
// What the drawn spellbook paints with beyond plain shapes: rounded boxes
// (made once per look and kept, since the view asks for the same few every
// frame), one soft radial glow picture tinted for every glow, and the text
// sizes under the menu's text scale.

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/gfx/GfxHandles.h"
#include "platform/image/Image.h"
#include "platform/ui/StyleBox.h"

namespace qel {

class SpellbookArt {
public:
    // Larger menu text sizes would break the fixed design layout.
    static constexpr double TEXT_SCALE_CAP = 1.3;
    static constexpr double SHRINK_STEP = 0.5;
    static constexpr int GLOW_SIDE = 160;
    static constexpr float GLOW_CENTRE_ALPHA = 0.75f;
    static constexpr size_t MAX_BOXES = 512;

    // A design text size under the menu text scale (capped); the display
    // font keeps its size.
    static double scaled_size(double size, double text_scale, bool display);
    // The scaled size, shrunk by half steps back toward `size` while `width`
    // of it exceeds max_width (never below `size`).
    static double fitted_size(double size, double text_scale, bool display, double max_width,
                              const std::function<double(double)>& width);

    // White at GLOW_CENTRE_ALPHA in the middle fading to clear at the edge.
    static Image glow_image();
    // The glow picture, made on first use.
    static TextureHandle glow();

    // A rounded box of this fill, corner radius and edge; the same box for
    // the same look.
    StyleBoxRef box(Color fill, int radius, Color edge, float edge_width);
    size_t boxes_made() const { return _boxes.size(); }

private:
    using Key = std::tuple<uint32_t, int, uint32_t, int>;
    std::map<Key, StyleBoxRef> _boxes;
};

}  // namespace qel
