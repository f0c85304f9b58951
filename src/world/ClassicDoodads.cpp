/*
 * Walks the arena from left to right, draws a decoration kind from one group of eight, tests it
 * against a table of the topmost land row in each column and stamps it where it fits. Kinds that
 * dig also change the table, so later placements meet the altered ground. Structures go to their
 * own layer when there is one, and their cuts into the land are only recorded as seats. The two
 * seat carvers apply those, and the silhouette carver needs the structures already stamped. Rows
 * count downward; angles are 8192 steps to a turn until converted to radians.
 */
#include "world/ClassicDoodads.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/DetMath.h"
#include "platform/log/Log.h"
#include "world/MapTrig.h"

namespace qel {

namespace {

constexpr double CASTLE_LEAN_SCALE = 0.0026;
constexpr double CASTLE_SLOPE_SHIFT = 0.07;
constexpr int64_t CASTLE_SLOPE_DEADZONE = 70;
constexpr int64_t CASTLE_SLOPE_LIFT = 3;
constexpr double FLAG_DISC_R = 0.745;
constexpr double FLAG_DISC_CY_LIFT = 0.25;
constexpr double FLAG_DRIFT_PX = 44.0;
constexpr double TOWER_LEAN_RAD = 0.048;
constexpr double GM_LEAN_SCALE = 0.0015;
constexpr double SWAMP_LOG_LEAN_SCALE = 0.5;
constexpr double SWAMP_ENT_DRIFT_PX = 58.0;
constexpr double SWAMP_SCARECROW_LEAN_RAD = 0.12;
constexpr double PI = 3.141592653589793;
// Radians in one angle step: 2048 steps make a quarter turn.
constexpr double TURN = 2.0 * PI / 8192.0;

bool in(int k, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), k) != list.end(); }
bool between(int k, int a, int b) { return k >= a && k <= b; }

// Half away from zero.
int64_t round_half_away(double v) {
    // Negative values are mirrored, floored and mirrored back, so -2.5 gives -3; a plain floor(v +
    // 0.5) would give -2.
    return static_cast<int64_t>(v < 0 ? -DetMath::floor(-v + 0.5) : DetMath::floor(v + 0.5));
}

int64_t ceil_of(double v) {
    const double f = DetMath::floor(v);
    return static_cast<int64_t>(f == v ? f : f + 1.0);
}

// The result points into buf, so it is good only while buf lives unchanged. Kind 17 becomes
// "Goblin1"; prefix entries 0 and 3 are never read, because those groups take the branches above.
const char* kind_name(int k, std::string& buf) {
    static const char* GM[8] = {"Boulder", "Pillar", "Skull", "Tree", "Mushroom", "Plant", "Fern", "Crystal"};
    static const char* GH[8] = {"Signpost", "Tower", "Castle", "House", "Bush", "SmTree", "BigTree", "Fence"};
    static const char* PREFIX[9] = {"", "Elven", "Goblin", "", "Swamp", "Grave", "Sky", "Mos", "Duv"};
    if (k < 0 || k > 71) {
        buf = "spr" + std::to_string(k);
    } else if (k < 8) {
        buf = GM[k];
    } else if (k >= 24 && k < 32) {
        buf = GH[k - 24];
    } else {
        buf = std::string(PREFIX[k / 8]) + std::to_string(k % 8);
    }
    return buf.c_str();
}

// Rows of a disc by the table-carving raster: the smallest k >= 0 at which
// both r^2 < v^2 - v + k^2 and r^2 < v^2 - k + k^2 hold bounds the row.
template <class F>
void raster_rows(int64_t cx, int64_t cy, int64_t r, int64_t px_w, int64_t px_h, F&& visit) {
    for (int64_t y = cy - r; y <= cy + r; ++y) {
        if (y < 0 || y >= px_h) continue;
        const int64_t v = std::llabs(cy - y);
        // This k is the first step outside the circle and is still drawn, so radius 2 reaches 3
        // pixels each way on the centre row. Rows above the centre lose their leftmost pixel: row
        // cy - 2 runs from cx - 1 to cx + 2, row cy + 2 from cx - 2 to cx + 2.
        int64_t k = 0;
        while (!(r * r < v * v - v + k * k && r * r < v * v - k + k * k)) ++k;
        const int64_t x0 = std::max<int64_t>(0, y < cy ? cx - k + 1 : cx - k);
        const int64_t x1 = std::min<int64_t>(px_w - 1, cx + k);
        for (int64_t x = x0; x <= x1; ++x) visit(x, y);
    }
}

}  // namespace

