// Draws the art of the classic arenas from shapes, noise and shading, so the
// project ships art of its own: per art type a palette, a surface texture
// (fill, top band, underside band) and its doodads; the bank sprites with the
// bridge plank at 5; the Ashen Shrines clouds. Writes the source pictures and
// the packer's manifests under "Map Assets/Original/src/", the generator
// route's textures and doodads under "Map Assets/Maps/Levels/", and the
// palette dump "shaders/Color Palettes.txt"; and the ten arena backdrops
// under "Map Assets/Maps/Map Backgrounds/" (alone with --backdrops).
//
//   qel-art-gen <content folder>
//   qel-art-gen --backdrops <content folder>
//
// The same build writes the same pictures every time; they are committed and
// packed with qel-mapres-pack.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Backdrops.h"
#include "Doodads.h"
#include "platform/image/Image.h"
#include "platform/image/ImageIO.h"

using namespace qel;
using namespace qel::art;
namespace fs = std::filesystem;

namespace {

// The index is the art type used throughout: texture(), doodads_of() and main's loop take the same
// number. Reordering the names would send one arena's art into another's folder.
const char* LEVEL_FOLDER[10] = {"Reduro_Dudizera", "Zovud_Odova",     "Goblin_Caves",    "Grassy_Hills",
                                "Verad_Izize",     "Graveyard",       "Sky_Castles",     "Rod_Or_Areririd",
                                "Arcane_Crystals", "Ashen_Shrines"};

// Turns palette indices into opaque pixels. Index 0 means empty and is skipped, so it stays as the
// new Image left it. Palette entries are packed as 0xRRGGBB: 0x0A141E becomes red 10, green 20,
// blue 30. A negative row count means from y0 down to the bottom, and y0 + rows must not pass the
// canvas height. The palette needs an entry for each index the canvas uses.
Image to_rgba(const Canvas& c, const std::vector<uint32_t>& pal, int y0 = 0, int rows = -1) {
    if (rows < 0) rows = c.h - y0;
    Image img(c.w, rows);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < c.w; ++x) {
            const uint8_t v = c.get(x, y0 + y);
            if (v == 0) continue;
            const uint32_t col = pal[v];
            img.set_pixel(x, y, Color8{uint8_t(col >> 16), uint8_t(col >> 8), uint8_t(col), 255});
        }
    }
    return img;
}

// Creates the parent folders first, so callers can name a path in a folder that does not exist
// yet. A failed write is reported on stderr and returned as false; the caller decides whether to
// stop.
bool save(const fs::path& path, const Image& img) {
    fs::create_directories(path.parent_path());
    if (!ImageIO::save_png(path.string(), img)) {
        std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// Writes one line per entry, entry 0 and blanks included, so the line position is the palette
// index. The mask holds the number to six digits, which fits the buffer with its newline and
// terminator.
void write_palette(const fs::path& path, const std::vector<uint32_t>& pal) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path);
    for (uint32_t c : pal) {
        char line[16];
        std::snprintf(line, sizeof line, "%06X\n", c & 0xFFFFFFu);
        out << line;
    }
}

