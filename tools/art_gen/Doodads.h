/*
 * Each method paints one sprite into a new Canvas through a short-lived Painter, takes its colours
 * from the Theme's ramps and returns the Canvas by value. Painting runs from back to front because
 * a later shape overwrites an earlier one, and outline() comes last because it needs the finished
 * silhouette. Most sizes are fractions of w and h, so one shape serves many sprite sizes. All
 * methods share a seed counter that rises by one per sprite, so an added, dropped or reordered
 * call changes the noise seed of every sprite drawn after it.
 */
#pragma once
// The decoration sprites of every art type, drawn from a few parametric
// shapes: trees, rocks, houses, towers, castles, graves, crystals, shrines.
// Every sprite stands on its bottom rows (the builders anchor doodads at
// eight tenths of their height and sink structures by their lowest row).

#include <cmath>
#include <functional>
#include <vector>

#include "Painter.h"
#include "Themes.h"

namespace qel::art {

class Doodads {
public:
    // Only a reference to the Theme is kept, so the Theme must outlive this object; keep the
    // result of theme_of() in a variable rather than passing it directly.
    Doodads(const Theme& t, uint32_t seed) : T(t), _seed(seed) {}

    Canvas tree(int w, int h, const Ramp& leaf, bool tall = false) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        const double cx = w / 2.0;
        // Trunk and side branch go first so that the crown blobs cover their upper ends.
        p.stroke(cx, h - 1, cx + w * 0.03, h * 0.35, w * 0.07, w * 0.04, T.wood);
        p.stroke(cx, h * 0.55, cx - w * 0.2, h * 0.38, w * 0.025, w * 0.015, T.wood);
        const int blobs = tall ? 5 : 4;
        for (int i = 0; i < blobs; ++i) {
            // 2.399 radians is the golden angle, about 137.5 degrees, so successive blobs spread
            // round the crown without lining up. The i * h * 0.02 term sets each later blob
            // slightly lower.
            const double a = i * 2.399;
            const double bx = cx + std::cos(a) * w * 0.18, by = h * (tall ? 0.22 : 0.3) + std::sin(a) * h * 0.1 + i * h * 0.02;
            p.blob(bx, by, w * 0.26, h * (tall ? 0.2 : 0.18), leaf, 0.3, 0.05 * (i % 2));
        }
        // The last blob sits high and has the largest bias, which gives the crown a lit top.
        p.blob(cx, h * 0.2, w * 0.28, h * 0.16, leaf, 0.3, 0.12);
        p.outline(T.all());
        return c;
    }
    Canvas pine(int w, int h, const Ramp& leaf) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        const double cx = w / 2.0;
        p.box(int(cx - w * 0.06), int(h * 0.8), int(cx + w * 0.06), h, T.wood);
        for (int i = 0; i < 4; ++i) {
            // Tiers overlap because each starts above the base of the one before. With h = 100 the
            // first spans rows 2 to 35 and the second 20 to 51; the last ends at 83, below the
            // trunk's top at 80, so no gap shows.
            const double top = h * (0.02 + 0.18 * i), bot = h * (0.35 + 0.16 * i);
            const double half = w * (0.22 + 0.09 * i);
            p.roof(cx, top, cx - half, cx + half, bot, leaf, false);
        }
        p.outline(T.all());
        return c;
    }
    Canvas bush(int w, int h, const Ramp& leaf, const Ramp* flowers = nullptr) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        for (int i = 0; i < 5; ++i) {
            // (i * 7) % 3 runs 0, 1, 2, 0, 1, which staggers the blob heights without using the
            // seed.
            p.blob(w * (0.22 + 0.14 * i), h * (0.55 + 0.08 * ((i * 7) % 3)), w * 0.2, h * 0.38, leaf, 0.35);
        }
        if (flowers) {
            for (int i = 0; i < 9; ++i) {
                // _seed was already raised when the Painter was made, so this hash uses the value
                // after the Painter's own. The bloom row then varies with the sprite while the
                // columns stay evenly spaced.
                const int x = int(w * (0.12 + 0.09 * i)), y = int(h * (0.3 + 0.4 * hash01(i, 3, _seed)));
                p.blob(x, y, 2.2, 2.2, *flowers, 0.0, 0.2);
            }
        }
        p.outline(T.all());
        return c;
    }
    Canvas boulder(int w, int h, const Ramp& rock) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.blob(w * 0.45, h * 0.55, w * 0.42, h * 0.44, rock, 0.25);
        // The smaller stone lies in front at the lower right; its slight negative bias sets it
        // apart from the big one.
        p.blob(w * 0.72, h * 0.72, w * 0.24, h * 0.26, rock, 0.25, -0.05);
        p.outline(T.all());
        return c;
    }
    Canvas pillar(int w, int h, const Ramp& stone) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(0, 0, w, int(h * 0.1), stone, 0.1);
        p.box(int(w * 0.15), int(h * 0.1), int(w * 0.85), int(h * 0.9), stone);
        for (int k = 0; k < 3; ++k) {
            // The grooves start at 0.3, 0.5 and 0.7 of the width, inside the shaft's 0.15 to 0.85.
            // They are two pixels wide at any sprite size.
            const int x = int(w * (0.3 + 0.2 * k));
            p.box(x, int(h * 0.12), x + 2, int(h * 0.88), stone, -0.3);
        }
        p.box(0, int(h * 0.9), w, h, stone, -0.05);
        p.outline(T.all());
        return c;
    }
    Canvas skull(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.blob(w * 0.5, h * 0.42, w * 0.45, h * 0.4, T.wall, 0.08, 0.1);
        p.box(int(w * 0.28), int(h * 0.7), int(w * 0.72), h, T.wall, 0.05);
        // light() returns at most 1, so a bias of -0.6 keeps the eye sockets at 0.4 or less on the
        // rock ramp, dark against the wall-coloured bone.
        p.blob(w * 0.33, h * 0.45, w * 0.11, h * 0.12, T.rock, 0.0, -0.6);
        p.blob(w * 0.67, h * 0.45, w * 0.11, h * 0.12, T.rock, 0.0, -0.6);
        // One-pixel gaps between the teeth. The + 1 is added after the cast, so a gap never rounds
        // away to nothing.
        for (int k = 0; k < 4; ++k) p.box(int(w * (0.32 + 0.1 * k)), int(h * 0.78), int(w * (0.32 + 0.1 * k)) + 1, h, T.rock, -0.4);
        p.outline(T.all());
        return c;
    }
    Canvas mushroom(int w, int h, const Ramp& cap) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        // The stem is painted before the cap, so the cap hides its upper end.
        p.box(int(w * 0.4), int(h * 0.35), int(w * 0.6), h, T.wall, 0.1);
        p.blob(w * 0.5, h * 0.3, w * 0.48, h * 0.28, cap, 0.05);
        p.box(int(w * 0.05), int(h * 0.3), int(w * 0.95), int(h * 0.42), cap, -0.2);
        for (int i = 0; i < 5; ++i) {
            p.blob(w * (0.22 + 0.14 * i), h * (0.16 + 0.06 * (i % 2)), w * 0.05, h * 0.04, T.wall, 0.0, 0.3);
        }
        p.outline(T.all());
        return c;
    }
    Canvas plant(int w, int h, const Ramp& leaf, const Ramp& bloom) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        for (int i = 0; i < 6; ++i) {
            const double x = w * (0.15 + 0.14 * i), top = h * (0.1 + 0.3 * hash01(i, 1, _seed));
            // All stems leave the same root point at the bottom centre and fan out to evenly
            // spaced tips. Each bloom follows its own stem, so a later stem can cross an earlier
            // bloom.
            p.stroke(w * 0.5, h - 1, x, top, 2.0, 1.2, leaf);
            p.blob(x, top, 3.5, 3.5, bloom, 0.0, 0.1);
        }
        p.outline(T.all());
        return c;
    }
    Canvas crystal(int w, int h, const Ramp& glow) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        const int n = 5;
        for (int i = 0; i < n; ++i) {
            const double cx = w * (0.2 + 0.15 * i), bw = w * 0.12;
            // The middle shard reaches the top row; the outer pair starts at 0.25 h and the inner
            // pair at 0.37 h.
            const double top = h * (i == 2 ? 0.0 : 0.25 + 0.12 * (i % 2));
            // Lean runs from -0.1 w to 0.1 w, outward from the centre. The tip takes all of it but
            // the foot only a fifth, so the shards spread from a close cluster.
            const double lean = (i - 2) * w * 0.05;
            p.poly({{cx - bw + lean * 0.2, double(h)}, {cx - bw * 0.8 + lean, top + h * 0.12}, {cx + lean, top},
                    {cx + bw * 0.8 + lean, top + h * 0.12}, {cx + bw + lean * 0.2, double(h)}},
                   glow, 0.05 * (i % 3));
        }
        p.outline(T.all());
        return c;
    }
    Canvas house(int w, int h, const Ramp& walls, const Ramp& roofr, bool chimney = true) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        const int wall_top = int(h * 0.45);
        // The chimney must come before the roof, which then cuts it off along the slope. For a 100
        // by 100 house it fills columns 66 to 77, and at row 20 the roof covers it up to column
        // 72.
        if (chimney) p.bricks(int(w * 0.66), int(h * 0.12), int(w * 0.78), int(h * 0.4), T.rock, 4, 3);
        p.box(int(w * 0.1), wall_top, int(w * 0.9), h, walls);
        // The base lies two rows below the top of the wall, so the join is hidden, and it runs
        // from -1 to w to give eaves wider than the walls.
        p.roof(w * 0.5, 0, -1, w, wall_top + 2, roofr);
        p.box(int(w * 0.42), int(h * 0.7), int(w * 0.58), h, T.wood, -0.2);
        p.box(int(w * 0.18), int(h * 0.6), int(w * 0.32), int(h * 0.75), T.glow, 0.0);
        p.box(int(w * 0.68), int(h * 0.6), int(w * 0.82), int(h * 0.75), T.glow, 0.0);
        p.outline(T.all());
        return c;
    }
    Canvas tower(int w, int h, const Ramp& stone, const Ramp& roofr) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.bricks(int(w * 0.15), int(h * 0.28), int(w * 0.85), h, stone, 8, 6);
        // The roof ends at 0.3 h while the bricks begin at 0.28 h; this overlap hides the upper
        // edge of the masonry.
        p.roof(w * 0.5, 0, 0, w, h * 0.3, roofr);
        p.box(int(w * 0.42), int(h * 0.42), int(w * 0.58), int(h * 0.52), T.glow);
        p.box(int(w * 0.4), int(h * 0.82), int(w * 0.6), h, T.wood, -0.2);
        p.outline(T.all());
        return c;
    }
    Canvas castle(int w, int h, const Ramp& stone, const Ramp& roofr) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.bricks(int(w * 0.12), int(h * 0.4), int(w * 0.88), h, stone, 10, 6);
        // Battlements end at int(h * 0.4), the same expression as the wall's top, so no row is
        // left open. The first and last, at 0.12 w and 0.77 w, are later covered by the side
        // towers, which leaves four in view.
        for (int k = 0; k < 6; ++k) {
            const int x = int(w * (0.12 + 0.13 * k));
            p.box(x, int(h * 0.34), x + int(w * 0.07), int(h * 0.4), stone, 0.05);
        }
        for (double side : {0.0, 0.76}) {
            p.bricks(int(w * side), int(h * 0.2), int(w * (side + 0.24)), h, stone, 8, 6);
            p.roof(w * (side + 0.12), 0, w * side - 2, w * (side + 0.24) + 2, h * 0.22, roofr);
        }
        p.box(int(w * 0.42), int(h * 0.68), int(w * 0.58), h, T.wood, -0.25);
        // A flat blob centred on the top row of the door rounds it into an arch.
        p.blob(w * 0.5, h * 0.68, w * 0.08, h * 0.05, T.wood, 0.0, -0.25);
        p.outline(T.all());
        return c;
    }
    Canvas fence(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        // Posts are four pixels wide and twelve apart at any size. The bound keeps x at w - 4 or
        // less, so a post is never cut off: w = 40 gives posts at 2, 14 and 26.
        for (int x = 2; x < w - 3; x += 12) p.box(x, int(h * 0.1), x + 4, h, T.wood);
        p.box(0, int(h * 0.3), w, int(h * 0.42), T.wood, 0.1);
        p.box(0, int(h * 0.65), w, int(h * 0.77), T.wood, 0.05);
        p.outline(T.all());
        return c;
    }
    Canvas signpost(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.44), int(h * 0.15), int(w * 0.56), h, T.wood);
        // Five points in order round the board, with the middle one forming the arrow tip on the
        // right. poly() needs this order and a convex outline.
        p.poly({{w * 0.08, h * 0.18}, {w * 0.85, h * 0.18}, {w * 0.98, h * 0.3}, {w * 0.85, h * 0.42}, {w * 0.08, h * 0.42}},
               T.wood, 0.15);
        p.outline(T.all());
        return c;
    }
    Canvas gravestone(int w, int h, bool cross) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        if (cross) {
            p.box(int(w * 0.4), 0, int(w * 0.6), h, T.rock);
            p.box(int(w * 0.1), int(h * 0.22), int(w * 0.9), int(h * 0.38), T.rock, 0.05);
        } else {
            p.box(int(w * 0.1), int(h * 0.3), int(w * 0.9), h, T.rock);
            p.blob(w * 0.5, h * 0.32, w * 0.4, h * 0.3, T.rock, 0.02);
            // The inscription lines shrink with the stone and can vanish, since box() leaves out
            // its end row: h = 20 gives rows 8 to 9, one row, but h = 10 gives 4 to 4, none.
            p.box(int(w * 0.3), int(h * 0.42), int(w * 0.7), int(h * 0.46), T.rock, -0.35);
            p.box(int(w * 0.3), int(h * 0.55), int(w * 0.7), int(h * 0.59), T.rock, -0.35);
        }
        // Soil is painted over the foot last, so the stone looks sunk into the ground.
        p.box(0, int(h * 0.9), w, h, T.soil, 0.1);
        p.outline(T.all());
        return c;
    }
    Canvas crypt(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.08), int(h * 0.35), int(w * 0.92), h, T.wall);
        p.roof(w * 0.5, 0, 0, w, h * 0.38, T.roof);
        for (int k = 0; k < 4; ++k) p.box(int(w * (0.14 + 0.22 * k)), int(h * 0.4), int(w * (0.14 + 0.22 * k)) + 5, h, T.wall, 0.15);
        // The doorway follows the columns and overwrites the parts of the two middle ones that
        // reach into it.
        p.box(int(w * 0.38), int(h * 0.55), int(w * 0.62), h, T.accent, -0.35);
        p.outline(T.all());
        return c;
    }
    Canvas dead_tree(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        const double cx = w / 2.0;
        p.stroke(cx, h - 1, cx, h * 0.25, w * 0.08, w * 0.04, T.wood);
        // Each row holds the start height, sideways reach, end height and thickness as fractions.
        // On a 100 by 100 canvas the first goes from (50, 60) to (20, 35) and tapers from radius 4
        // to 1.25. The last has no reach and extends the trunk to the top.
        const double br[5][4] = {{0.6, -0.3, 0.35, 0.025}, {0.45, 0.32, 0.22, 0.022}, {0.35, -0.25, 0.1, 0.018},
                                 {0.3, 0.2, 0.05, 0.016}, {0.25, 0.0, 0.0, 0.015}};
        for (auto& b : br) p.stroke(cx, h * b[0], cx + w * b[1], h * b[2], w * b[3] * 1.6, w * b[3] * 0.5, T.wood);
        p.outline(T.all());
        return c;
    }
    Canvas log_pile(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.06), int(h * 0.25), int(w * 0.94), h, T.wood, 0.0);
        p.blob(w * 0.94, h * 0.62, w * 0.06, h * 0.37, T.wood, 0.05, 0.25);
        // A smaller, darker blob inside the light one makes the cut end look ringed.
        p.blob(w * 0.94, h * 0.62, w * 0.03, h * 0.2, T.wood, 0.0, -0.2);
        p.blob(w * 0.3, h * 0.22, w * 0.1, h * 0.14, T.grass, 0.3);
        p.outline(T.all());
        return c;
    }
    Canvas reeds(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        for (int i = 0; i < 9; ++i) {
            const double x = w * (0.08 + 0.105 * i), top = h * (0.05 + 0.35 * hash01(i, 2, _seed));
            // Tips fan out from the middle reed: i = 0 leans six pixels left, i = 4 stands
            // straight and i = 8 leans six pixels right.
            p.stroke(x, h - 1, x + (i - 4) * 1.5, top, 1.6, 1.0, T.grass);
            // Every second reed has a seed head, five in all. Its centre is six rows below the
            // tip, so it uses 1.4 instead of 1.5 to stay near the slanting stem.
            if (i % 2 == 0) p.blob(x + (i - 4) * 1.4, top + 6, 2.5, 6, T.wood, 0.0);
        }
        p.outline(T.all());
        return c;
    }
    Canvas scarecrow(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.45), int(h * 0.15), int(w * 0.55), h, T.wood);
        p.box(int(w * 0.05), int(h * 0.32), int(w * 0.95), int(h * 0.39), T.wood);
        // The coat covers the middle of the pole and crossbar, leaving the arms and the foot
        // showing.
        p.poly({{w * 0.25, h * 0.34}, {w * 0.75, h * 0.34}, {w * 0.68, h * 0.7}, {w * 0.32, h * 0.7}}, T.roof);
        p.blob(w * 0.5, h * 0.16, w * 0.15, h * 0.1, T.wall, 0.05);
        p.roof(w * 0.5, 0, w * 0.22, w * 0.78, h * 0.1, T.grass, false);
        p.outline(T.all());
        return c;
    }
    Canvas flag(int w, int h, const Ramp& cloth) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.1), 0, int(w * 0.16), h, T.metal);
        for (int y = int(h * 0.05); y < int(h * 0.4); ++y) {
            for (int x = int(w * 0.16); x < int(w * 0.95); ++x) {
                // The cloth is set pixel by pixel, as no Painter shape has a rippled edge. The
                // wave shifts the top and bottom limits by up to two pixels and repeats about
                // every 25 columns.
                const double wave = std::sin(x * 0.25) * 2.0;
                if (y + wave < h * 0.05 || y + wave > h * 0.38) continue;
                // The shade depends on x alone and swings between 0.3 and 0.8; the offset of 1.0
                // moves the bright folds away from the crests of the edge.
                c.set(x, y, cloth.at(0.55 + 0.25 * std::sin(x * 0.25 + 1.0)));
            }
        }
        p.box(int(w * 0.02), int(h * 0.9), int(w * 0.24), h, T.rock);
        p.outline(T.all());
        return c;
    }
    Canvas lantern(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.2), int(h * 0.85), int(w * 0.8), h, T.rock);
        p.box(int(w * 0.38), int(h * 0.45), int(w * 0.62), int(h * 0.85), T.rock);
        p.box(int(w * 0.18), int(h * 0.28), int(w * 0.82), int(h * 0.48), T.rock, 0.05);
        // The lit pane is inset into the housing painted just before, whose uncovered margin forms
        // the frame.
        p.box(int(w * 0.32), int(h * 0.32), int(w * 0.68), int(h * 0.44), T.glow, 0.1);
        p.roof(w * 0.5, 0, 0, w, h * 0.3, T.rock, false);
        p.outline(T.all());
        return c;
    }
    Canvas shrine(int w, int h, int tiers) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        // Dividing by tiers + 1 leaves one share of the height for the top roof and spire. With h
        // = 100 and tiers = 3, tier_h is 25 and the walls end at rows 75, 50 and 25.
        const int tier_h = h / (tiers + 1);
        for (int k = 0; k < tiers; ++k) {
            const int bot = h - k * tier_h;
            // Each tier is 0.08 w narrower on both sides. From k = 5 the left wall edge passes the
            // right one and box() draws no wall.
            const double inset = w * (0.1 + 0.08 * k);
            p.box(int(inset + w * 0.06), bot - tier_h, int(w - inset - w * 0.06), bot, T.wall);
            p.box(int(w * 0.44), bot - int(tier_h * 0.7), int(w * 0.56), bot, T.wood, -0.2);
            // The roof peak rises into the storey above, whose wall is painted next and covers the
            // part behind it.
            p.poly({{inset - w * 0.08, double(bot - tier_h)}, {w * 0.5, double(bot - tier_h - tier_h * 0.55)},
                    {w - inset + w * 0.08, double(bot - tier_h)}},
                   T.roof);
        }
        // The spire takes the rows left above the top wall, including the remainder of the
        // division: h = 103 with three tiers gives 28 rows.
        p.box(int(w * 0.47), 0, int(w * 0.53), int(h - tiers * tier_h), T.accent);
        p.outline(T.all());
        return c;
    }
    Canvas gate(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.12), int(h * 0.15), int(w * 0.24), h, T.roof);
        p.box(int(w * 0.76), int(h * 0.15), int(w * 0.88), h, T.roof);
        // The top beam reaches just below the post tops at 0.15 h, so posts and beam join without
        // a gap.
        p.box(0, int(h * 0.06), w, int(h * 0.16), T.roof, 0.1);
        p.box(int(w * 0.06), int(h * 0.28), int(w * 0.94), int(h * 0.35), T.roof, -0.05);
        p.outline(T.all());
        return c;
    }
    Canvas obelisk(int w, int h, const Ramp& stone, const Ramp& gem) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.poly({{w * 0.2, double(h)}, {w * 0.35, h * 0.12}, {w * 0.5, 0}, {w * 0.65, h * 0.12}, {w * 0.8, double(h)}}, stone);
        p.blob(w * 0.5, h * 0.3, w * 0.09, h * 0.05, gem, 0.0, 0.2);
        // The plinth comes last and covers the foot of the shaft.
        p.box(int(w * 0.05), int(h * 0.92), int(w * 0.95), h, stone, -0.1);
        p.outline(T.all());
        return c;
    }
    Canvas hut(int w, int h) {
        Canvas c(w, h);
        Painter p(c, _seed++);
        p.box(int(w * 0.14), int(h * 0.45), int(w * 0.86), h, T.wood);
        // Plank seams are one pixel wide and six apart at any size. They come before the roof and
        // door, which hide them where they overlap.
        for (int x = int(w * 0.14); x < int(w * 0.86); x += 6) p.box(x, int(h * 0.45), x + 1, h, T.wood, -0.3);
        p.roof(w * 0.5, 0, 0, w, h * 0.5, T.roof);
        p.box(int(w * 0.4), int(h * 0.66), int(w * 0.6), h, T.wood, -0.35);
        p.outline(T.all());
        return c;
    }

private:
    const Theme& T;
    uint32_t _seed;
};

}  // namespace qel::art