// Kinds that refuse steep ground; stamp compares the heights on both sides against a limit taken
// from the width.
bool ClassicDoodads::slope_check(int k) {
    return in(k, {3, 5, 6, 7, 31}) || between(k, 20, 27) || between(k, 33, 38) || between(k, 40, 43) ||
           between(k, 45, 47);
}
// Kinds that lean with the ground. For the others stamp sets the angle to 0, which also keeps them
// upright.
bool ClassicDoodads::tilts(int k) {
    return in(k, {0, 2, 4, 5, 6, 14, 31, 32, 36, 37, 38, 40, 42, 46, 47}) || between(k, 20, 27) ||
           between(k, 56, 71);
}
// Kinds that are stamped on the structures layer, stand on their lowest opaque row and may leave
// seats.
bool ClassicDoodads::is_structure(int k) {
    return (k >= 8 && k < 72 && slope_check(k) && k != 31) || k == 39 || k == 63;
}
// Kinds that reshape the surface table. This is separate from being a structure: 6 and 7 carve the
// table but are not structures.
bool ClassicDoodads::is_carve(int k) {
    return in(k, {6, 7, 25, 26, 27, 33, 34, 35, 39, 40, 42, 43, 46, 47, 58, 60, 61, 62, 63});
}
bool ClassicDoodads::mirrored(int k) { return in(k, {0, 2, 58, 60, 62}) || between(k, 48, 55) || k >= 72; }
// Pixels added to the height of the stamp above the ground, so a positive value lifts: kind 30 at
// height 100 starts 80 + 16 = 96 rows above the surface.
int ClassicDoodads::vertical_adjust(int k) {
    switch (k) {
        case 25: return -16;
        case 26: return -4;
        case 27: return -8;
        case 28: return 8;
        case 29: return 8;
        case 30: return 16;
        case 57: return 16;
        case 59: return 8;
        default: return 0;
    }
}

// Skips the transparent rows under a sprite, so that a structure can be set on its real foot. A
// fully transparent picture gives its last row.
int ClassicDoodads::lowest_opaque_row(const RgbaView& pic) {
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x) {
            if (pic.alpha(x, y) >= ALPHA_LAND_01) return y;
        }
    }
    return pic.height - 1;
}

// Finds the first land row from the top in each column. The bottom eight rows are not looked at:
// at height 600 the scan ends at row 591, and a column without land gets 592.
std::vector<int32_t> ClassicDoodads::surface_table(const RgbaView& scan) {
    std::vector<int32_t> S(static_cast<size_t>(std::max(0, scan.width)), scan.height - 8);
    for (int32_t x = 0; x < scan.width; ++x) {
        for (int32_t y = 0; y <= scan.height - 9; ++y) {
            if (scan.alpha(x, y) >= ALPHA_LAND_05) {
                S[size_t(x)] = y;
                break;
            }
        }
    }
    return S;
}

// Digs a disc out of the table. A column whose surface lies inside the disc drops to the row below
// it: with disc rows 90 to 110, a surface at 100 becomes 111, while one at 80 lies above the hole
// and stays. A column dug down to the bottom of the picture keeps its old value.
void ClassicDoodads::carve_pedestal_into_surface(std::vector<int32_t>& S, int64_t cx, int64_t cy, int64_t r,
                                                 int64_t px_h) {
    if (r <= 0) return;
    const int64_t px_w = static_cast<int64_t>(S.size());
    std::vector<int64_t> first(S.size(), -1), last(S.size(), -1);
    raster_rows(cx, cy, r, px_w, px_h, [&](int64_t x, int64_t y) {
        if (first[size_t(x)] < 0) first[size_t(x)] = y;
        last[size_t(x)] = y;
    });
    for (size_t x = 0; x < S.size(); ++x) {
        if (first[x] < 0) continue;
        if (S[x] < first[x] || S[x] > last[x]) continue;
        const int64_t below = last[x] + 1;
        if (below < px_h && below > S[x]) S[x] = static_cast<int32_t>(below);
    }
}

