/*
 * Builds, fills, copies, blends and mirrors RGBA8 pictures held in one byte vector. The three
 * copying operations first pass their request through _clip_copy, which leaves a rectangle that
 * lies inside both pictures, so their row loops index the bytes with no further checks. When a
 * picture is its own source, blit_rect picks a row order that suits the overlap, while the masked
 * and blended copies read from a temporary duplicate. A refused size leaves width, height and
 * buffer all empty, and the loops then do nothing.
 */
#include "platform/image/Image.h"

#include "platform/image/ImageResampler.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cstring>

namespace qel {

namespace {

bool size_allowed(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // The product is taken in 64 bits because 65536 x 65536 does not fit an int and could slip
    // under the limit.
    if (static_cast<int64_t>(width) * height > Image::MAX_PIXELS) {
        Log::warn("Image: refusing ", width, "x", height, " picture (over ", Image::MAX_PIXELS, " pixels)");
        return false;
    }
    return true;
}

}  // namespace

Image::Image(int width, int height) {
    if (!size_allowed(width, height)) return;
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

// If the size was refused, rect() is empty and the fill returns at once.
Image::Image(int width, int height, Color8 fill_color) : Image(width, height) { fill(fill_color); }

Image Image::from_rgba(int width, int height, std::vector<uint8_t> bytes) {
    Image image;
    if (!size_allowed(width, height)) return image;
    // Every offset is computed from width and height, so the buffer must match them exactly before
    // it is moved in.
    if (bytes.size() != static_cast<size_t>(width) * height * 4) {
        Log::warn("Image: ", bytes.size(), " bytes given for a ", width, "x", height, " RGBA picture");
        return image;
    }
    image._width = width;
    image._height = height;
    image._pixels = std::move(bytes);
    return image;
}

void Image::fill(Color8 color) { fill_rect(rect(), color); }

void Image::fill_rect(RectI area, Color8 color) {
    const RectI r = area.intersection(rect());
    if (r.empty()) return;
    const uint8_t px[4] = {color.r, color.g, color.b, color.a};
    uint8_t* first = _pixels.data() + _offset(r.x, r.y);
    // Only the first row is written pixel by pixel; the rows below are copies of it.
    for (int x = 0; x < r.w; ++x) std::memcpy(first + x * 4, px, 4);
    const size_t row_bytes = static_cast<size_t>(r.w) * 4;
    for (int y = 1; y < r.h; ++y) std::memcpy(_pixels.data() + _offset(r.x, r.y + y), first, row_bytes);
}

// Clips against the source first, then against this picture, moving both corners together so that
// each remaining pixel keeps its partner. Copying {-2, 0, 5, 5} of a 10x10 source to (0, 0) of a
// picture 4 wide leaves source columns 0 and 1 landing on columns 2 and 3. The reference arguments
// are changed only when the result is true.
bool Image::_clip_copy(int src_w, int src_h, RectI& src_rect, int& dst_x, int& dst_y) const {
    RectI s = src_rect.intersection({0, 0, src_w, src_h});
    if (s.empty()) return false;
    // Shift the destination by what clipping the source removed, in 64 bits:
    // positions near the int range must clip, not wrap.
    const int64_t dx = int64_t{dst_x} + (int64_t{s.x} - src_rect.x);
    const int64_t dy = int64_t{dst_y} + (int64_t{s.y} - src_rect.y);
    const int64_t x0 = std::max<int64_t>(dx, 0), y0 = std::max<int64_t>(dy, 0);
    const int64_t x1 = std::min<int64_t>(dx + s.w, _width), y1 = std::min<int64_t>(dy + s.h, _height);
    if (x1 <= x0 || y1 <= y0) return false;
    // Since x1 > x0, the shift x0 - dx is smaller than s.w, so it fits an int; the same holds for
    // y.
    s.x += static_cast<int>(x0 - dx);
    s.y += static_cast<int>(y0 - dy);
    s.w = static_cast<int>(x1 - x0);
    s.h = static_cast<int>(y1 - y0);
    src_rect = s;
    dst_x = static_cast<int>(x0);
    dst_y = static_cast<int>(y0);
    return true;
}

void Image::blit_rect(const Image& src, RectI src_rect, int dst_x, int dst_y) {
    if (!_clip_copy(src._width, src._height, src_rect, dst_x, dst_y)) return;
    const size_t row_bytes = static_cast<size_t>(src_rect.w) * 4;
    if (&src == this) {
        // Overlapping copy inside one picture: walk rows away from the overlap.
        const bool upward = dst_y > src_rect.y;
        for (int i = 0; i < src_rect.h; ++i) {
            // When the copy moves down, the last row goes first: moving rows 0..3 to row 1 from
            // the top would overwrite row 1 before it was read. memmove covers the overlap within
            // a row when the copy is sideways.
            const int row = upward ? src_rect.h - 1 - i : i;
            std::memmove(_pixels.data() + _offset(dst_x, dst_y + row),
                         _pixels.data() + _offset(src_rect.x, src_rect.y + row), row_bytes);
        }
        return;
    }
    for (int row = 0; row < src_rect.h; ++row) {
        std::memcpy(_pixels.data() + _offset(dst_x, dst_y + row),
                    src._pixels.data() + src._offset(src_rect.x, src_rect.y + row), row_bytes);
    }
}

void Image::blit_rect_mask(const Image& src, const Image& mask, RectI src_rect, int dst_x, int dst_y) {
    // Equal sizes let the rectangle clipped against src index mask as well.
    if (mask._width != src._width || mask._height != src._height) {
        Log::warn("Image: blit mask is ", mask._width, "x", mask._height, ", source is ", src._width, "x",
                  src._height);
        return;
    }
    if (!_clip_copy(src._width, src._height, src_rect, dst_x, dst_y)) return;
    if (&src == this || &mask == this) {
        // The duplicate is made after clipping, so a copy that lands outside costs nothing. In the
        // nested call neither source is this picture, so it goes one level deep, and clipping the
        // already clipped rectangle changes nothing.
        const Image copy = *this;
        blit_rect_mask(&src == this ? copy : src, &mask == this ? copy : mask, src_rect, dst_x, dst_y);
        return;
    }
    for (int row = 0; row < src_rect.h; ++row) {
        const uint8_t* s = src._pixels.data() + src._offset(src_rect.x, src_rect.y + row);
        const uint8_t* m = mask._pixels.data() + mask._offset(src_rect.x, src_rect.y + row);
        uint8_t* d = _pixels.data() + _offset(dst_x, dst_y + row);
        for (int x = 0; x < src_rect.w; ++x) {
            // Mask alpha is a switch, not a weight: 1 copies the pixel as fully as 255.
            if (m[x * 4 + 3] != 0) std::memcpy(d + x * 4, s + x * 4, 4);
        }
    }
}

void Image::blend_rect(const Image& src, RectI src_rect, int dst_x, int dst_y) {
    if (!_clip_copy(src._width, src._height, src_rect, dst_x, dst_y)) return;
    if (&src == this) {
        const Image copy = *this;
        blend_rect(copy, src_rect, dst_x, dst_y);
        return;
    }
    for (int row = 0; row < src_rect.h; ++row) {
        const uint8_t* s = src._pixels.data() + src._offset(src_rect.x, src_rect.y + row);
        uint8_t* d = _pixels.data() + _offset(dst_x, dst_y + row);
        for (int x = 0; x < src_rect.w; ++x, s += 4, d += 4) {
            const uint32_t sa = s[3];
            // Skipping here also keeps total above zero when the destination is transparent as
            // well.
            if (sa == 0) continue;
            if (sa == 255) {
                std::memcpy(d, s, 4);
                continue;
            }
            const uint32_t da = d[3];
            // The weights add up to at most 65025, so the sums below fit 32 bits. Source 200 at
            // alpha 128 over an opaque 100: sw = 32640, dw = 32385, total = 65025, giving colour
            // 150 and alpha 255.
            const uint32_t sw = sa * 255;
            const uint32_t dw = da * (255 - sa);
            const uint32_t total = sw + dw;  // > 0: sa > 0 here
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sw + d[c] * dw + total / 2) / total);
            d[3] = static_cast<uint8_t>((total + 127) / 255);
        }
    }
}

