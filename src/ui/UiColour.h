#pragma once
// The colour operations every screen of the kit shares. They work on the
// stored components of a Color (no gamma step), so two screens that darken
// the same colour by the same amount always agree.

#include "platform/gfx/Color.h"

namespace qel {

struct Hsv {
    double h = 0.0;  // 0..1
    double s = 0.0;
    double v = 0.0;
};

class UiColour {
public:
    // Red, green and blue times 1 - k; alpha unchanged.
    static Color darken(Color c, float k);
    // Red, green and blue moved toward 1 by k; alpha unchanged.
    static Color lighten(Color c, float k);
    // Every component, alpha included, from a toward b by t.
    static Color blend(Color a, Color b, float t);
    static double luminance(Color c);
    static Hsv to_hsv(Color c);
    static Color from_hsv(const Hsv& hsv, float alpha);
    // Source-over compositing of straight-alpha colours; transparent black
    // when nothing is left.
    static Color over(Color top, Color base);
};

}  // namespace qel