// 128 columns: rows 0..127 the tiling fill, 128..140 the top band (grass
// blades above the surface, then turf; row 140 is also the side stripe),
// 141..148 the underside band (dark rim, then hanging roots).
Canvas texture(const Theme& T, int type) {
    Canvas c(128, 149);
    // The noise layers below use seed to seed + 8. The step of 17 between types keeps those ranges
    // apart: type 0 uses 1000 to 1008 and type 1 starts at 1017.
    const uint32_t seed = 1000 + uint32_t(type) * 17;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // The weights 0.55, 0.3 and 0.15 add up to 1, so the blend stays in the range of its
            // inputs. The last vnoise argument follows the tile width divided by the cell size:
            // 128 / 16 = 8, and 128 / 6 is about 21. Change the two together.
            double n = 0.55 * vnoise(x, y, 16, seed, 8) + 0.3 * vnoise(x, y, 6, seed + 1, 21) +
                       0.15 * hash01(x, y, seed + 2);
            if (type == 6) {
                // Dressed stone blocks.
                const int row = y / 16;
                // Courses are 16 rows high and blocks 32 columns wide, with odd courses shifted by
                // half a block: joints fall at x = 0, 32, 64, 96 in course 0 and at 16, 48, 80,
                // 112 in course 1. Eight courses and four blocks fit the 128 square exactly, so
                // the bond carries on across the tile's edges.
                const bool mortar = y % 16 == 0 || (x + (row % 2) * 16) % 32 == 0;
                c.set(x, y, mortar ? T.soil.at(0.15) : T.soil.at(0.35 + 0.45 * n));
                // Stone has no pebbles, so the soil steps below are passed over.
                continue;
            }
            uint8_t v = T.soil.at(0.2 + 0.6 * n);
            const double pebble = vnoise(x, y, 5, seed + 3, 25);
            // Only the peaks of this noise become pebbles. The ramp position starts at 0.3 on the
            // pebble's rim and reaches 0.3 + 0.22 * 2.5 = 0.85 where the noise is 1, which makes
            // the middle differ from the edge.
            if (pebble > 0.78) v = T.rock.at(0.3 + (pebble - 0.78) * 2.5);
            c.set(x, y, v);
        }
    }
    const Ramp& turf = type == 9 ? T.grass : T.grass;
    for (int x = 0; x < 128; ++x) {
        // One height per column, since y is held at 0. For noise from 0 up to just under 1 the
        // blade is 2 to 7 rows high.
        const int blade = 2 + int(6 * vnoise(x, 0, 3, seed + 4, 43));
        for (int r = 0; r < 13; ++r) {
            const int y = 128 + r;
            // Rows above the blade's tip stay unset. A blade of 2 starts at row 5 of the band and
            // a blade of 7 at row 0, and both end at row 6, where the turf takes over.
            if (r < 7 - blade) continue;
            if (r < 7) {
                // The ramp position falls from 0.95 at row 0 to about 0.61 at row 6, before the
                // small random part, so tall blades end in the high part of the ramp.
                c.set(x, y, turf.at(0.55 + 0.4 * (7 - r) / 7.0 + 0.1 * hash01(x, r, seed + 5)));
            } else if (r < 11) {
                c.set(x, y, turf.at(0.5 - 0.08 * (r - 7) + 0.1 * hash01(x, r, seed + 6)));
            } else if (r == 11) {
                // A random half of the columns shows soil here, which breaks up the straight line
                // between turf and ground.
                c.set(x, y, hash01(x, r, seed + 7) < 0.5 ? turf.at(0.2) : T.soil.at(0.3));
            } else {
                c.set(x, y, T.soil.at(0.12));  // side stripe
            }
        }
        const int roots = int(5 * vnoise(x, 1, 4, seed + 8, 32));
        for (int r = 0; r < 8; ++r) {
            const int y = 141 + r;
            // Two solid rim rows. They are set in every column, so the roots below them have
            // something to hang from.
            if (r < 2) c.set(x, y, T.soil.at(0.1 + 0.05 * r));
            else if (r - 2 < roots && (x % 3 != 0)) c.set(x, y, T.wood.at(0.25 - 0.03 * r));
        }
    }
    return c;
}