void Image::flip_x() {
    for (int y = 0; y < _height; ++y) {
        uint8_t* row = _pixels.data() + _offset(0, y);
        // The two ends meet in the middle, so the centre column of an odd width stays put.
        for (int l = 0, r = _width - 1; l < r; ++l, --r) {
            uint8_t tmp[4];
            std::memcpy(tmp, row + l * 4, 4);
            std::memcpy(row + l * 4, row + r * 4, 4);
            std::memcpy(row + r * 4, tmp, 4);
        }
    }
}

void Image::flip_y() {
    const size_t row_bytes = static_cast<size_t>(_width) * 4;
    std::vector<uint8_t> tmp(row_bytes);
    for (int t = 0, b = _height - 1; t < b; ++t, --b) {
        uint8_t* top = _pixels.data() + _offset(0, t);
        uint8_t* bottom = _pixels.data() + _offset(0, b);
        std::memcpy(tmp.data(), top, row_bytes);
        std::memcpy(top, bottom, row_bytes);
        std::memcpy(bottom, tmp.data(), row_bytes);
    }
}

RectI Image::get_used_rect() const {
    // The box starts inside out, so the first visible pixel sets all four sides; x1 still at -1
    // afterwards means there was none.
    int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
    for (int y = 0; y < _height; ++y) {
        const uint8_t* row = _pixels.data() + _offset(0, y);
        for (int x = 0; x < _width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            // Rows are visited in rising order, so the latest hit is the lowest one.
            y1 = y;
        }
    }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: visible pixels at (2, 1) and (4, 3) give {2, 1, 3,
    // 3}.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Image::sub_image(RectI area) const {
    const RectI r = area.intersection(rect());
    if (r.empty()) return {};
    Image out(r.w, r.h);
    out.blit_rect(*this, r, 0, 0);
    return out;
}

Image Image::resized(int width, int height, Interpolation interpolation) const {
    return ImageResampler::resize(*this, width, height, interpolation);
}

}  // namespace qel
