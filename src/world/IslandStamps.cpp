/*
 * Finds where round stamps come to rest on a map's terrain, draws them, and scatters and blends a
 * few sprites over the picture. Walks fall through a scratch mask filled from the profile, and
 * each accepted disc goes into that mask before the next walk, so the returned list builds up the
 * same pile when apply_stamps draws it into the real picture. Stamps and decorations come from the
 * caller's ClassicRNG, so the order of the generate calls and the number of draws in them shape
 * whatever is drawn from it later. The apply calls take nothing from it.
 */
#include "world/IslandStamps.h"

#include <cstdlib>

#include "platform/log/Log.h"
#include "world/CaveShapes.h"
#include "world/TerrainColumns.h"

namespace qel {

std::vector<IslandStamps::Stamp> IslandStamps::_walk(ClassicRNG& rng,
                                                     const std::vector<int32_t>& profile,
                                                     int32_t w, int32_t h, int32_t margin,
                                                     bool drips) {
    std::vector<Stamp> out;
    // Unusable input returns before the first draw, so the generator stays where it was.
    if (profile.size() < 2 || w <= 0 || h <= 0) return out;
    std::vector<uint8_t> bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const RgbaView mask{bytes.data(), w, h};
    TerrainColumns::fill(mask, profile, margin);

    // Height of the last accepted stamp; a small y is high up. The loop ends once this is 128 or
    // less, so a first walk that is rejected ends it with an empty list, while a later one
    // rejected only for being too near a side keeps the old value and the walks go on.
    int64_t last = 0;
    int attempt = 0;
    while (true) {
        if (attempt >= MAX_STAMP_ATTEMPTS) {
            Log::error("[generate_map] ", drips ? "crystal drip" : "island cap",
                       " walk stopped after ", attempt, " attempts");
            break;
        }
        ++attempt;
        // Drips start in the middle half, caps anywhere: with w = 1920 a drip's draw is bounded by
        // 960 and shifted by 480.
        int64_t x = drips ? rng.next_bounded_fast(w / 2) + w / 4 : rng.next_bounded_fast(w);
        int64_t y = 2;
        const int64_t step = -1 + (attempt % 3);  // straight, right, left, ...
        while (y < h) {
            if (mask.inside(x, y) && mask.alpha(x, y) >= ALPHA_LAND_05) break;
            ++y;
            x += step;
            // Slanted walks wrap round the sides. Adding w turns -1 into w - 1, where % alone
            // would leave a negative column.
            x = ((x % w) + w) % w;
        }
        // Discs shrink with depth: in an arena 960 high, a landing at y = 240 gives 48 plus the
        // draw, one at y = 720 gives 16 plus the draw. The draw is made even when the walk met
        // nothing, so each attempt spends two.
        const int64_t r = 64 * (h - y) / h + rng.next_bounded_fast(16);
        if (y < h && y > r + 32 && r < x && x < w - r) {
            CaveShapes::stamp_disk(mask, x, y, r);
            out.push_back(Stamp{static_cast<int32_t>(x), static_cast<int32_t>(y),
                                static_cast<int32_t>(r)});
            last = y;
        }
        // A landing this high leaves no room for its disc, and clearing last ends the loop.
        if (y < 32 + r) last = 0;
        if (last <= 128) break;
    }
    return out;
}

std::vector<IslandStamps::Stamp> IslandStamps::generate_caps(ClassicRNG& rng,
                                                             const std::vector<int32_t>& profile,
                                                             int32_t w, int32_t h,
                                                             int32_t margin) {
    auto out = _walk(rng, profile, w, h, margin, false);
    Log::info("Generated ", out.size(), " Elven island-cap stamps");
    return out;
}

std::vector<IslandStamps::Stamp> IslandStamps::generate_drips(ClassicRNG& rng,
                                                              const std::vector<int32_t>& profile,
                                                              int32_t w, int32_t h,
                                                              int32_t margin) {
    auto out = _walk(rng, profile, w, h, margin, true);
    Log::info("Generated ", out.size(), " Arcane Crystal drip stamps");
    return out;
}

void IslandStamps::apply_stamps(const RgbaView& image, const std::vector<Stamp>& stamps) {
    for (const Stamp& s : stamps) CaveShapes::stamp_disk(image, s.cx, s.cy, s.r);
    Log::info("Applied ", stamps.size(), " stalagmite shapes to terrain");
}

std::vector<IslandStamps::Decoration> IslandStamps::generate_decorations(ClassicRNG& rng,
                                                                         int32_t w, int32_t h) {
    std::vector<Decoration> out;
    for (int roll = 0; roll < 10; ++roll) {
        Decoration d;
        d.archive = 68 + rng.next_bounded_fast(4);
        d.left = rng.next_bounded_fast(w - 256);
        d.top = rng.next_bounded_fast(h - 256);
        bool crowded = false;
        for (const Decoration& e : out) {
            // Closeness has to hold on both axes: corners at (100, 100) and (250, 400) are 150 and
            // 300 apart, so both stay.
            if (std::abs(d.left - e.left) < 192 && std::abs(d.top - e.top) < 192) {
                crowded = true;
                break;
            }
        }
        if (!crowded) out.push_back(d);
    }
    Log::info("Generated ", out.size(), " Arcane Crystal decorations (of 10 rolls)");
    return out;
}

std::pair<int32_t, int32_t> IslandStamps::decoration_offset(int archive) {
    switch (archive) {
        case 68: return {89, 198};
        case 69: return {67, 89};
        case 70: return {82, 111};
        case 71: return {40, 65};
        default: return {0, 0};
    }
}

void IslandStamps::composite_over(uint8_t* dst, const uint8_t* src) {
    // In units of 1/255: out_a = as + ad (1 - as), colour weighted likewise.
    const int64_t as = src[3];
    const int64_t ad = dst[3];
    // Example: colour 200 at alpha 128 over colour 100 at alpha 255 gives weights 32640 and 32385,
    // total 65025, colour 150 and alpha 255.
    const int64_t wa = as * 255;             // source weight * 255^2 / 255
    const int64_t wd = ad * (255 - as);      // destination weight
    const int64_t total = wa + wd;           // new alpha * 255
    // Both pixels are fully transparent; leaving here also keeps the division below from dividing
    // by zero.
    if (total == 0) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        const int64_t v = (src[c] * wa + dst[c] * wd + total / 2) / total;
        dst[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
    dst[3] = static_cast<uint8_t>((total + 127) / 255);
}

int IslandStamps::apply_decorations(const RgbaView& image, const std::vector<Decoration>& decos,
                                    const DoodadLookup& lookup) {
    int drawn = 0;
    for (const Decoration& d : decos) {
        const RgbaView sprite = lookup ? lookup(d.archive) : RgbaView{};
        if (sprite.empty()) continue;
        const auto [ox, oy] = decoration_offset(d.archive);
        for (int32_t sy = 0; sy < sprite.height; ++sy) {
            for (int32_t sx = 0; sx < sprite.width; ++sx) {
                const uint8_t* s = sprite.at(sx, sy);
                if (s[3] == 0) continue;
                const int64_t tx = int64_t(d.left) + ox + sx;
                const int64_t ty = int64_t(d.top) + oy + sy;
                // Clipped pixel by pixel, so a sprite hanging over the edge is drawn in part, and
                // one wholly outside still counts as drawn.
                if (!image.inside(tx, ty)) continue;
                composite_over(image.at(tx, ty), s);
            }
        }
        ++drawn;
    }
    Log::info("Applied ", drawn, " Arcane Crystal decorations");
    return drawn;
}

}  // namespace qel
