#pragma once
// One vertex of the batched canvas geometry: a position in target pixels
// (y down), a texture coordinate (0..1 across the texture) and a colour.

namespace qel {

struct CanvasVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

}  // namespace qel
