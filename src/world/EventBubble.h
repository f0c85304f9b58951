#pragma once
// The pictures of the event marker's bubbles: a dark disc with a lit grey
// band and a tail pointing along the strike's travel, in three layers (the
// base, the band to be tinted with the seat colour, the white shine). Built
// by integer pixel rules and cached process-wide by [whole degrees, layer].

#include <memory>

namespace qel {

class Image;

class EventBubble {
public:
    static constexpr int BUBBLE_R = 20;
    static constexpr int BAND = 3;
    static constexpr int TAIL = 9;
    static constexpr int TAIL_W = 7;
    static constexpr int HALF = 29;
    static constexpr int SIZE = 2 * HALF + 1;  // 59
    enum Layer { LAYER_BASE = 0, LAYER_BAND = 1, LAYER_SHINE = 2 };

    // The layer's picture for a travel direction in whole degrees (0 = +x, 90 = +y, down).
    static std::shared_ptr<const Image> picture(int degrees, int layer);
    static std::shared_ptr<const Image> build(double ux, double uy, int layer);
    static int degrees_of(double x, double y);
};

}  // namespace qel