// A doodad's place in the list is its kind: main names the files and looks up the flags by it.
// Types 0 to 8 give eight pictures and type 9 gives ten, and main relies on these counts. The
// braces evaluate left to right, so d is called in a fixed order. An unknown type gives an empty
// list.
std::vector<Canvas> doodads_of(const Theme& T, int type) {
    Doodads d(T, 5000 + uint32_t(type) * 101);
    std::vector<Canvas> v;
    switch (type) {
        case 0:
            v = {d.boulder(44, 34, T.rock), d.pillar(26, 84, T.wall), d.skull(40, 38), d.tree(70, 96, T.leaf),
                 d.mushroom(40, 46, T.roof), d.plant(34, 40, T.leaf, T.glow), d.hut(74, 64), d.crystal(46, 72, T.accent)};
            break;
        case 1:
            v = {d.tree(78, 120, T.leaf, true), d.bush(54, 30, T.leaf, &T.accent), d.pine(40, 96, T.grass),
                 d.plant(30, 36, T.grass, T.accent), d.boulder(40, 30, T.rock), d.mushroom(30, 34, T.roof),
                 d.boulder(60, 70, T.rock), d.lantern(24, 48)};
            break;
        case 2:
            v = {d.mushroom(60, 72, T.accent), d.mushroom(30, 34, T.roof), d.boulder(46, 36, T.rock),
                 d.crystal(34, 56, T.rock), d.hut(80, 70), d.pillar(24, 70, T.wood), d.log_pile(56, 30), d.hut(60, 56)};
            break;
        case 3:
            v = {d.signpost(36, 44), d.tower(50, 130, T.wall, T.roof), d.castle(150, 140, T.wall, T.roof),
                 d.house(92, 80, T.wall, T.roof), d.bush(50, 28, T.leaf, &T.roof), d.tree(52, 72, T.leaf),
                 d.tree(96, 132, T.leaf, true), d.fence(64, 26)};
            break;
        case 4:
            v = {d.log_pile(70, 26), d.hut(80, 74), d.house(70, 86, T.wood, T.roof, false), d.shrine(56, 64, 1),
                 d.scarecrow(40, 76), d.reeds(40, 50), d.tree(90, 120, T.leaf, true), d.hut(64, 58)};
            break;
        case 5:
            v = {d.gravestone(30, 40, false), d.gravestone(28, 46, true), d.crypt(90, 84), d.obelisk(30, 90, T.rock, T.glow),
                 d.dead_tree(70, 100), d.gravestone(50, 34, false), d.crypt(70, 100), d.obelisk(36, 74, T.wall, T.accent)};
            break;
        case 6: {
            // Copies a picture into a larger empty frame, centred across and bottom_gap rows above
            // the lower edge. A 280 x 250 source in a 320 x 376 frame with a gap of 44 starts at
            // column 20, row 82. The frame must be at least as large as the source plus the gap.
            auto framed = [](const Canvas& src, int fw, int fh, int bottom_gap) {
                Canvas f(fw, fh);
                const int ox = (fw - src.w) / 2, oy = fh - bottom_gap - src.h;
                for (int y = 0; y < src.h; ++y) {
                    for (int x = 0; x < src.w; ++x) f.set(ox + x, oy + y, src.get(x, y));
                }
                return f;
            };
            // The wall fills the bottom 44 rows, from 212 to 256, the same height as the gap left
            // under the framed castles and tower.
            Canvas parapet(250, 256);
            Painter p(parapet, 77);
            p.bricks(0, 212, 250, 256, T.wall, 12, 7);
            // Ten merlons, 14 wide, at a pitch of 25. As 250 is a multiple of 25, the last gap of
            // 11 columns leads into the first merlon of a copy set beside this one.
            for (int x = 0; x < 250; x += 25) p.box(x, 198, x + 14, 212, T.wall, 0.05);
            p.outline(T.all());
            v = {framed(d.castle(280, 250, T.wall, T.roof), 320, 376, 44), framed(d.tower(110, 300, T.wall, T.roof), 192, 376, 44),
                 parapet, framed(d.castle(200, 200, T.wall, T.accent), 256, 288, 44),
                 framed(d.boulder(110, 60, T.rock), 250, 160, 0), framed(d.bush(120, 50, T.leaf, &T.accent), 250, 160, 0),
                 framed(d.tree(90, 110, T.leaf), 250, 160, 0), framed(d.boulder(80, 44, T.soil), 250, 160, 0)};
            break;
        }
        case 7:
            v = {d.tree(64, 96, T.leaf), d.bush(44, 26, T.leaf), d.hut(70, 62), d.boulder(40, 30, T.rock),
                 d.tower(46, 110, T.wood, T.roof), d.house(80, 74, T.wall, T.roof), d.house(96, 70, T.wood, T.roof, false),
                 d.flag(36, 80, T.accent)};
            break;
        case 8:
            v = {d.crystal(60, 110, T.leaf), d.obelisk(34, 100, T.rock, T.glow), d.lantern(30, 52),
                 d.crystal(50, 50, T.accent), d.crystal(170, 220, T.accent), d.crystal(130, 90, T.leaf),
                 d.crystal(160, 120, T.glow), d.crystal(80, 70, T.accent)};
            break;
        case 9:
            v = {d.tree(80, 110, T.leaf, true), d.dead_tree(50, 60), d.shrine(80, 96, 2), d.lantern(26, 50),
                 d.obelisk(30, 70, T.wall, T.glow), d.shrine(70, 140, 3), d.boulder(48, 36, T.rock), d.gate(90, 90),
                 d.bush(50, 28, T.leaf), d.shrine(76, 86, 1)};
            break;
    }
    return v;
}

