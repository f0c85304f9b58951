/*
 * Composites discs into float planes with colour premultiplied by alpha, then divides the alpha
 * out once at the end to write 8-bit RGBA. Rows come from DiscRows by way of disc_spans, and parts
 * outside the picture are clipped while drawing. A size of zero or less gives a default Image.
 */
#include "world/OriginalRaster.h"

#include <algorithm>
#include <cstdlib>

#include "core/DetMath.h"
#include "core/DiscRows.h"

namespace qel {

std::vector<std::array<int, 3>> OriginalRaster::disc_spans(int r) {
    const auto& spans = DiscRows::spans(std::abs(r));
    return std::vector<std::array<int, 3>>(spans.begin(), spans.end());
}

Image OriginalRaster::bake_discs(const std::vector<Disc>& discs, int size_x, int size_y, int origin_x,
                                 int origin_y) {
    if (size_x <= 0 || size_y <= 0) return Image();
    const size_t n = size_t(size_x) * size_t(size_y);
    std::vector<float> pr(n, 0.f), pg(n, 0.f), pb(n, 0.f), pa(n, 0.f);
    for (const Disc& d : discs) {
        const float a = float(d.alpha) / 256.0f;
        for (const auto& span : disc_spans(d.radius)) {
            const int y = origin_y + d.cy + span[0];
            if (y < 0 || y >= size_y) continue;
            for (int dx = span[1]; dx <= span[2]; ++dx) {
                const int x = origin_x + d.cx + dx;
                if (x < 0 || x >= size_x) continue;
                const size_t i = size_t(y) * size_t(size_x) + size_t(x);
                // A disc at alpha 256 replaces what lies below it; a lower one lets 1 - a of it
                // through. White at alpha 128 on an empty pixel gives pr = 0.5 and pa = 0.5,
                // stored as 255 and 128.
                pr[i] = d.r * a + pr[i] * (1.0f - a);
                pg[i] = d.g * a + pg[i] * (1.0f - a);
                pb[i] = d.b * a + pb[i] * (1.0f - a);
                pa[i] = a + pa[i] * (1.0f - a);
            }
        }
    }
    Image out(size_x, size_y);
    uint8_t* px = out.data();
    auto byte = [](float v) {
        return uint8_t(std::clamp(int(DetMath::floor(double(v) * 255.0 + 0.5)), 0, 255));
    };
    for (size_t i = 0; i < n; ++i) {
        // Skipping uncovered pixels also avoids a division by zero.
        if (!(pa[i] > 0.f)) continue;
        px[i * 4 + 0] = byte(pr[i] / pa[i]);
        px[i * 4 + 1] = byte(pg[i] / pa[i]);
        px[i * 4 + 2] = byte(pb[i] / pa[i]);
        px[i * 4 + 3] = byte(pa[i]);
    }
    return out;
}

}  // namespace qel
