#pragma once
// The classic recolouring of key-coloured pictures, in whole numbers: red
// shades take the primary colour, green shades the secondary, blue shades the
// hair colour and greys the skin colour; every other colour stays. One CPU
// rule that every figure (the match's wendrels, minions and familiars, the
// menus' figure) goes through, so a pixel looks the same everywhere.
//
// `halve`: a piece drawn at half its size is baked at half resolution from
// the top-left pixel of every 2 x 2 block, so nearest sampling shows whole
// picture pixels and never a blend of key colours.

#include <cstdint>

#include "platform/gfx/Color.h"
#include "platform/image/Color8.h"
#include "platform/image/Image.h"

namespace qel {

class ClassicRecolour {
public:
    struct Palette {
        Color8 primary{255, 255, 255, 255};
        Color8 secondary{255, 255, 255, 255};
        Color8 hair{255, 255, 255, 255};
        Color8 skin{255, 255, 255, 255};
        bool operator==(const Palette&) const = default;
        static Palette of(Color primary, Color secondary, Color hair, Color skin);
    };
    // What a key colour that comes out pure black is drawn as.
    static constexpr Color8 NEAR_BLACK{1, 1, 0, 255};

    static Color8 pixel(Color8 in, const Palette& palette);
    static Image apply(const Image& picture, const Palette& palette, bool halve = false);
};

}  // namespace qel
