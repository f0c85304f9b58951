/*
 * Plain arithmetic on colour components: shading, mixing, brightness, the trip to hue, saturation
 * and value and back, and layering one colour over another. The functions keep no state, and
 * to_hsv drops alpha, so from_hsv has to be given it again.
 */
#include "ui/UiColour.h"

#include <algorithm>
#include <cmath>

namespace qel {

Color UiColour::darken(Color c, float k) {
    const float f = 1.0f - k;
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color UiColour::lighten(Color c, float k) {
    return {c.r + (1.0f - c.r) * k, c.g + (1.0f - c.g) * k, c.b + (1.0f - c.b) * k, c.a};
}

Color UiColour::blend(Color a, Color b, float t) { return a.lerp(b, t); }

double UiColour::luminance(Color c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

Hsv UiColour::to_hsv(Color c) {
    const double r = c.r, g = c.g, b = c.b;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    const double delta = mx - mn;
    Hsv out;
    out.v = mx;
    out.s = mx > 0.0 ? delta / mx : 0.0;
    // A grey has no hue; leaving here keeps h at 0 and avoids dividing by a zero delta.
    if (delta <= 0.0) return out;
    double h;
    if (mx == r) h = (g - b) / delta;
    else if (mx == g) h = 2.0 + (b - r) / delta;
    else h = 4.0 + (r - g) / delta;
    h /= 6.0;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6 = -0.083, wrapped to
    // 0.917.
    if (h < 0.0) h += 1.0;
    out.h = h;
    return out;
}

Color UiColour::from_hsv(const Hsv& hsv, float alpha) {
    // Whole turns are dropped, so a hue of -0.25 becomes 0.75 and 1.0 becomes 0.
    double h = hsv.h - std::floor(hsv.h);
    const double s = std::clamp(hsv.s, 0.0, 1.0);
    const double v = hsv.v;
    const double hh = h * 6.0;
    const int sector = static_cast<int>(hh) % 6;
    const double f = hh - std::floor(hh);
    const double p = v * (1.0 - s), q = v * (1.0 - s * f), t = v * (1.0 - s * (1.0 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
    return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), alpha};
}

Color UiColour::over(Color top, Color base) {
    const float a = top.a + base.a * (1.0f - top.a);
    if (a <= 0.0f) return Color::transparent();
    // The base counts only where the top lets it through. Half-transparent white over opaque black
    // has a = 1 and wb = 0.5, giving mid grey.
    const float wb = base.a * (1.0f - top.a);
    return {(top.r * top.a + base.r * wb) / a, (top.g * top.a + base.g * wb) / a, (top.b * top.a + base.b * wb) / a, a};
}

}  // namespace qel
