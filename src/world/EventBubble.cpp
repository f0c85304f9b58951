/*
 * Decides for each pixel of a small square whether it belongs to the outline, the band or the body
 * of a disc with a tail, then paints the parts that the asked layer holds. Callers turn a
 * direction into whole degrees and fetch the picture by them; it is built on first use and shared
 * afterwards. Pixels outside a layer's parts are not written.
 */
#include "world/EventBubble.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "core/DetMath.h"
#include "platform/image/Image.h"

namespace qel {

namespace {

constexpr double LIGHT_X = -0.6;
constexpr double LIGHT_Y = -0.8;

// Clamps to 0..1 first, so the rounded value fits a byte; 0.09 becomes 23.
uint8_t byte_of(double v) { return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0)); }

// Coordinates here are relative to the centre pixel, and (ux, uy) is the tail's direction, which
// must have unit length for the tail's measures to be in pixels.
struct Shape {
    double ux;
    double uy;
    // The extra 20 on the squared radius of 400 rounds out the disc's pixel outline.
    bool in_disc(int p, int q) const { return p * p + q * q <= EventBubble::BUBBLE_R * EventBubble::BUBBLE_R + 20; }
    bool inside(int p, int q) const {
        if (p < -EventBubble::HALF || p > EventBubble::HALF || q < -EventBubble::HALF || q > EventBubble::HALF) return false;
        if (in_disc(p, q)) return true;
        const double along = p * ux + q * uy;
        if (along < 15.0 || along > 29.0) return false;
        const double across = std::fabs(-p * uy + q * ux);
        // The tail narrows from a half-width of 7.5 px at 15 px out to 0.5 px at its tip, 29 px
        // out.
        return across <= 7.0 * (29.0 - along) / 14.0 + 0.5;
    }
    bool edge(int p, int q) const {
        return inside(p, q) && (!inside(p + 1, q) || !inside(p - 1, q) || !inside(p, q + 1) || !inside(p, q - 1));
    }
    // Starts beyond 17 px from the centre and runs to the outline, so the tail's inner pixels
    // count as band too.
    bool band(int p, int q) const { return inside(p, q) && !edge(p, q) && p * p + q * q > 17 * 17; }
    bool body(int p, int q) const { return inside(p, q) && !edge(p, q) && !band(p, q); }
    double facing(int p, int q) const {
        const double len = std::sqrt(static_cast<double>(p * p + q * q));
        // The centre has no direction; this avoids dividing by zero.
        if (len == 0.0) return 0.0;
        return (p / len) * LIGHT_X + (q / len) * LIGHT_Y;
    }
};

}  // namespace

int EventBubble::degrees_of(double x, double y) {
    int d = static_cast<int>(std::lround(std::atan2(y, x) * 180.0 / 3.141592653589793));
    // atan2 gives -180 to 180, so straight up, -90, becomes 270.
    d %= 360;
    return d < 0 ? d + 360 : d;
}

std::shared_ptr<const Image> EventBubble::build(double ux, double uy, int layer) {
    auto img = std::make_shared<Image>(SIZE, SIZE);
    const Shape s{ux, uy};
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            const int p = x - HALF;
            const int q = y - HALF;
            if (!s.inside(p, q)) continue;
            const bool is_edge = s.edge(p, q);
            const bool is_band = s.band(p, q);
            if (layer == LAYER_BASE) {
                if (is_edge) img->set_pixel(x, y, Color8{0, 0, 0, 255});
                else if (!is_band) img->set_pixel(x, y, Color8{byte_of(0.09), byte_of(0.07), byte_of(0.12), 255});
            } else if (layer == LAYER_BAND && is_band) {
                double v = 0.72 + 0.28 * s.facing(p, q);
                // Band pixels of the disc that touch the body are darkened, which gives the band
                // an inner shade.
                const bool innermost = s.in_disc(p, q) && (s.body(p + 1, q) || s.body(p - 1, q) || s.body(p, q + 1) || s.body(p, q - 1));
                if (innermost) v *= 0.72;
                const uint8_t g = byte_of(v);
                img->set_pixel(x, y, Color8{g, g, g, 255});
            } else if (layer == LAYER_SHINE && is_band) {
                const double f = s.facing(p, q);
                const bool rim = !s.inside(p + 2, q) || !s.inside(p - 2, q) || !s.inside(p, q + 2) || !s.inside(p, q - 2);
                // Shine lies only near the outline on the side facing the light. Its opacity grows
                // from 0.2 at f = 0.55 to 0.75 at f = 1.
                if (rim && f > 0.55) img->set_pixel(x, y, Color8{255, 255, 255, byte_of(0.55 * (f - 0.55) / 0.45 + 0.2)});
            }
        }
    }
    return img;
}

std::shared_ptr<const Image> EventBubble::picture(int degrees, int layer) {
    static std::mutex guard;
    static std::map<std::pair<int, int>, std::shared_ptr<const Image>> cache;
    degrees %= 360;
    if (degrees < 0) degrees += 360;
    // Checked before the cache is touched, so a bad layer leaves no empty slot behind.
    if (layer < LAYER_BASE || layer > LAYER_SHINE) return nullptr;
    // Held through the build as well, so two threads cannot build the same slot at once.
    const std::lock_guard<std::mutex> lock(guard);
    auto& slot = cache[{degrees, layer}];
    if (!slot) {
        const double a = degrees * 3.141592653589793 / 180.0;
        slot = build(DetMath::cos(a), DetMath::sin(a), layer);
    }
    return slot;
}

}  // namespace qel
