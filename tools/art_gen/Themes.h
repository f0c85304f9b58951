/*
 * make_theme() turns pairs of dark and light colours into a 256-entry palette plus Ramps that name
 * index ranges within it. ThemeBuilder hands out those ranges one after another from index 5, so
 * the order and lengths of the ramp() calls fix where each material lives. As these are the same
 * for all ten types, a material keeps its indices and only the colours behind them change. The
 * palette is copied out after the last ramp.
 */
#pragma once
// The palettes of the ten art types: four wall shades at 1..4 (the Sky
// Castles tower walls), then ramps from dark to light. No colour is near
// black, so nothing the generator draws turns passable in the terrain's
// hollow pass.

#include <array>
#include <cstdint>
#include <vector>

#include "ArtCanvas.h"

namespace qel::art {

struct Rgb {
    int r, g, b;
};

// The ramps hold indices into palette, so they make sense only together with it. wall is a drawing
// ramp of its own, separate from the four wall shades at 1 to 4.
struct Theme {
    std::vector<uint32_t> palette;  // 256 entries
    Ramp soil, grass, rock, wood, leaf, roof, wall, accent, glow, metal, cloud;
    // Painter::outline() changes only pixels whose ramp is in this list, so a new ramp must be
    // added here too or its edges stay undarkened.
    std::vector<Ramp> all() const { return {soil, grass, rock, wood, leaf, roof, wall, accent, glow, metal, cloud}; }
};

class ThemeBuilder {
public:
    // Fixed entries are written before any ramp exists, so taken() already sees them when the
    // first drawn colour is placed. Unused entries stay 0.
    ThemeBuilder() : _pal(256, 0) {
        // These four are not sorted by brightness, so they are no ramp and are addressed one by
        // one.
        const Rgb walls[4] = {{70, 66, 64}, {120, 114, 108}, {104, 100, 96}, {58, 54, 52}};
        for (int i = 0; i < 4; ++i) _pal[size_t(1 + i)] = pack(walls[i]);
        // Reserved entries the builder repaints; distinct so the packer never
        // maps a drawn colour onto them.
        _pal[251] = 0xFEFEFD;
        _pal[252] = 0xFEFDFE;
        _pal[253] = 0xABAAAB;
        _pal[254] = 0x787778;
        _pal[255] = 0x7F6F5F;
    }
    // Claims the next n indices and spreads the colours evenly, both ends included. For {60, 28,
    // 20} to {196, 98, 60} in 24 steps, the second entry is {66, 31, 22}. Indices from 251 up are
    // already in use, so all ramps together must end at 250.
    Ramp ramp(Rgb dark, Rgb light, int n) {
        Ramp r{_next, n};
        for (int i = 0; i < n; ++i) {
            // A single-step ramp takes the dark colour; without this test it would divide by zero.
            const double t = n == 1 ? 0.0 : double(i) / (n - 1);
            // Adding 0.5 before the cast rounds to the nearest value, which works because no
            // channel is negative.
            Rgb c{int(dark.r + (light.r - dark.r) * t + 0.5), int(dark.g + (light.g - dark.g) * t + 0.5),
                  int(dark.b + (light.b - dark.b) * t + 0.5)};
            // A clash is settled by flipping the lowest blue bit, an invisible change: 0x3C1C14
            // becomes 0x3C1C15. That is the only alternative tried, so one of the two must still
            // be free.
            uint32_t v = pack(c);
            while (taken(v)) v ^= 1;  // keep every entry distinct
            _pal[size_t(_next++)] = v;
        }
        return r;
    }
    std::vector<uint32_t> palette() const { return _pal; }

private:
    static uint32_t pack(Rgb c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b); }
    bool taken(uint32_t v) const {
        for (uint32_t p : _pal) {
            if (p == v) return true;
        }
        return false;
    }
    std::vector<uint32_t> _pal;
    int _next = 5;
};

// In each pair, [0] is the dark end and [1] the light end. The initialiser rows in theme_of()
// follow this member order, so both must change together.
struct ThemeColours {
    Rgb soil[2], grass[2], rock[2], wood[2], leaf[2], roof[2], wall[2], accent[2], glow[2];
};

inline Theme make_theme(const ThemeColours& c) {
    ThemeBuilder b;
    Theme t;
    // These calls must keep their order and lengths for the indices to stay put: soil gets 5 to
    // 28, grass 29 to 48, rock 49 to 68, and so on up to cloud at 181 to 194. That leaves 195 to
    // 250 free for more ramps.
    t.soil = b.ramp(c.soil[0], c.soil[1], 24);
    t.grass = b.ramp(c.grass[0], c.grass[1], 20);
    t.rock = b.ramp(c.rock[0], c.rock[1], 20);
    t.wood = b.ramp(c.wood[0], c.wood[1], 18);
    t.leaf = b.ramp(c.leaf[0], c.leaf[1], 20);
    t.roof = b.ramp(c.roof[0], c.roof[1], 16);
    t.wall = b.ramp(c.wall[0], c.wall[1], 16);
    t.accent = b.ramp(c.accent[0], c.accent[1], 16);
    t.glow = b.ramp(c.glow[0], c.glow[1], 14);
    // Metal and cloud have fixed colours, so they look alike in every theme, apart from a possible
    // flipped blue bit.
    t.metal = b.ramp({52, 52, 60}, {196, 196, 204}, 12);
    t.cloud = b.ramp({120, 122, 132}, {244, 244, 248}, 14);
    // palette() returns a copy, so a ramp added after this line would be missing from the theme.
    t.palette = b.palette();
    return t;
}

