#pragma once
// A non-owning view of an RGBA8 picture (row-major, four bytes a pixel), the
// form every drawing step of the map code works on: the terrain picture, the
// scratch masks of the cap walks and the scans all expose their bytes this
// way, so the steps run over the raw array instead of pixel objects.

#include <cstdint>
#include <cstring>

namespace qel {

struct RgbaView {
    uint8_t* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;

    bool empty() const { return data == nullptr || width <= 0 || height <= 0; }
    bool inside(int64_t x, int64_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height;
    }
    uint8_t* at(int64_t x, int64_t y) const {
        return data + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    uint8_t alpha(int64_t x, int64_t y) const { return at(x, y)[3]; }
    void set(int64_t x, int64_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) const {
        uint8_t* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = a;
    }
    void set_white(int64_t x, int64_t y) const { set(x, y, 255, 255, 255, 255); }
    void clear(int64_t x, int64_t y) const { set(x, y, 0, 0, 0, 0); }
};

// Alpha byte thresholds shared by the map steps: "above 0.1" is 26 or more,
// "above 0.5" is 128 or more.
constexpr uint8_t ALPHA_LAND_01 = 26;
constexpr uint8_t ALPHA_LAND_05 = 128;

}  // namespace qel