// The opposite of the pedestal: adds a disc of ground, so a surface can only rise. Radius 0 is
// handled apart as a single pixel, because the raster would draw a wider row for it.
void ClassicDoodads::carve_disk_into_surface(std::vector<int32_t>& S, int64_t cx, int64_t cy, int64_t r,
                                             int64_t px_h) {
    const int64_t px_w = static_cast<int64_t>(S.size());
    if (r <= 0) {
        if (cx >= 0 && cx < px_w && cy >= 0 && cy < px_h && cy < S[size_t(cx)]) S[size_t(cx)] = int32_t(cy);
        return;
    }
    raster_rows(cx, cy, r, px_w, px_h, [&](int64_t x, int64_t y) {
        if (y < S[size_t(x)]) S[size_t(x)] = static_cast<int32_t>(y);
    });
}

// Digs the hollow first, then lays a tilted row of discs as its floor. With h = 100 on level
// ground the hollow reaches 25 rows below the anchor and the discs bring the floor back up to 20.
// In the other order the hollow would dig the floor away again.
void ClassicDoodads::carve_structure_into_surface(std::vector<int32_t>& S, int64_t x, int64_t anchor, int64_t w,
                                                  int64_t h, int64_t tilt, int64_t px_h) {
    carve_pedestal_into_surface(S, x, anchor - h / 4, h / 2, px_h);
    const int64_t c = MapTrig::cosine(tilt), s = MapTrig::sine(tilt);
    for (int64_t i = -(w / 3); i < w / 3; ++i) {
        carve_disk_into_surface(S, ((i * c) >> 16) + x, anchor + 4 * h / 10 - ((s * i) >> 16), 2 * h / 10, px_h);
    }
}

// Mean column of the dug ground near cx, weighted by how far each column sank: 10 rows at column
// 100 and 30 at column 104 give 4120 / 40 = 103. Raised columns are ignored. Gives -1 when nothing
// sank or the tables are empty or differ in length.
int64_t ClassicDoodads::basin_center_x(int64_t cx, int64_t r, const std::vector<int32_t>& raw,
                                       const std::vector<int32_t>& carved) {
    if (raw.size() != carved.size() || raw.empty()) return -1;
    const int64_t n = static_cast<int64_t>(raw.size());
    int64_t sum = 0, weight = 0;
    for (int64_t c = std::max<int64_t>(0, cx - r - 48); c <= std::min<int64_t>(n - 1, cx + r + 48); ++c) {
        const int64_t d = int64_t(carved[size_t(c)]) - raw[size_t(c)];
        if (d <= 0) continue;
        sum += c * d;
        weight += d;
    }
    return weight > 0 ? sum / weight : -1;
}