// Art types 0..9.
inline Theme theme_of(int type) {
    // Each entry reads soil, grass, rock on its first row, wood, leaf, roof on the second and
    // wall, accent, glow on the third. The table is static and set up once.
    static const ThemeColours C[10] = {
        // 0 red badlands
        {{{60, 28, 20}, {196, 98, 60}}, {{40, 70, 30}, {150, 170, 70}}, {{52, 44, 46}, {190, 170, 160}},
         {{50, 30, 20}, {160, 110, 70}}, {{30, 60, 30}, {140, 180, 80}}, {{70, 30, 30}, {200, 90, 70}},
         {{90, 70, 60}, {220, 200, 170}}, {{60, 40, 90}, {200, 150, 240}}, {{120, 60, 20}, {250, 200, 90}}},
        // 1 elven isles
        {{{40, 36, 50}, {150, 140, 150}}, {{30, 70, 60}, {120, 210, 160}}, {{50, 60, 70}, {200, 210, 220}},
         {{50, 40, 40}, {200, 180, 150}}, {{30, 70, 80}, {130, 220, 200}}, {{40, 60, 110}, {120, 170, 240}},
         {{110, 110, 120}, {240, 236, 230}}, {{80, 60, 120}, {220, 190, 250}}, {{90, 110, 40}, {250, 250, 160}}},
        // 2 goblin caves
        {{{36, 30, 24}, {140, 112, 80}}, {{40, 50, 24}, {130, 140, 60}}, {{40, 38, 40}, {150, 140, 130}},
         {{40, 26, 16}, {150, 100, 60}}, {{30, 50, 40}, {110, 150, 100}}, {{60, 40, 30}, {170, 120, 80}},
         {{70, 60, 50}, {190, 170, 140}}, {{90, 30, 60}, {230, 120, 180}}, {{120, 70, 20}, {255, 210, 100}}},
        // 3 green hills
        {{{58, 38, 24}, {176, 124, 76}}, {{30, 80, 30}, {140, 210, 80}}, {{60, 60, 64}, {190, 190, 186}},
         {{56, 36, 20}, {170, 120, 70}}, {{24, 70, 30}, {120, 200, 80}}, {{90, 30, 24}, {220, 90, 60}},
         {{120, 100, 80}, {236, 224, 196}}, {{80, 80, 140}, {180, 180, 240}}, {{140, 110, 30}, {250, 220, 110}}},
        // 4 swamp
        {{{34, 36, 24}, {120, 110, 70}}, {{40, 60, 30}, {130, 150, 60}}, {{40, 44, 40}, {140, 150, 130}},
         {{40, 32, 20}, {140, 110, 70}}, {{30, 50, 30}, {110, 140, 70}}, {{50, 50, 30}, {150, 140, 90}},
         {{60, 56, 40}, {160, 150, 110}}, {{60, 80, 90}, {160, 200, 200}}, {{80, 110, 40}, {200, 240, 120}}},
        // 5 graveyard
        {{{34, 32, 36}, {120, 112, 110}}, {{36, 48, 36}, {110, 130, 90}}, {{60, 60, 66}, {200, 200, 206}},
         {{40, 34, 30}, {130, 110, 96}}, {{40, 44, 36}, {110, 116, 90}}, {{40, 40, 56}, {120, 120, 150}},
         {{80, 80, 86}, {220, 220, 224}}, {{60, 40, 80}, {170, 130, 200}}, {{70, 100, 80}, {190, 250, 210}}},
        // 6 sky castles
        {{{70, 62, 56}, {200, 190, 176}}, {{40, 90, 40}, {150, 220, 100}}, {{70, 70, 80}, {210, 210, 220}},
         {{60, 40, 26}, {170, 120, 76}}, {{30, 80, 40}, {130, 200, 90}}, {{40, 50, 120}, {120, 140, 240}},
         {{120, 116, 110}, {244, 238, 226}}, {{150, 110, 30}, {250, 220, 120}}, {{140, 60, 40}, {250, 150, 100}}},
        // 7 sandy highlands
        {{{60, 44, 30}, {190, 150, 96}}, {{50, 90, 30}, {170, 200, 80}}, {{70, 60, 50}, {200, 180, 150}},
         {{60, 40, 24}, {190, 140, 80}}, {{40, 90, 40}, {150, 200, 90}}, {{110, 60, 20}, {240, 160, 70}},
         {{130, 110, 80}, {240, 224, 180}}, {{130, 30, 30}, {240, 90, 80}}, {{140, 120, 40}, {250, 230, 120}}},
        // 8 arcane crystals
        {{{30, 30, 60}, {110, 110, 170}}, {{40, 60, 110}, {120, 170, 230}}, {{50, 50, 70}, {170, 170, 200}},
         {{50, 40, 60}, {150, 130, 170}}, {{60, 40, 110}, {170, 130, 240}}, {{70, 30, 90}, {200, 100, 220}},
         {{80, 80, 110}, {200, 200, 230}}, {{40, 80, 120}, {160, 240, 250}}, {{110, 40, 140}, {250, 170, 250}}},
        // 9 ashen shrines
        {{{44, 40, 40}, {150, 140, 136}}, {{60, 50, 40}, {170, 150, 120}}, {{46, 44, 46}, {170, 166, 166}},
         {{50, 30, 26}, {150, 90, 70}}, {{90, 40, 30}, {220, 120, 70}}, {{70, 30, 30}, {190, 70, 60}},
         {{120, 110, 100}, {230, 220, 206}}, {{100, 80, 40}, {230, 200, 120}}, {{140, 50, 20}, {255, 170, 80}}},
    };
    // type is used as an index without a check, so the caller must keep it within 0 to 9. Each
    // call builds a new Theme from the table.
    return make_theme(C[type]);
}

}  // namespace qel::art
