/*
 * Hangs two plank spans below the terrain profile and paints them into the picture.
 * plank_positions works out every corner in integers from the anchors and heights, and draw blits
 * them in that order. Since a blit fills just empty pixels, the land must be painted first and an
 * earlier plank wins where two overlap.
 */
#include "world/RopeBridge.h"

#include <algorithm>

namespace qel {

std::vector<RopeBridge::Plank> RopeBridge::plank_positions(const ClassicTerrainGen::MosMeta& mos,
                                                          const std::vector<int32_t>& h,
                                                          int32_t image_width) {
    std::vector<Plank> out;
    const int64_t L = static_cast<int64_t>(h.size());
    if (!mos.valid || L < 2) return out;
    const int64_t W = image_width;
    auto idx = [L](int64_t v) { return std::clamp<int64_t>(v, 0, L - 1); };
    // Anchors count in twentieths of the profile: n = 3 with 200 heights gives index 40. The clamp
    // keeps the h[] reads in range.
    const int64_t a = idx((mos.n + 1) * L / 20);
    const int64_t b = idx((mos.n2 - 2) * L / 20);
    const int64_t c = idx((mos.n2 + 2) * L / 20);
    const int64_t e = idx((mos.n3 - 1) * L / 20);
    const int64_t spans[2][4] = {
        {W * a / L, h[a] + 88LL, W * b / L, h[b] + 88LL},
        {W * c / L, h[c] + 88LL, W * e / L, h[e] + 88LL},
    };
    for (const auto& s : spans) {
        const int64_t xs = s[0], ys = s[1], xe = s[2], ye = s[3];
        const int64_t width = xe - xs;
        const int64_t rise = ye - ys;
        // Skips spans at least as steep as they are wide, which also keeps the divisions by width
        // away from zero.
        if (width <= (rise < 0 ? -rise : rise)) continue;
        for (int64_t x = xs; x < xe; x += PLANK_STEP) {
            const int64_t from_mid = width / 2 - (x - xs);
            const int64_t dist = from_mid < 0 ? -from_mid : from_mid;
            // Parabola that is 0 at the ends and width / 16 in the middle: a span 160 wide sags
            // 6400 / 640 = 10 px.
            const int64_t sag = (width * width / 4 - dist * dist) / (4 * width);
            const int64_t top = sag + ys + rise * (x - xs) / width - 10;
            out.push_back(Plank{x - PLANK_HALF, top});
        }
    }
    return out;
}

void RopeBridge::blit_plank(const RgbaView& image, const RgbaView& plank, int64_t x, int64_t y) {
    for (int64_t py = 0; py < plank.height; ++py) {
        for (int64_t px = 0; px < plank.width; ++px) {
            const uint8_t* s = plank.at(px, py);
            if (s[3] == 0) continue;
            const int64_t tx = x + px, ty = y + py;
            if (!image.inside(tx, ty)) continue;
            uint8_t* d = image.at(tx, ty);
            if (d[3] != 0) continue;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            d[3] = s[3];
        }
    }
}

void RopeBridge::draw(const RgbaView& image, const RgbaView& plank,
                      const ClassicTerrainGen::MosMeta& mos, const std::vector<int32_t>& heights) {
    if (plank.empty() || image.empty()) return;
    for (const Plank& p : plank_positions(mos, heights, image.width)) blit_plank(image, plank, p.x, p.y);
}

}  // namespace qel