void ClassicDoodads::carve_disk_seat(const RgbaView& target, const Seat& seat, const RgbaView& dirt) {
    const int64_t r = seat.r;
    if (r > 0) {
        // The hollow stops above base_y, so the land from the structure's foot row down stays for
        // it to stand on.
        const int64_t y_end = std::min<int64_t>({int64_t(target.height), seat.cy + r + 1, seat.base_y});
        for (int64_t y = std::max<int64_t>(0, seat.cy - r); y < y_end; ++y) {
            const int64_t dy = y - seat.cy;
            const int64_t q = static_cast<int64_t>(DetMath::floor(DetMath::sqrt(double(r * r - dy * dy))));
            for (int64_t x = seat.cx - q; x <= seat.cx + q; ++x) {
                if (target.inside(x, y) && target.alpha(x, y) >= ALPHA_LAND_01) target.clear(x, y);
            }
        }
    }
    if (seat.tr <= 0) return;
    const double ca = DetMath::cos(seat.angle), sa = DetMath::sin(seat.angle);
    const bool have_dirt = !dirt.empty();
    for (int64_t i = -(seat.jw / 3); i <= seat.jw / 3; ++i) {
        const int64_t fx = seat.cx + round_half_away(ca * double(i));
        // Rows grow downward, so the sine is subtracted and a positive angle raises the right end
        // of the floor.
        const int64_t fy = seat.ty - round_half_away(sa * double(i));
        for (int64_t dy = -seat.tr; dy <= seat.tr; ++dy) {
            const int64_t q = static_cast<int64_t>(DetMath::floor(DetMath::sqrt(double(seat.tr * seat.tr - dy * dy))));
            const int64_t y = fy + dy;
            for (int64_t x = fx - q; x <= fx + q; ++x) {
                // This test must come before the dirt lookup, which needs x and y not to be
                // negative.
                if (!target.inside(x, y)) continue;
                if (have_dirt) {
                    const int64_t n = int64_t(dirt.width) * dirt.height;
                    // The pattern is fixed to the target's coordinates, so overlapping discs write
                    // the same pixel and leave no seams. An x beyond the dirt's width runs on into
                    // its next row.
                    const int64_t k = ((y % dirt.height) * dirt.width + x) % n;
                    const uint8_t* d = dirt.data + size_t(k) * 4;
                    target.set(x, y, d[0], d[1], d[2], 255);
                } else {
                    target.set_white(x, y);
                }
            }
        }
    }
}

// Clears land only where the structures layer has an opaque pixel at the same place, so both
// pictures must share coordinates. Unlike the disc seat, it includes the row base_y.
void ClassicDoodads::carve_silhouette_seat(const RgbaView& target, const RgbaView& structures, const Seat& s) {
    const int64_t x1 = std::min<int64_t>(target.width, s.rx + s.rw);
    const int64_t y1 = std::min<int64_t>({int64_t(target.height), s.ry + s.rh, s.base_y + 1});
    for (int64_t y = std::max<int64_t>(0, s.ry); y < y1; ++y) {
        for (int64_t x = std::max<int64_t>(0, s.rx); x < x1; ++x) {
            if (target.alpha(x, y) < ALPHA_LAND_01) continue;
            if (!structures.inside(x, y) || structures.alpha(x, y) < ALPHA_LAND_01) continue;
            target.clear(x, y);
        }
    }
}

