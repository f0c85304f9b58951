/*
 * Averages blocks of pixels into a smaller picture, and counts the pixels at which two pictures of
 * equal size differ. Neither function keeps state. When shrunk frames are compared, the rectangles
 * must be given in shrunk pixels too.
 */
#include "FrameDiff.h"

#include <algorithm>
#include <cstdlib>

namespace qel {

Image FrameDiff::shrunk(const Image& frame, int factor) {
    if (factor <= 1 || frame.empty()) return frame;
    // Integer division drops the columns and rows left over at the right and bottom: a width of 10
    // with factor 4 gives 2, and the last two columns are not read.
    const int w = frame.width() / factor;
    const int h = frame.height() / factor;
    Image out(w, h);
    const int n = factor * factor;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < factor; ++dy) {
                const uint8_t* p =
                    frame.data() + (static_cast<size_t>(y * factor + dy) * frame.width() + x * factor) * 4;
                for (int dx = 0; dx < factor; ++dx, p += 4)
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
            }
            out.set_pixel(x, y,
                          Color8{static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                                 static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)});
        }
    return out;
}

int FrameDiff::changed(const Image& a, const Image& b, RectI area, RectI except) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    const int x0 = std::max(0, area.x);
    const int y0 = std::max(0, area.y);
    const int x1 = std::min(a.width(), area.x + area.w);
    const int y1 = std::min(a.height(), area.y + area.h);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            if (except.contains(x, y)) continue;
            const Color8 p = a.get_pixel(x, y);
            const Color8 q = b.get_pixel(x, y);
            // The step itself does not count: a channel that moves by 24 is unchanged, by 25
            // changed. Alpha is not compared.
            if (std::abs(p.r - q.r) > CHANNEL_STEP || std::abs(p.g - q.g) > CHANNEL_STEP ||
                std::abs(p.b - q.b) > CHANNEL_STEP)
                ++n;
        }
    return n;
}

}  // namespace qel