// Builds a cloud from six overlapping puffs. Both size and wave follow k: k = 0 gives 130 x 56 and
// k = 3 gives 220 x 74, and adding k inside the sine shifts the puffs' heights, so the clouds
// differ in outline as well as in scale.
Canvas cloud(const Theme& T, int k) {
    const int w = 130 + 30 * k, h = 56 + 6 * k;
    Canvas c(w, h);
    Painter p(c, 900 + uint32_t(k));
    for (int i = 0; i < 6; ++i) {
        // Centres run from 0.18 to 0.83 of the width. With 0.16 of the width to either side, the
        // row stays inside the canvas, and the spacing of 0.13 makes neighbours overlap.
        const double x = w * (0.18 + 0.13 * i), y = h * (0.55 - 0.18 * std::sin(i * 1.1 + k));
        p.blob(x, y, w * 0.16, h * 0.36, T.cloud, 0.2, 0.15);
    }
    return c;
}

// The Ashen Shrines debris: eight kinds of wreckage in 64 x 40 cells side by
// side, each kept clear of its cell's edges so a rocking piece never shows a
// neighbour: a plank, a log, a crate, a stone slab, a barrel, a broken beam, a
// shrine tile and a clump of leaves.
Canvas debris_sheet(const Theme& T) {
    constexpr int CELL_W = 64, CELL_H = 40, KINDS = 8;
    Canvas c(CELL_W * KINDS, CELL_H);
    Painter p(c, 1200);
    for (int k = 0; k < KINDS; ++k) {
        // Shapes are placed relative to the cell's left edge x0 or its centre. Kind 3 therefore
        // starts at column 192, and its slab runs from column 202 to 248, inside 192 to 256.
        const int x0 = k * CELL_W;
        const double cx = x0 + CELL_W / 2.0, cy = CELL_H / 2.0;
        switch (k) {
            case 0: p.box(x0 + 8, 16, x0 + 56, 24, T.wood); break;
            case 1: p.stroke(x0 + 10, 22, x0 + 54, 18, 5.0, 4.0, T.wood); break;
            case 2:
                p.box(x0 + 18, 8, x0 + 46, 32, T.wood, 0.05);
                p.stroke(x0 + 19, 9, x0 + 45, 31, 1.2, 1.2, T.wood);
                break;
            case 3: p.poly({{cx - 22, cy + 4}, {cx - 14, cy - 7}, {cx + 18, cy - 5}, {cx + 24, cy + 6}}, T.rock); break;
            case 4:
                p.blob(cx, cy, 12.0, 14.0, T.wood, 0.05);
                // The hoops run from x0 + 20 to x0 + 44, which is the centre plus and minus the
                // barrel's 12.
                p.box(x0 + 20, 11, x0 + 44, 13, T.metal);
                p.box(x0 + 20, 27, x0 + 44, 29, T.metal);
                break;
            case 5:
                // Two strokes with open columns between x0 + 30 and x0 + 34 make the break in the
                // beam.
                p.stroke(x0 + 8, 24, x0 + 30, 18, 3.5, 3.0, T.wood);
                p.stroke(x0 + 34, 17, x0 + 56, 12, 3.0, 2.0, T.wood);
                break;
            case 6: p.bricks(x0 + 14, 12, x0 + 50, 28, T.wall, 9, 5); break;
            default:
                // Five clumps 7 apart, alternately 3 below and 3 above the middle, so they read as
                // a loose heap instead of a row.
                for (int i = 0; i < 5; ++i) p.blob(cx - 14 + 7 * i, cy + ((i % 2) ? -3 : 3), 7.0, 5.0, T.leaf, 0.25);
                break;
        }
    }
    p.outline(T.all());
    return c;
}

