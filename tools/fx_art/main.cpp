// Draws the effect pictures of the match from shapes and noise with fixed
// seeds: the puff sheets, the explosion sheets, the storm cloud frames and
// the stun birds. Run by hand; its output is committed.
//
//   qel-fx-art <content folder>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/det/Pcg32.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"

using namespace qel;
namespace fs = std::filesystem;

namespace {

// Channels are fractions from 0 to 1; blend scales them to bytes, so a value above 1 must be cut
// before it gets there.
struct Rgb {
    double r, g, b;
};

// Gives a at t = 0 and b at t = 1. t is not clamped here, so callers keep it within 0 to 1.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Adds a colour with coverage `a` over what is there (straight alpha "over").
void blend(Image& img, int x, int y, Rgb c, double a) {
    // Besides clipping, this keeps oa above zero: with no coverage over a clear pixel, the
    // division in ch would be 0 / 0.
    if (!img.in_bounds(x, y) || a <= 0) return;
    a = std::min(a, 1.0);
    const Color8 d = img.get_pixel(x, y);
    const double da = d.a / 255.0;
    // Coverage 0.5 over a pixel of alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The new colour then
    // weighs 0.5 / 0.75, two thirds, and the old one a third.
    const double oa = a + da * (1 - a);
    auto ch = [&](double s, std::uint8_t dc) {
        return static_cast<std::uint8_t>(std::lround((s * a + dc / 255.0 * da * (1 - a)) / oa * 255.0));
    };
    img.set_pixel(x, y, Color8{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<std::uint8_t>(std::lround(oa * 255))});
}

// A lumpy, shaded ball: several soft discs, lit from the top left, with grain.
void ball(Image& img, double cx, double cy, double r, Rgb lit, Rgb dark, double alpha, Pcg32& rng, int lumps = 4) {
    // Each lump sits up to 0.35 r off the centre with a radius of 0.55 r to 0.9 r, so a ball can
    // reach 1.25 r from its centre.
    for (int k = 0; k < lumps; ++k) {
        // The order of the draws is part of the picture: angle, offset, radius, then one grain
        // value per pixel inside the disc. One draw more or less changes everything later from the
        // same generator.
        const double a = rng.next_real() * 6.2831853;
        const double off = r * 0.35 * rng.next_real();
        const double lx = cx + std::cos(a) * off, ly = cy + std::sin(a) * off;
        const double lr = r * (0.55 + 0.35 * rng.next_real());
        for (int y = static_cast<int>(ly - lr) - 1; y <= static_cast<int>(ly + lr) + 1; ++y)
            for (int x = static_cast<int>(lx - lr) - 1; x <= static_cast<int>(lx + lr) + 1; ++x) {
                // Distances are measured from the pixel's centre, hence the half.
                const double dx = x + 0.5 - lx, dy = y + 0.5 - ly;
                const double d = std::sqrt(dx * dx + dy * dy) / lr;
                if (d >= 1) continue;
                // The disc's middle gets 0.5. At the top left edge dx + dy is about -1.41 lr,
                // which gives 1 after the clamp; the opposite edge gives 0.
                const double shade = std::clamp(0.5 - (dx + dy) / (2.8 * lr), 0.0, 1.0);
                const double grain = 0.85 + 0.3 * rng.next_real();
                Rgb c = mix(dark, lit, shade);
                // Grain can raise a channel by up to 15 percent, and above 1 it would no longer
                // fit the byte blend casts it to.
                c = {std::min(1.0, c.r * grain), std::min(1.0, c.g * grain), std::min(1.0, c.b * grain)};
                // Coverage is full out to two thirds of the radius and then falls to zero at the
                // rim. With 4 lumps and alpha 1 a disc covers 0.5, so two overlapping ones reach
                // 0.75 and the middle grows denser than the edge.
                blend(img, x, y, c, alpha * std::min(1.0, (1 - d) * 3.0) / lumps * 2.0);
            }
    }
}

// One row of `frames` cells of `cell` px: a puff that swells and fades.
void puff_row(Image& img, int row, int frames, int cell, Rgb lit, Rgb dark, std::uint64_t seed) {
    // A generator per row keeps a change in one row from altering the others.
    Pcg32 rng(seed);
    for (int f = 0; f < frames; ++f) {
        // The last frame lands exactly on t = 1, so frames must be at least 2.
        const double t = static_cast<double>(f) / (frames - 1);
        // For a 16 px cell the radius grows from 3.52 to 7.36 while the alpha falls from 1 to 0.2.
        const double r = cell * (0.22 + 0.24 * t);
        ball(img, f * cell + cell / 2.0, row * cell + cell / 2.0, r, lit, dark, 1.0 - 0.8 * t, rng);
    }
}

// Eight 100 x 100 cells: a flash, a fireball and a cloud of debris.
Image explosion(Rgb core, Rgb rim, Rgb smoke, std::uint64_t seed, bool sparks) {
    Image img(800, 100);
    Pcg32 rng(seed);
    for (int f = 0; f < 8; ++f) {
        const double t = f / 7.0;
        const double cx = f * 100 + 50, cy = 50;
        // Both colours drift towards smoke, so in the last frame they are equal and only the grain
        // varies.
        ball(img, cx, cy, 16 + 30 * t, mix(core, smoke, t), mix(rim, smoke, t), 1.0 - 0.85 * t, rng, 7);
        // The white flash shows in frames 0 to 3 only, since 4 / 7 is past the half.
        if (t < 0.5) ball(img, cx, cy, 10 + 12 * t, {1, 1, 1}, core, 1.0 - 2 * t, rng, 3);
        const int bits = 14;
        for (int k = 0; k < bits; ++k) {
            // The bits are about 0.45 radians apart and the jitter stays below 0.3, so they never
            // swap places.
            const double a = 6.2831853 * k / bits + rng.next_real() * 0.3;
            const double d = (12 + 34 * t) * (0.7 + 0.3 * rng.next_real());
            const double bx = cx + std::cos(a) * d, by = cy + std::sin(a) * d;
            // A spark is five pixels trailing back towards the centre, each fainter than the one
            // before.
            if (sparks) {
                for (int s = 0; s < 5; ++s)
                    blend(img, static_cast<int>(bx - std::cos(a) * s), static_cast<int>(by - std::sin(a) * s),
                          {0.8, 0.9, 1.0}, (1 - t) * (1 - s / 5.0));
            } else {
                ball(img, bx, by, 2.5 + 2 * (1 - t), rim, smoke, 1 - t * 0.7, rng, 2);
            }
        }
    }
    return img;
}

// Four 128 x 128 storm cloud frames at columns 4..7 of a 1024 x 128 sheet.
Image clouds() {
    Image img(1024, 128);
    for (int f = 0; f < 4; ++f) {
        // Each frame has its own seed, so it can be redrawn without disturbing its neighbours.
        Pcg32 rng(0xc10d + static_cast<std::uint64_t>(f));
        const double x0 = (4 + f) * 128;
        for (int k = 0; k < 14; ++k) {
            const double x = x0 + 14 + rng.next_real() * 100;
            const double y = 40 + rng.next_real() * 30 + std::sin((k + f) * 0.9) * 4;
            ball(img, x, y, 14 + rng.next_real() * 14, {0.78, 0.8, 0.86}, {0.32, 0.34, 0.42}, 0.9, rng, 3);
        }
    }
    return img;
}

// A small bird, wings up or down, in a 40 x 40 picture centred on its body.
Image bird(bool wings_up) {
    Image img(40, 40);
    const Rgb body{0.98, 0.85, 0.2}, edge{0.45, 0.3, 0.05};
    for (int y = 17; y <= 22; ++y)
        for (int x = 15; x <= 24; ++x) {
            // Centred between pixels, the ellipse covers columns 15 to 24 and rows 17 to 22
            // evenly.
            const double dx = (x - 19.5) / 5.0, dy = (y - 19.5) / 3.0;
            if (dx * dx + dy * dy <= 1.0) blend(img, x, y, dx * dx + dy * dy > 0.6 ? edge : body, 1.0);
        }
    blend(img, 25, 18, body, 1), blend(img, 26, 18, edge, 1), blend(img, 27, 19, {0.9, 0.5, 0.1}, 1);
    blend(img, 24, 18, {0, 0, 0}, 1);  // the eye
    for (int i = 0; i < 6; ++i) {
        // The wing bends after the third pixel: raised, its rows run 17, 17, 16, 15, 13, 12;
        // lowered, 21, 21, 22, 23, 25, 26.
        const int wy = wings_up ? 17 - i / 2 - (i > 2 ? i - 2 : 0) : 21 + i / 2 + (i > 2 ? i - 2 : 0);
        blend(img, 17 + i, wy, edge, 1);
        blend(img, 17 + i, wings_up ? wy + 1 : wy - 1, body, 1);
    }
    blend(img, 14, 19, edge, 1), blend(img, 13, 20, edge, 1);  // the tail
    return img;
}

bool save(const fs::path& root, const std::string& rel, const Image& img) {
    const fs::path p = root / rel;
    // Existing folders are fine here, but a folder that cannot be made throws, so false only ever
    // means a failed PNG write.
    fs::create_directories(p.parent_path());
    if (!ImageIO::save_png(p.string(), img)) {
        std::fprintf(stderr, "cannot write %s\n", p.string().c_str());
        return false;
    }
    std::printf("%s\n", rel.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qel-fx-art <content folder>\n");
        return 2;
    }
    const fs::path root = argv[1];
    // Collected with &=, which still runs the next save after a failure; one bad file costs the
    // exit code, not the rest of the pictures.
    bool ok = true;

    // The seven pooled puff kinds, one row each: fire, smoke, storm, vine,
    // frost, stone, clockwork.
    const Rgb lit[7] = {{1, 0.85, 0.3}, {0.75, 0.75, 0.75}, {0.8, 0.85, 1}, {0.55, 0.85, 0.3},
                        {0.85, 0.95, 1}, {0.7, 0.62, 0.5}, {0.9, 0.75, 0.4}};
    // Paired with lit by index; the single sheets below reuse some of these pairs.
    const Rgb dark[7] = {{0.8, 0.2, 0.05}, {0.3, 0.3, 0.32}, {0.3, 0.35, 0.55}, {0.15, 0.4, 0.1},
                         {0.4, 0.6, 0.85}, {0.3, 0.25, 0.2}, {0.45, 0.3, 0.1}};
    // 8 cells of 16 px across and 7 rows down.
    Image puffs(128, 112);
    for (int row = 0; row < 7; ++row) puff_row(puffs, row, 8, 16, lit[row], dark[row], 0x9f00 + static_cast<std::uint64_t>(row));
    ok &= save(root, "Spells/Spell Sprite Sheet/puffs16.png", puffs);

    auto sheet = [&](const char* name, int cell, Rgb l, Rgb d, std::uint64_t seed) {
        Image img(cell * 8, cell);
        puff_row(img, 0, 8, cell, l, d, seed);
        ok &= save(root, std::string("Spells/Puff sprite sheets/") + name, img);
    };
    sheet("frostpuff.png", 16, lit[4], dark[4], 0xf057);
    sheet("stormpuff.png", 18, {0.85, 0.88, 0.98}, {0.35, 0.38, 0.55}, 0x5707);
    sheet("voidpuff.png", 16, {0.6, 0.45, 0.95}, {0.12, 0.05, 0.25}, 0x7010);
    sheet("flamepuff.png", 16, lit[0], dark[0], 0xf1a3);
    sheet("stonepuff.png", 16, lit[5], dark[5], 0x5703);

    ok &= save(root, "Spells/Explosion sprite sheets/stormexplosion.png",
               explosion({0.85, 0.9, 1}, {0.4, 0.5, 0.95}, {0.25, 0.25, 0.35}, 0xe5, true));
    ok &= save(root, "Spells/Explosion sprite sheets/stoneexplosion.png",
               explosion({1, 0.8, 0.45}, {0.55, 0.4, 0.25}, {0.3, 0.27, 0.24}, 0xe6, false));
    ok &= save(root, "Spells/Spell Sprite Sheet/128.png", clouds());
    ok &= save(root, "Spells/Misc/stun_bird_0.png", bird(true));
    ok &= save(root, "Spells/Misc/stun_bird_1.png", bird(false));
    return ok ? 0 : 1;
}
