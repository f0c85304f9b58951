#pragma once
// An RGBA8 picture: row-major, 4 bytes per pixel (r, g, b, a), no padding
// between rows, straight alpha. The terrain of a match is one of these, so the
// operations that the simulation uses (pixel access, fill, blits, flips, the
// bilinear resize) are integer-only and give the same bytes everywhere.
//
// Out-of-range access is safe: get_pixel outside the picture gives transparent
// black, set_pixel outside is ignored, and every rectangle operation is
// clipped to both pictures.

#include "platform/image/Color8.h"
#include "platform/image/RectI.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel {

enum class Interpolation { NEAREST, BILINEAR, LANCZOS };

class Image {
public:
    // Largest picture the class will allocate (1 GiB of pixels); constructing
    // a bigger one logs and gives an empty picture. Decoders apply far lower,
    // caller-given limits before they get here.
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 28;

    Image() = default;
    Image(int width, int height);  // transparent black
    Image(int width, int height, Color8 fill_color);

    // Adopts a buffer of width * height * 4 bytes; a buffer of another size
    // logs and gives an empty picture.
    static Image from_rgba(int width, int height, std::vector<uint8_t> bytes);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    RectI rect() const { return {0, 0, _width, _height}; }
    uint8_t* data() { return _pixels.data(); }
    const uint8_t* data() const { return _pixels.data(); }
    size_t byte_size() const { return _pixels.size(); }
    const std::vector<uint8_t>& bytes() const { return _pixels; }

    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    Color8 get_pixel(int x, int y) const;
    void set_pixel(int x, int y, Color8 color);

    void fill(Color8 color);
    void fill_rect(RectI rect, Color8 color);

    // Copies src_rect of src so that its top-left lands on (dst_x, dst_y);
    // pixels are replaced, alpha included. src may be this picture.
    void blit_rect(const Image& src, RectI src_rect, int dst_x, int dst_y);
    // As blit_rect, but only the pixels whose mask pixel (same coordinates in
    // mask as in src) has a non-zero alpha. mask must have src's size; another
    // size logs and copies nothing.
    void blit_rect_mask(const Image& src, const Image& mask, RectI src_rect, int dst_x, int dst_y);
    // Composites src_rect of src over this picture (source-over, straight
    // alpha), in integers:
    //   A     = sa * 255 + da * (255 - sa)                 (out alpha * 255)
    //   out_a = (A + 127) / 255
    //   out_c = (sc * sa * 255 + dc * da * (255 - sa) + A / 2) / A, 0 if A = 0
    // so an opaque source pixel replaces and a transparent one leaves the
    // destination exactly as it was.
    void blend_rect(const Image& src, RectI src_rect, int dst_x, int dst_y);

    void flip_x();  // mirror left-right
    void flip_y();  // mirror top-bottom

    // Bounding box of the pixels with non-zero alpha; {0, 0, 0, 0} when there
    // are none.
    RectI get_used_rect() const;

    // The part of the picture inside rect (clipped to the picture; empty
    // when they do not overlap).
    Image sub_image(RectI rect) const;

    // A resampled copy. A size below 1 logs and gives an empty picture; the
    // same size gives an exact copy with every filter. All filters work on
    // straight (not premultiplied) channels, each channel alone, and clamp
    // at the edges (samples past the border repeat the border pixel).
    //
    // Source coordinate of destination pixel x (pixel centres):
    //   sx = (x + 0.5) * src_w / dst_w - 0.5
    // computed exactly as the fraction ((2x + 1) * src_w - dst_w) / (2 * dst_w).
    //
    // NEAREST: source pixel floor((x + 0.5) * src_w / dst_w), in integers.
    //
    // BILINEAR (the simulation stamps with it; integer-only, so every
    // compiler and level gives the same bytes): sx < 0 clamps to 0; x0 =
    // floor(sx), x1 = min(x0 + 1, src_w - 1); the weight of x1 is the
    // fraction of sx rounded to 1/256: fx = (frac_num * 256 + den / 2) / den
    // with frac_num = num mod den (0..256; 256 puts all weight on x1). The
    // same on y. Then, per channel:
    //   top    = c00 * (256 - fx) + c10 * fx
    //   bottom = c01 * (256 - fx) + c11 * fx
    //   value  = (top * (256 - fy) + bottom * fy + 32768) >> 16
    //
    // LANCZOS (a = 3, for presentation: floating point, not bit-exact across
    // compilers): separable windowed sinc, widened by the scale factor when
    // shrinking so that every source pixel contributes; results rounded to
    // the nearest byte and clamped.
    Image resized(int width, int height, Interpolation interpolation) const;

    bool operator==(const Image& other) const {
        return _width == other._width && _height == other._height && _pixels == other._pixels;
    }

private:
    size_t _offset(int x, int y) const { return (static_cast<size_t>(y) * _width + x) * 4; }
    // Clips a copy of src_rect of a src_w x src_h picture to (dst_x, dst_y)
    // of this one; false when nothing remains.
    bool _clip_copy(int src_w, int src_h, RectI& src_rect, int& dst_x, int& dst_y) const;

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace qel