// The bridge plank: greys (the builder reads their blue channel) with nails.
Canvas plank(int shade_base) {
    Canvas c(16, 16);
    for (int y = 5; y < 11; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Dividing x by 3 makes the grain three pixels long. The shade is 6 to 11 for hashes
            // below 1, and the bottom row is 3 darker to give the plank an underside.
            int g = 6 + int(6 * hash01(x / 3, y, 31)) - (y == 10 ? 3 : 0);
            if ((x == 2 || x == 13) && y == 7) g = 14;
            // The clamp keeps the index within the 16 shades that start at shade_base. Callers
            // pass 32, where main puts a ramp of just that length; a nail's 14 becomes index 46.
            c.set(x, y, uint8_t(shade_base + std::clamp(g, 0, 15)));
        }
    }
    return c;
}

// Indexed by 8 * type + doodad. The 48 values given cover types 0 to 5, and the remaining elements
// are zero by the language's rules.
const bool SLOPE[72] = {0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1,
                        1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1};
// Types 6, 7 and 8 have indices 48 to 71 and get false for all their doodads. The index must not
// be negative.
bool slope_flag(int i) {
    if (i < 48) return SLOPE[i];
    return false;
}
// Uses the same numbering as slope_flag: 14 is type 1, doodad 6. The closing range sets the flag
// for types 7 and 8 as a whole, while type 6, at 48 to 55, gets none.
bool tilt_flag(int i) {
    static const int LIST[] = {0, 2, 4, 5, 6, 14, 20, 21, 22, 23, 24, 25, 26, 27, 31, 32, 36, 37, 38, 40, 42, 46, 47};
    for (int v : LIST) {
        if (v == i) return true;
    }
    return i >= 56 && i <= 71;
}
// Type 9 has its own flags because its ten doodads go into a separate manifest. Here shrines,
// obelisk and gate are slope limited, ashen_tilt takes the trees, boulder and bush, and the
// lantern at 3 has neither flag.
bool ashen_slope(int k) { return k == 2 || k == 4 || k == 5 || k == 7 || k == 9; }
bool ashen_tilt(int k) { return k == 0 || k == 1 || k == 6 || k == 8; }

}  // namespace

// Stops at the first picture that cannot be written; those before it stay on disk.
bool write_backdrops(const fs::path& content) {
    for (const BackdropPicture& b : backdrops())
        if (!save(content / "Map Assets/Maps/Map Backgrounds" / b.file, b.image)) return false;
    return true;
}