ClassicDoodads::Result ClassicDoodads::stamp(const RgbaView& image, const RgbaView& structures,
                                             const RgbaView& base_scan, ClassicRNG& rng, int a,
                                             const std::vector<IslandStamps::Decoration>& decorations,
                                             const Lookup& lookup) {
    Result out;
    const int64_t px_w = image.width, px_h = image.height;
    const RgbaView src = base_scan.empty() ? image : base_scan;
    // The scan is a private copy, so the decorations painted into it below raise the measured
    // ground without showing in the picture.
    std::vector<uint8_t> scan_bytes(src.data, src.data + size_t(src.width) * size_t(src.height) * 4);
    const RgbaView scan{scan_bytes.data(), src.width, src.height};
    for (const auto& d : decorations) {
        const RgbaView pic = lookup(d.archive);
        if (pic.empty()) continue;
        const int64_t ox = IslandStamps::decoration_offset(d.archive).first;
        const int64_t oy = IslandStamps::decoration_offset(d.archive).second;
        for (int32_t row = 0; row < pic.height; ++row) {
            for (int32_t col = 0; col < pic.width; ++col) {
                if (pic.alpha(col, row) < ALPHA_LAND_05) continue;
                const int64_t x = d.left + ox + col, y = d.top + oy + row;
                if (scan.inside(x, y)) scan.set_white(x, y);
            }
        }
    }
    std::vector<int32_t> S = surface_table(scan);
    // Kept from before any carving, so that comparing it with carved_surface shows what the
    // placements dug.
    out.raw_surface = S;
    auto F = [&rng](int64_t n) { return int64_t(rng.next_bounded_fast(int32_t(n))); };
    auto size_of = [&](int k) {
        const RgbaView p = lookup(k);
        // A missing picture counts as 0 by 0. Such a kind can still be picked and use up its
        // place, but nothing is drawn or counted.
        return std::pair<int64_t, int64_t>{p.empty() ? 0 : p.width, p.empty() ? 0 : p.height};
    };
    auto clampx = [px_w](int64_t x) { return std::clamp<int64_t>(x, 0, px_w - 1); };

    int k = int(F(8)) + 8 * a;
    auto [w, h] = size_of(k);
    if (!lookup(k).empty()) {
        Log::info("Surface heights (every 64px):");
        for (int64_t x = 0; x < px_w; x += 64) Log::info("  x=", x, ": surfaceY=", S[size_t(x)]);
        std::string name;
        Log::info("INIT: local=", k % 8, " sprIdx=", k, " (", kind_name(k, name), ") w=", w, " h=", h);
    }
    int64_t x = 128;
    while (x < px_w - 128) {
        // Tries up to 50 kinds at one spot. If none fits, the walk moves on with nothing placed.
        for (int attempt = 0; attempt < 50; ++attempt) {
            const int64_t up = S[size_t(clampx(x - w / 4))], down = S[size_t(clampx(x + w / 2))];
            // Leaning kinds bear half the height difference: at w = 80, heights 300 and 345 are
            // too steep for them (45 against 40) but pass for the others (45 against 80).
            const int64_t limit = tilts(k) ? w / 2 : w;
            const bool slope_ok = !slope_check(k) || std::llabs(up - down) < limit;
            // The mean ground row must exceed the sprite's height, so that there is room for it
            // above the ground.
            const bool room_ok = up + down > 2 * h;
            if (!slope_ok || !room_ok) {
                k = int(F(8)) + 8 * a;
                std::tie(w, h) = size_of(k);
                continue;
            }
            // Place kind k.
            int64_t t = (-MapTrig::atan2_lookup(w / 2, (down - up) / 4)) & 8191;
            int64_t surface;
            // The mask wraps the negated angle into 0 to 8191, so 4096 and up stands for the
            // negative half turn. That half anchors on the right-hand height and shifts x right;
            // the other half does the reverse.
            if (t >= 4096) {
                surface = down;
                x += w / 4;
            } else {
                x -= w / 4;
                surface = up;
            }
            // Cleared only after the anchor was chosen, so an upright kind still sits on the side
            // that the slope picked.
            if (!tilts(k)) t = 0;
            if (is_carve(k)) carve_structure_into_surface(S, x, surface, w, h, t, px_h);
            const int64_t voff = 8 * h / 10 + vertical_adjust(k);
            const int64_t d = down - up;
            double lean = 0.0;
            if (t != 0) {
                // Here 6144 is the upright angle: t = 6344 is 200 steps past it, about 0.153
                // radians.
                const double base = std::clamp(double(t - 6144) * TURN, -0.35, 0.35);
                double f = double(t) * TURN;
                // Brings the angle into the range from -PI to PI: t = 8092 becomes about -0.077.
                if (f > PI) f -= 2.0 * PI;
                if (k >= 0 && k <= 7) lean = std::clamp(double(d) * GM_LEAN_SCALE, -0.35, 0.35);
                else if (k == 14 || k == 31 || between(k, 64, 71)) lean = -f;
                else if (k == 24) lean = base * 0.6;
                else if (k == 25) lean = TOWER_LEAN_RAD;
                else if (k == 26) {
                    double l = double(d) * CASTLE_LEAN_SCALE;
                    // The two directions are damped differently: d = 100 gives 0.26 * 0.75 =
                    // 0.195, d = -100 gives about -0.242.
                    if (d > 0) l *= 0.75;
                    else if (d < 0) l *= 0.93;
                    lean = std::clamp(l, -0.35, 0.35);
                } else if (k == 27) lean = -f / 2.0;
                else if (k == 32) lean = std::clamp(base * SWAMP_LOG_LEAN_SCALE, -0.35, 0.35);
                else if (k == 36) lean = std::clamp(base + SWAMP_SCARECROW_LEAN_RAD, -0.35, 0.35);
                else lean = base;
            }
            const bool structure = is_structure(k);
            const RgbaView target = (structure && !structures.empty()) ? structures : image;
            const RgbaView pic = lookup(k);
            if (!pic.empty()) {
                const int64_t dw = pic.width, dh = pic.height;
                const double sl = DetMath::sin(lean), cl = DetMath::cos(lean);
                int64_t nudge = 0;
                if (k == 24) nudge = -4;
                else if (k == 26) nudge = t >= 4096 ? -3 : 8;
                else if (k == 38) nudge = round_half_away(-sl * SWAMP_ENT_DRIFT_PX);
                int64_t stamp_x = x - dw / 2 + nudge;
                // Taken before the sprite shifts that follow, so the hollow stays centred on the
                // walk position while only the picture moves.
                const int64_t seat_cx = x + nudge;
                if (k == 63) stamp_x += round_half_away(-sl * FLAG_DRIFT_PX);
                if (k == 26 && std::llabs(d) >= CASTLE_SLOPE_DEADZONE) {
                    stamp_x -= round_half_away(double(d) * CASTLE_SLOPE_SHIFT);
                }
                int64_t stamp_y = surface - voff;
                // The row the sprite turns about: its lower edge, or four fifths of the way down
                // for kinds 64 to 71.
                double pivot_row = between(k, 64, 71) ? double(8 * dh / 10) : double(dh);
                if (structure) {
                    const int64_t b = lowest_opaque_row(pic);
                    int64_t embed = std::max<int64_t>(6, dh / 5);
                    if (k == 25) embed += 14;
                    if (k == 27) embed += 8;
                    if (k == 26) embed += 5 - (std::llabs(d) >= CASTLE_SLOPE_DEADZONE ? CASTLE_SLOPE_LIFT : 0);
                    // Puts the lowest opaque row embed rows under the ground. With dh = 100, b =
                    // 95 and the usual embed of 20, a surface at 300 gives stamp_y 225 and a foot
                    // at 320. The pivot moves to that row, so leaning leaves the foot in place.
                    stamp_y = surface + embed - b;
                    pivot_row = double(b);
                    const int64_t base_row = stamp_y + b;
                    // Margin for the corners that a lean swings out: 0.25 radians on a side of 100
                    // gives 25 + 2 = 27.
                    const int64_t e = ceil_of(std::abs(lean) * double(std::max(dw, dh))) + 2;
                    Seat disc;
                    // The same hollow and floor as carve_structure_into_surface, so that picture
                    // and table agree; change the two together. Here the floor radius is at least
                    // 1.
                    disc.cx = seat_cx;
                    disc.cy = surface - h / 4;
                    disc.r = h / 2;
                    disc.base_y = base_row;
                    disc.ty = surface + 4 * h / 10;
                    disc.tr = std::max<int64_t>(1, 2 * h / 10);
                    disc.jw = w;
                    disc.angle = double(t) * TURN;
                    Seat sil;
                    sil.silhouette = true;
                    sil.rx = stamp_x - e;
                    sil.ry = stamp_y - e;
                    sil.rw = dw + 2 * e;
                    sil.rh = dh + 2 * e;
                    sil.base_y = base_row;
                    // These kinds stand on the land without cutting it.
                    if (between(k, 20, 23)) {
                    } else if (k == 24) {
                        out.seats.push_back(sil);
                    } else if (k == 63) {
                        disc.cy = surface - round_half_away(double(h) * FLAG_DISC_CY_LIFT);
                        // This kind replaces the usual hollow by one sized from its width: w = 40
                        // and h = 60 put the centre 15 rows above the surface with radius 30.
                        disc.r = std::max<int64_t>(1, round_half_away(double(w) * FLAG_DISC_R));
                        out.seats.push_back(disc);
                        out.seats.push_back(sil);
                    } else if (k == 26 || k == 27) {
                        out.seats.push_back(disc);
                        // Only the lowest part of the outline cuts the land, half of the height
                        // for kind 26 and a quarter for 27: at dh = 120, 60 or 30 rows. The
                        // carver's own limit at base_y ends the band.
                        const int64_t band = k == 26 ? std::max<int64_t>(4, dh / 2) : std::max<int64_t>(4, dh / 4);
                        Seat bandseat = sil;
                        bandseat.ry = base_row - band;
                        bandseat.rh = band + e;
                        out.seats.push_back(bandseat);
                    } else {
                        out.seats.push_back(disc);
                    }
                }
                const bool mirror = mirrored(k);
                // Below 0.01 radians the pixels are copied unfiltered, which keeps the sprite
                // sharp. They replace what was there, alpha included, and are not blended.
                if (std::abs(lean) < 0.01) {
                    for (int64_t row = 0; row < dh; ++row) {
                        for (int64_t col = 0; col < dw; ++col) {
                            const uint8_t* p = pic.at(mirror ? dw - 1 - col : col, row);
                            if (p[3] < ALPHA_LAND_01) continue;
                            const int64_t tx = stamp_x + col, ty = stamp_y + row;
                            if (target.inside(tx, ty)) std::copy(p, p + 4, target.at(tx, ty));
                        }
                    }
                } else {
                    double pvx = double(dw / 2), pvy = pivot_row;
                    if (k == 14) {
                        pvx += 13.0;
                        pvy -= 38.0;
                    }
                    const int64_t e = ceil_of(std::abs(sl) * double(std::max(dw, dh))) + 2;
                    auto px_at = [&](int64_t sx, int64_t sy, int c) -> double {
                        // Outside the sprite everything reads as transparent black, so the
                        // filtered edges fade out.
                        if (sx < 0 || sy < 0 || sx >= dw || sy >= dh) return 0.0;
                        return double(pic.at(sx, sy)[c]);
                    };
                    for (int64_t j = -e; j < dh + e; ++j) {
                        for (int64_t i = -e; i < dw + e; ++i) {
                            // Works backwards: each target pixel is turned about the pivot to find
                            // its source, so the turned sprite has no gaps. A positive lean moves
                            // the top to the right.
                            const double rx = double(i) - pvx, ry = double(j) - pvy;
                            double sx = rx * cl + ry * sl + pvx;
                            const double sy = -rx * sl + ry * cl + pvy;
                            // Mirrored after the turn, so the flip changes the picture but not the
                            // direction of the lean.
                            if (mirror) sx = double(dw - 1) - sx;
                            const double fx0 = DetMath::floor(sx), fy0 = DetMath::floor(sy);
                            // Column and row -1 are kept, because their right or lower neighbour
                            // is still a sprite pixel and adds to the blend.
                            if (fx0 < -1 || fx0 >= double(dw) || fy0 < -1 || fy0 >= double(dh)) continue;
                            const int64_t ix = int64_t(fx0), iy = int64_t(fy0);
                            const double fx = sx - fx0, fy = sy - fy0;
                            uint8_t outp[4];
                            for (int c = 0; c < 4; ++c) {
                                const double top = px_at(ix, iy, c) * (1.0 - fx) + px_at(ix + 1, iy, c) * fx;
                                const double bot = px_at(ix, iy + 1, c) * (1.0 - fx) + px_at(ix + 1, iy + 1, c) * fx;
                                const double v = top * (1.0 - fy) + bot * fy;
                                // Rounded half up: an alpha of 255 blended evenly with the outside
                                // is 127.5 and becomes 128.
                                outp[c] = uint8_t(std::clamp<int64_t>(int64_t(DetMath::floor(v + 0.5)), 0, 255));
                            }
                            if (outp[3] < ALPHA_LAND_01) continue;
                            const int64_t tx = stamp_x + i, ty = stamp_y + j;
                            if (target.inside(tx, ty)) std::copy(outp, outp + 4, target.at(tx, ty));
                        }
                    }
                }
                ++out.placed;
            }
            // Kind 26 gets 24 extra pixels after it, and the step below adds 24 before it as well.
            if (k == 26) x += 24;
            break;
        }
        // The next kind is drawn before the step, because half its width is part of the distance:
        // a width of 80 moves x on by 40 + 32 plus the random gap. The kind draw comes before the
        // gap draw, and swapping them would change every later placement.
        k = int(F(8)) + 8 * a;
        std::tie(w, h) = size_of(k);
        x += w / 2;
        if (k == 26) x += 24;
        x += 32 + F(128);
    }
    out.carved_surface = S;
    Log::info("Classic doodads: placed ", out.placed, " decorations");
    return out;
}

}  // namespace qel
