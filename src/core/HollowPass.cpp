/*
 * Decides cell by cell whether the picture counts as black there, then rewrites alpha only. The
 * limits come from the level, passed in or looked up by level(). No alpha moves to or from zero,
 * so the verdicts stay the same and a second run at the same level changes nothing.
 */
#include "core/HollowPass.h"

#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

int HollowPass::level() {
    const int64_t v = Env::dev_integer("QEL_BLACK_CELL", BLACK_CELL_LEVEL);
    if (v >= 0 && v <= 64) return static_cast<int>(v);
    Log::warn("QEL_BLACK_CELL must be a whole number from 0 to 64, not ", v, "; using ", BLACK_CELL_LEVEL);
    return BLACK_CELL_LEVEL;
}

bool HollowPass::run(Image& img) { return run(img, level()); }

bool HollowPass::run(Image& img, int lvl) {
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0) return false;
    // At level 1 the limits are 4 and 2. Level 0 makes no cell black, because even a sum of 0
    // reaches its limit.
    const int lim = 4 * lvl;
    const int lim2 = 2 * lvl;
    uint8_t* px = img.data();
    const size_t stride = static_cast<size_t>(w) * 4;
    bool changed = false;

    for (int y = 0; y < h; y += 2) {
        const bool has_below = y + 1 < h;
        for (int x = 0; x < w; x += 2) {
            const bool has_right = x + 1 < w;
            uint8_t* tl = px + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
            // With an odd width or height the last cells lack corners; those count as undrawn.
            uint8_t* tr = has_right ? tl + 4 : nullptr;
            uint8_t* bl = has_below ? tl + stride : nullptr;
            uint8_t* br = has_right && has_below ? tl + stride + 4 : nullptr;
            const uint8_t a_tl = tl[3];
            const uint8_t a_tr = tr ? tr[3] : 0;
            const uint8_t a_bl = bl ? bl[3] : 0;
            const uint8_t a_br = br ? br[3] : 0;
            if ((a_tl | a_tr | a_bl | a_br) == 0) continue;

            auto any_at_least = [](const uint8_t* p, int limit) {
                return p[0] >= limit || p[1] >= limit || p[2] >= limit;
            };
            // A cell whose only drawn pixel is the lower-right one goes hollow at level 1 or more,
            // whatever that pixel's colour.
            bool black = !((a_tl > 0 && any_at_least(tl, lim)) || (a_tr > 0 && any_at_least(tr, lim2)) ||
                           (a_bl > 0 && any_at_least(bl, lim)));
            if (black) {
                // Pixels that pass alone can fail together: at level 1, channel values 1, 1 and 1
                // give 1 + 2 + 1 = 4, which reaches the limit.
                for (int ch = 0; ch < 3 && black; ++ch) {
                    int sum = 0;
                    if (a_tl > 0) sum += tl[ch];
                    if (a_tr > 0) sum += 2 * tr[ch];
                    if (a_bl > 0) sum += bl[ch];
                    if (sum >= lim) black = false;
                }
            }
            uint8_t* corners[4] = {tl, tr, bl, br};
            for (uint8_t* c : corners) {
                if (c == nullptr) continue;
                uint8_t& a = c[3];
                if (black) {
                    if (a != 0 && a != HOLLOW_ALPHA) {
                        a = HOLLOW_ALPHA;
                        changed = true;
                    }
                } else if (a == HOLLOW_ALPHA) {
                    a = 255;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

}  // namespace qel