// Exit status is 0 on success, 1 when a checked write fails and 2 for wrong usage.
int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--backdrops") return write_backdrops(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [--backdrops] <content folder>\n", argv[0]);
        return 2;
    }
    const fs::path content = argv[1];
    const fs::path src = content / "Map Assets/Original/src";
    std::ofstream main_manifest, ashen_manifest, cloud_manifest;
    // The folder must exist before the manifests are opened, because an ofstream does not create
    // folders.
    fs::create_directories(src);
    main_manifest.open(src / "map_resources.txt");
    ashen_manifest.open(src / "ashen_shrines_art.txt");
    cloud_manifest.open(src / "ashen_shrines_clouds.txt");
    main_manifest << "# Packed by qel-mapres-pack into Map Assets/Original/map_resources.bin\nmagic QELMAPRES2\n";
    ashen_manifest << "# Packed into Map Assets/Maps/Levels/Ashen_Shrines/ashen_shrines_art.bin\nmagic QELMAPRES1\n";
    cloud_manifest << "# Packed into Map Assets/Maps/Levels/Ashen_Shrines/ashen_shrines_clouds.bin\nmagic QELMAPRES1\n";

    std::ofstream dump;
    fs::create_directories(content / "shaders");
    dump.open(content / "shaders/Color Palettes.txt");
    dump << "# Map palettes of the generator route, one per level folder.\n";

    // Kept beyond the loop, since the clouds and the debris are drawn later with themes[9].
    std::vector<Theme> themes;
    std::string textures, doodads, slope, tilts;
    for (int t = 0; t < 10; ++t) {
        themes.push_back(theme_of(t));
        // Good for this pass only: the next push_back may move the elements, so the reference is
        // taken again after each one.
        const Theme& T = themes.back();
        const std::string dir = "type" + std::to_string(t);
        write_palette(src / dir / "palette.txt", T.palette);
        const Canvas tex = texture(T, t);
        if (!save(src / dir / "texture.png", to_rgba(tex, T.palette))) return 1;
        const std::vector<Canvas> dd = doodads_of(T, t);
        std::string rows;
        for (size_t k = 0; k < dd.size(); ++k) {
            const std::string name = dir + "/doodad" + std::to_string(k) + ".png";
            if (!save(src / name, to_rgba(dd[k], T.palette))) return 1;
            // Paths in the manifest are relative to the src folder, where the manifest lies too.
            rows += "pic " + name + " " + dir + "/palette.txt crop\n";
        }
        const fs::path level = content / "Map Assets/Maps/Levels" / LEVEL_FOLDER[t];
        // The three slices follow the rows of texture(): 128 + 13 + 8 = 149. If a band's height
        // changes there, the offsets here must change with it.
        save(level / "grass_dirt/dirt.png", to_rgba(tex, T.palette, 0, 128));
        save(level / "grass_dirt/grass.png", to_rgba(tex, T.palette, 128, 13));
        save(level / "grass_dirt/grass dirt.png", to_rgba(tex, T.palette, 141, 8));
        // File numbers run on across the arenas: type 8 takes 64 to 71 and type 9 takes 72 to 81.
        const int first_kind = t == 9 ? 72 : 8 * t;
        for (size_t k = 0; k < dd.size(); ++k) {
            save(level / "Doodads" / (std::to_string(first_kind + int(k)) + ".png"), to_rgba(dd[k], T.palette));
        }
        if (t == 9) {
            ashen_manifest << "array textures\npic " << dir << "/texture.png " << dir << "/palette.txt\n";
            ashen_manifest << "array doodads\n" << rows;
            std::string s, l;
            for (size_t k = 0; k < dd.size(); ++k) {
                s += ashen_slope(int(k)) ? " 1" : " 0";
                l += ashen_tilt(int(k)) ? " 1" : " 0";
            }
            ashen_manifest << "flags slope_limited" << s << "\nflags tilts" << l << "\n";
        } else {
            // Collected in strings because the main manifest lists complete arrays, textures first
            // and then doodads, while this loop produces both for one type at a time.
            textures += "pic " + dir + "/texture.png " + dir + "/palette.txt\n";
            doodads += rows;
            // The flags line up with the pictures by position alone, so types 0 to 8 must have
            // exactly eight doodads each. A ninth picture would shift the flags of the types after
            // it.
            for (size_t k = 0; k < 8; ++k) {
                slope += slope_flag(8 * t + int(k)) ? " 1" : " 0";
                tilts += tilt_flag(8 * t + int(k)) ? " 1" : " 0";
            }
        }
        if (t != 9) {
            dump << "PALETTE " << LEVEL_FOLDER[t] << "\n";
            for (size_t i = 1; i < 251; ++i) {
                // Unused slots are left out, so a line's place in the dump does not tell its
                // palette index, unlike in palette.txt.
                if (T.palette[i] == 0) continue;
                char line[16];
                std::snprintf(line, sizeof line, "%06X\n", T.palette[i]);
                dump << line;
            }
            dump << "END\n";
        }
    }
    // Bank sprites: 0..4 stones and chips, 5 the bridge plank; one grey palette.
    std::vector<uint32_t> grey(256, 0);
    // Multiplying by 0x010101 copies the value into red, green and blue.
    for (int i = 1; i < 256; ++i) grey[size_t(i)] = uint32_t(i) * 0x010101u;
    // Overwrites entries 32 to 47 with a steeper ramp from 60 to 210: index 40 becomes 60 + 80 =
    // 140. This must come after the plain ramp, and the sprites below draw from these 16 shades.
    for (int i = 0; i < 16; ++i) grey[size_t(32 + i)] = uint32_t(60 + 10 * i) * 0x010101u;
    write_palette(src / "bank/palette.txt", grey);
    std::string bank;
    for (int k = 0; k < 6; ++k) {
        Canvas c(16, 16);
        if (k == 5) {
            c = plank(32);
        } else {
            for (int y = 6; y < 14; ++y) {
                // The shapes get narrower with k: k = 0 spans columns 3 to 12 and k = 4 spans 7 to
                // 12. The remainder by 16 keeps the shade inside the ramp at 32.
                for (int x = 3 + k; x < 13 - (k % 2); ++x) c.set(x, y, uint8_t(32 + ((x * 3 + y * 5 + k) % 16)));
            }
        }
        const std::string name = "bank/bank" + std::to_string(k) + ".png";
        if (!save(src / name, to_rgba(c, grey))) return 1;
        bank += "pic " + name + " bank/palette.txt crop\n";
    }
    {
        const Canvas c = plank(32);
        Image img(20, 20);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const uint8_t v = c.get(x, y);
                if (v == 0) continue;
                const uint32_t g = grey[v] & 255;
                // Tints the grey brown and shifts it by 2, which leaves a clear border of two
                // pixels round the 16 x 16 plank. Grey 120 becomes 68, 29, 11; setting the lowest
                // bit turned blue from 10 to 11 and means it is never 0.
                img.set_pixel(x + 2, y + 2, Color8{uint8_t((g * 0x92) >> 8), uint8_t((g * 0x3F) >> 8), uint8_t(((g * 0x16) >> 8) | 1), 255});
            }
        }
        // This folder belongs to type 7, whose own doodads are numbered 56 to 63, so 66.png
        // replaces none of them.
        save(content / "Map Assets/Maps/Levels/Rod_Or_Areririd/Doodads/66.png", img);
    }
    main_manifest << "array textures\n" << textures << "array doodads\n" << doodads << "array bank16\n" << bank;
    main_manifest << "flags slope_limited" << slope << "\nflags tilts" << tilts << "\n";
    // The textures array is left empty on purpose: the pictures listed after this line fall under
    // doodads.
    cloud_manifest << "array textures\narray doodads\n";
    for (int k = 0; k < 4; ++k) {
        const std::string name = "clouds/cloud" + std::to_string(k) + ".png";
        if (!save(src / name, to_rgba(cloud(themes[9], k), themes[9].palette))) return 1;
        // Borrows the palette file that the loop wrote for type 9, the same theme the clouds are
        // drawn with.
        cloud_manifest << "pic " << name << " type9/palette.txt crop\n";
    }
    cloud_manifest << "flags slope_limited\nflags tilts\n";
    if (!save(content / "Map Assets/Maps/Levels/Ashen_Shrines/debris.png",
              to_rgba(debris_sheet(themes[9]), themes[9].palette)))
        return 1;
    if (!write_backdrops(content)) return 1;
    std::printf("art written under %s\n", content.string().c_str());
    return 0;
}
