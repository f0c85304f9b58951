#pragma once
// A shot's turned footprint as whole-pixel offsets (each point floored once,
// as every test of it floors it) with the offsets' bounds, kept per turn
// table and heading, and a reader of the rock under it that skips the
// per-pixel bounds checks where the whole footprint lies on the picture.
// Main thread only, as the bot.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bot/BotSolidRows.h"
#include "combat/Silhouette.h"
#include "core/PixelTerrain.h"

namespace qel {

class BotFootprint {
public:
    struct Offset {
        int x;
        int y;
    };
    struct Pixels {
        std::vector<Offset> at;
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
        // The offsets of `at` as byte distances between alphas on a picture
        // `width` pixels wide, made on first use for that width.
        const std::vector<ptrdiff_t>& alphas_on(int width) const;
        // The offsets as rows of bits, one mask per row from y0 with bit i
        // at x0 + i; layer k holds the pixels `at` names more than k times.
        // No layers for a footprint wider than 64 pixels.
        const std::vector<std::vector<uint64_t>>& layers() const;

    private:
        mutable int _width = -1;
        mutable std::vector<ptrdiff_t> _alphas;
        mutable bool _layers_made = false;
        mutable std::vector<std::vector<uint64_t>> _layers;
    };

    // The offsets of the table's turn `heading` (the default disc without a table).
    static const Pixels& of(const Silhouette::TablePtr& table, int heading);
    // Silhouette::reach of the table's unturned points (of the default disc
    // without a table), worked out once per table.
    static double reach(const Silhouette::TablePtr& table);

    // Whether the footprint placed at (px, py) lies wholly on the terrain's picture.
    static bool on_picture(const PixelTerrain& t, const Pixels& p, int px, int py) {
        return t.terrain_image && px + p.x0 >= 0 && py + p.y0 >= 0 && px + p.x1 < t.width && py + p.y1 < t.height;
    }
    // The alpha byte of a pixel known to lie on the picture, and the
    // terrain's solid rule on it.
    static const uint8_t* alpha_at(const PixelTerrain& t, int x, int y) {
        return t.terrain_image->data() +
               (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4 + 3;
    }
    static bool solid_alpha(uint8_t a) { return a != 0 && a != PixelTerrain::HOLLOW_ALPHA; }
    // Whether any pixel of the footprint placed at (px, py), known to lie on
    // the picture, is solid.
    static bool any_solid_on_picture(const PixelTerrain& t, const Pixels& p, int px, int py) {
        const uint8_t* a = alpha_at(t, px, py);
        for (const ptrdiff_t d : p.alphas_on(t.width))
            if (solid_alpha(a[d])) return true;
        return false;
    }
    // The same, read a row of bits at a time where the terrain has rows
    // (`rows` not null) and the footprint layers.
    static bool any_solid(const BotSolidRows* rows, const PixelTerrain& t, const Pixels& p, int px, int py) {
        if (!rows || p.layers().empty()) return any_solid_on_picture(t, p, px, py);
        const std::vector<uint64_t>& once = p.layers().front();
        const int x = px + p.x0;
        // From the bottom row up: a shot mostly meets the ground from above.
        const uint64_t* row = rows->row(py + p.y1);
        for (size_t r = once.size(); r-- > 0; row -= rows->stride())
            if (BotSolidRows::window(row, x) & once[r]) return true;
        return false;
    }
    // The sums of the coordinates of the footprint's solid pixels placed at
    // (px, py), known to lie on the picture, and their count, each pixel as
    // many times as the footprint names it: exact integers in any order.
    struct Sums {
        int64_t x = 0, y = 0;
        int n = 0;
    };
    static Sums solid_sums(const BotSolidRows* rows, const PixelTerrain& t, const Pixels& p, int px, int py);
};

}  // namespace qel
