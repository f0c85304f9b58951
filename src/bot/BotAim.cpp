#include "bot/BotAim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <span>
#include <string>

#include "bot/BotFootprint.h"
#include "bot/BotFloor.h"
#include "bot/BotHeading.h"
#include "bot/BotNearSteps.h"
#include "combat/Silhouette.h"
#include "core/ContentDir.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/SolidPairs.h"
#include "core/SpellLoader.h"
#include "platform/image/ImageIO.h"
#include "platform/image/RectI.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

bool contains(const auto& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// The larger side of a spell picture, read once per path (0 when it cannot
// be read). Pictures are bounded as the footprints' own reader bounds them.
constexpr size_t MAX_PICTURE_BYTES = size_t{16} << 20;

int picture_side(const std::string& path) {
    thread_local std::map<std::string, int> sides;
    if (const auto it = sides.find(path); it != sides.end()) return it->second;
    int side = 0;
    if (const ContentDir* content = SpellLoader::content()) {
        if (const auto bytes = content->read(path, MAX_PICTURE_BYTES)) {
            const Image picture = ImageIO::decode(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                ImageLimits{});
            if (!picture.empty()) side = std::max(picture.width(), picture.height());
        }
    }
    if (side == 0) Log::warn("BOT cannot read the picture ", path, "; its contact radius stays ", BotAim::PROBE);
    sides.emplace(path, side);
    return side;
}

}  // namespace

double BotAim::muzzle(const Spell* spell) {
    if (!spell) return MUZZLE;
    const int id = spell->spell_id;
    const double clearance = (id == 27 || id == 28 || id == 29 || id == 43) ? 18.0 : 10.0;
    if (contains(RIM_SPELLS, id)) return 16.0 + clearance + 4.0;
    return clearance;
}

bool BotAim::can_fly(const Spell* spell) {
    return spell && contains(VERIFIED, spell->spell_id) && spell->damage_max > 0 && is_charged_throw(*spell);
}

bool BotAim::is_charged_throw(const Spell& spell) {
    // The match ignores a "cast" of a spell of fixed strength: throwing one
    // would lose the turn.
    return spell.spell_category != SpellCategory::BOLT && spell.spell_category != SpellCategory::AERIAL &&
           !spell.is_sky_volley;
}

double BotAim::gravity_of(const Spell* spell) {
    if (!spell) return GRAVITY;
    // As the shot: a gravity strength of 0 flies straight.
    if (spell->gravity_strength == 0.0) return 0.0;
    if (spell->gravity_override >= 0.0 && std::isfinite(spell->gravity_override)) return spell->gravity_override;
    return GRAVITY;
}

double BotAim::contact_radius(const Spell* spell) {
    if (!spell) return PROBE;
    double r = PROBE;
    if (spell->hitbox_radius > 0.0 && std::isfinite(spell->hitbox_radius)) {
        r = spell->hitbox_radius;
    } else if (!spell->projectile_texture.empty()) {
        // Half the picture's larger side, however much of it is opaque.
        if (const int side = picture_side(spell->projectile_texture.path); side > 0) r = side / 2.0;
    }
    const double scale = std::isfinite(spell->hitbox_scale) ? spell->hitbox_scale : 1.0;
    return r * scale;
}

double BotAim::speed_for_bar(double bar) {
    if (!std::isfinite(bar)) bar = 0.0;
    bar = std::clamp(bar, 0.0, 100.0);
    const double scaled = std::max(1.0, std::floor(0.64 * bar));
    return std::floor(DetMath::sqrt(scaled * 32.0)) * 8.0 / 16.0;
}

const std::vector<std::pair<int, double>>& BotAim::speeds() {
    static const std::vector<std::pair<int, double>> table = []() {
        std::vector<std::pair<int, double>> t;
        for (int bar = 0; bar <= 100; ++bar) {
            const double s = speed_for_bar(bar);
            if (t.empty() || t.back().second != s) t.emplace_back(bar, s);
        }
        return t;
    }();
    return table;
}

std::vector<double> BotAim::angles_through(Point2 from, Point2 target, double speed, double g) {
    const double dx = target.x - from.x, dy = target.y - from.y;
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(speed) || !std::isfinite(g)) return {};
    if (std::fabs(dx) < 1.0) return {dy < 0.0 ? -DetMath::PIO2 : DetMath::PIO2};
    // No speed reaches nothing; without gravity the line itself is the path.
    if (!(speed > 0.0)) return {};
    if (g == 0.0) return {DetMath::atan2(dy, dx)};
    const double k = g * (dx * dx) / (2.0 * (speed * speed));
    const double disc = dx * dx - 4.0 * k * (k - dy);
    if (disc < 0.0) return {};
    std::vector<double> out;
    for (const double sign : {1.0, -1.0}) {
        const double t = (-std::fabs(dx) + sign * DetMath::sqrt(disc)) / (2.0 * k);
        const double a = DetMath::atan(t);
        out.push_back(dx > 0.0 ? a : DetMath::PI_D - a);
    }
    return out;
}

namespace {

// Per cell, the chessboard distance to the nearest rock cell, less one: two
// passes of the 3 x 3 neighbourhood give it exactly. Without any rock every
// cell is clear far beyond the grid. The passes run on a copy framed by one
// cell of FAR on every side: a frame cell never lowers a neighbour (FAR + 1
// loses to every value, which starts at FAR), so the inner loops need no
// edge tests.
std::vector<int32_t> clear_rings(const std::vector<uint8_t>& cell, int cols, int rows) {
    constexpr int32_t FAR = int32_t{1} << 20;
    const size_t n = static_cast<size_t>(std::max(cols, 0)), m = static_cast<size_t>(std::max(rows, 0));
    const size_t w = n + 2;
    std::vector<int32_t> framed(w * (m + 2), FAR);
    for (size_t r = 0; r < m; ++r) {
        int32_t* row = framed.data() + (r + 1) * w + 1;
        const int32_t* up = row - w;
        const uint8_t* rock = cell.data() + r * n;
        for (ptrdiff_t c = 0; c < static_cast<ptrdiff_t>(n); ++c) {
            if (rock[c] == 2) {
                row[c] = 0;
                continue;
            }
            const int32_t near = std::min(std::min(row[c - 1], up[c]), std::min(up[c - 1], up[c + 1]));
            row[c] = std::min(row[c], near + 1);
        }
    }
    std::vector<int32_t> d(n * m);
    for (size_t r = m; r-- > 0;) {
        int32_t* row = framed.data() + (r + 1) * w + 1;
        const int32_t* down = row + w;
        int32_t* out = d.data() + r * n;
        for (ptrdiff_t c = static_cast<ptrdiff_t>(n); c-- > 0;) {
            const int32_t near = std::min(std::min(row[c + 1], down[c]), std::min(down[c + 1], down[c - 1]));
            const int32_t v = std::min(row[c], near + 1);
            row[c] = v;
            out[c] = std::min(v, FAR) - 1;
        }
    }
    return d;
}

// The cells of columns [c0, c1] and rows [r0, r1] read again from the
// terrain: those wholly on a picture of the terrain's size a row of pixels at
// a time, the others (the edges) cell by cell.
void read_cells(const PixelTerrain& terrain, int cols, int rows, int c0, int c1, int r0, int r1,
                std::vector<uint8_t>& cell) {
    constexpr int CELL = BotAim::OCC_CELL;
    const Image* img = terrain.terrain_image.get();
    const bool whole_picture = img && img->width() == terrain.width && img->height() == terrain.height;
    const int inner_end = whole_picture ? std::min(c1 + 1, terrain.width / CELL) : c0;
    std::vector<uint64_t> acc(static_cast<size_t>(std::max(0, inner_end - c0)));
    for (int r = r0; r <= r1 && r < rows; ++r) {
        uint8_t* row_cells = cell.data() + static_cast<size_t>(r) * static_cast<size_t>(cols);
        int from = c0;
        if (inner_end > c0 && (r + 1) * CELL <= terrain.height) {
            std::fill(acc.begin(), acc.end(), uint64_t{0});
            for (int y = r * CELL; y < (r + 1) * CELL; ++y) {
                const uint8_t* px = img->data() + static_cast<size_t>(y) * static_cast<size_t>(terrain.width) * 4;
                for (int c = c0; c < inner_end; ++c) {
                    // A cell known to be rock needs no more rows; eight pixels
                    // that are all zero (air) hold nothing solid.
                    uint64_t& seen = acc[static_cast<size_t>(c - c0)];
                    if (seen != 0) continue;
                    uint64_t w[CELL / 2];
                    std::memcpy(w, px + static_cast<size_t>(c) * CELL * 4, sizeof w);
                    uint64_t bytes = 0;
                    for (uint64_t v : w) bytes |= v;
                    if (bytes == 0) continue;
                    uint64_t any = 0;
                    for (uint64_t v : w) any |= SolidPairs::lanes(v);
                    seen = any;
                }
            }
            for (int c = c0; c < inner_end; ++c) row_cells[c] = acc[static_cast<size_t>(c - c0)] != 0 ? 2 : 1;
            from = inner_end;
        }
        for (int c = from; c <= c1 && c < cols; ++c) row_cells[c] = BotAim::_cell_has_rock(terrain, c, r) ? 2 : 1;
    }
}

// The rings and running sums of the cells as they now stand; the sums of
// the rows above `from`, whose cells are as they were, are kept.
void settle(BotAim::Cells& out, int cols, int rows, int from = 0) {
    out.clear = clear_rings(out.cell, cols, rows);
    const size_t stride = static_cast<size_t>(cols) + 1;
    out.sums.resize(stride * (static_cast<size_t>(rows) + 1), 0);
    // Each entry is the one above plus the row's rock so far.
    for (size_t r = static_cast<size_t>(std::max(from, 0)); r < static_cast<size_t>(rows); ++r) {
        const uint8_t* rock = out.cell.data() + r * static_cast<size_t>(cols);
        const int32_t* above = out.sums.data() + r * stride + 1;
        int32_t* here = out.sums.data() + (r + 1) * stride + 1;
        int32_t run = 0;
        for (size_t c = 0; c < static_cast<size_t>(cols); ++c) {
            run += rock[c] == 2 ? 1 : 0;
            here[c] = above[c] + run;
        }
    }
}

std::shared_ptr<const BotAim::Cells> cells_of(const PixelTerrain& terrain, int cols, int rows) {
    auto out = std::make_shared<BotAim::Cells>();
    out->cell.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), uint8_t{1});
    read_cells(terrain, cols, rows, 0, cols - 1, 0, rows - 1, out->cell);
    settle(*out, cols, rows);
    return out;
}

// The cells of an earlier revision with those under the changed box read
// again: the same cells as a grid made afresh.
std::shared_ptr<const BotAim::Cells> cells_patched(const PixelTerrain& terrain, const BotAim::Cells& had, int cols,
                                                   int rows, RectI box) {
    constexpr int CELL = BotAim::OCC_CELL;
    auto out = std::make_shared<BotAim::Cells>();
    out->cell = had.cell;
    const int c0 = std::max(0, box.x / CELL), r0 = std::max(0, box.y / CELL);
    const int c1 = std::min(cols - 1, (box.right() - 1) / CELL), r1 = std::min(rows - 1, (box.bottom() - 1) / CELL);
    read_cells(terrain, cols, rows, c0, c1, r0, r1, out->cell);
    if (out->cell == had.cell) {
        out->clear = had.clear;
        out->sums = had.sums;
    } else {
        out->sums = had.sums;
        settle(*out, cols, rows, r0);
    }
    return out;
}

}  // namespace

void BotAim::_grid(const PixelTerrain& terrain, Occ& occ) {
    if (occ.terrain == &terrain && occ.revision == terrain.revision() && occ.cells) return;
    occ.clear_x0 = occ.clear_y0 = 1;
    occ.clear_x1 = occ.clear_y1 = 0;
    occ.terrain = &terrain;
    occ.revision = terrain.revision();
    occ.cols = (std::max(0, terrain.width) + OCC_CELL - 1) / OCC_CELL;
    occ.rows = (std::max(0, terrain.height) + OCC_CELL - 1) / OCC_CELL;
    // The cells of the latest rock a grid was made for. Revisions are never
    // shared between terrains, and an edit gives a new one, so a match of
    // both means the same pixels.
    struct Latest {
        const PixelTerrain* terrain = nullptr;
        uint64_t revision = 0;
        int cols = 0;
        int rows = 0;
        std::shared_ptr<const Cells> cells;
    };
    // Revision 0 is a picture never set up through the terrain: not shared.
    thread_local Latest latest;
    const bool shared = terrain.revision() != 0;
    const bool same_grid =
        shared && latest.terrain == &terrain && latest.cols == occ.cols && latest.rows == occ.rows && latest.cells;
    if (same_grid && latest.revision == terrain.revision()) {
        occ.cells = latest.cells;
        return;
    }
    // An edit since the latest grid: only the cells under what it changed
    // are read again.
    const std::optional<RectI> changed = same_grid ? terrain.changed_since(latest.revision) : std::nullopt;
    if (changed && changed->empty()) occ.cells = latest.cells;
    else if (changed) occ.cells = cells_patched(terrain, *latest.cells, occ.cols, occ.rows, *changed);
    else occ.cells = cells_of(terrain, occ.cols, occ.rows);
    if (shared) latest = {&terrain, terrain.revision(), occ.cols, occ.rows, occ.cells};
}

namespace {

void fetch_turns(const Spell* spell, BotAim::Occ& occ) {
    if (occ.turns_of == spell && occ.rim_turns) return;
    occ.turns_of = spell;
    occ.rim_turns = Silhouette::rim_turns(spell);
    occ.full_turns = Silhouette::full_turns(spell);
}

}  // namespace

Silhouette::TablePtr BotAim::_rim_turns(const Spell* spell, Occ* occ) {
    if (!occ || !spell) return Silhouette::rim_turns(spell);
    fetch_turns(spell, *occ);
    return occ->rim_turns;
}

Silhouette::TablePtr BotAim::_full_turns(const Spell* spell, Occ* occ) {
    if (!occ || !spell) return Silhouette::full_turns(spell);
    fetch_turns(spell, *occ);
    return occ->full_turns;
}

bool BotAim::_cell_has_rock(const PixelTerrain& terrain, int cx, int cy) {
    const int x0 = cx * OCC_CELL, y0 = cy * OCC_CELL;
    const Image* img = terrain.terrain_image.get();
    const bool inside = img && x0 >= 0 && y0 >= 0 && x0 + OCC_CELL <= terrain.width &&
                        y0 + OCC_CELL <= terrain.height && img->width() == terrain.width &&
                        img->height() == terrain.height;
    if (!inside) {
        // Cells on the edge, row by row.
        for (int y = y0; y < y0 + OCC_CELL; ++y)
            if (terrain.any_solid_in_row(y, x0, x0 + OCC_CELL)) return true;
        return false;
    }
    // A whole cell, two pixels a word: the same answer as asking each pixel.
    const uint8_t* base =
        img->data() + (static_cast<size_t>(y0) * static_cast<size_t>(terrain.width) + static_cast<size_t>(x0)) * 4;
    for (int y = 0; y < OCC_CELL; ++y) {
        const uint8_t* row = base + static_cast<size_t>(y) * static_cast<size_t>(terrain.width) * 4;
        uint64_t w[OCC_CELL / 2];
        std::memcpy(w, row, sizeof w);
        bool any = false;
        for (uint64_t v : w) any |= SolidPairs::any(v);
        if (any) return true;
    }
    return false;
}

bool BotAim::_rock_near_on_grid(const PixelTerrain& terrain, Occ& occ, int x0, int y0, int x1, int y1) {
    if (occ.terrain != &terrain || occ.revision != terrain.revision() || !occ.cells) _grid(terrain, occ);
    if (occ.cols <= 0 || occ.rows <= 0) return false;
    const int c0 = std::clamp(x0 / OCC_CELL, 0, occ.cols - 1), c1 = std::clamp(x1 / OCC_CELL, 0, occ.cols - 1);
    const int r0 = std::clamp(y0 / OCC_CELL, 0, occ.rows - 1), r1 = std::clamp(y1 / OCC_CELL, 0, occ.rows - 1);
    if (x1 < 0 || y1 < 0 || x0 >= occ.cols * OCC_CELL || y0 >= occ.rows * OCC_CELL) return false;
    if (c0 > c1 || r0 > r1) return false;
    const int32_t* s = occ.cells->sums.data();
    const size_t stride = static_cast<size_t>(occ.cols) + 1;
    auto at = [&](int c, int r) { return s[static_cast<size_t>(r) * stride + static_cast<size_t>(c)]; };
    if (at(c1 + 1, r1 + 1) - at(c0, r1 + 1) - at(c1 + 1, r0) + at(c0, r0) > 0) return true;
    // Remember the rock-free square of cells round the square's middle cell;
    // only a cell on the grid knows its rings.
    const int mx = x0 + (x1 - x0) / 2, my = y0 + (y1 - y0) / 2;
    if (mx >= 0 && my >= 0 && mx < occ.cols * OCC_CELL && my < occ.rows * OCC_CELL) {
        const int cx = mx / OCC_CELL, cy = my / OCC_CELL;
        const int32_t k =
            occ.cells->clear[static_cast<size_t>(cy) * static_cast<size_t>(occ.cols) + static_cast<size_t>(cx)];
        if (k >= 0) {
            occ.clear_x0 = (cx - k) * OCC_CELL;
            occ.clear_x1 = (cx + k + 1) * OCC_CELL - 1;
            occ.clear_y0 = (cy - k) * OCC_CELL;
            occ.clear_y1 = (cy + k + 1) * OCC_CELL - 1;
        }
    }
    return false;
}

double BotAim::_wrapped_turn(double d) {
    // Inside [-pi, pi - 1/1024] the wrap's quotient is below one and its
    // floor 0, and the angle is far from the upper end: it comes back as it
    // went in, so the division and the floor are not needed.
    if (d >= -DetMath::PI_D && d <= DetMath::PI_D - 1.0 / 1024.0) return d;
    return DetMath::wrapf(d, -DetMath::PI_D, DetMath::PI_D);
}

BotFlight BotAim::fly(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                      const UnitMask::Bodies& discs, BotShooter shooter, double probe, double g, const Spell* spell,
                      Occ* occ, std::optional<Point2> homing, int last_step) {
    BotFlight out;
    out.land = from;
    if (!std::isfinite(angle) || !std::isfinite(speed) || !std::isfinite(g) || !from.is_finite()) return out;
    // 1. footprint. The conductor rod flies by its own step and plants where
    // its plain, unturned disc first meets rock or another unit's body, so it
    // is tested with every pixel of that disc.
    const bool short_stop = spell && spell->spell_id == SHORT_STOP_ID;
    // The rim is read in place from the turn table (its entry 0 is the
    // unturned rim): a flight copies no points.
    static const Silhouette::Points no_rim;
    Silhouette::TablePtr turns = spell && !short_stop ? _rim_turns(spell, occ) : nullptr;
    const Silhouette::Points& rim = !spell       ? no_rim
                                    : short_stop ? Silhouette::default_disc()
                                    : turns      ? Silhouette::turn_of(*turns, 0)
                                                 : no_rim;
    double reach = 0.0;
    int ri = 0;
    Occ local;
    const BotSolidRows* solid_rows = nullptr;
    if (!rim.empty()) {
        reach = turns ? BotFootprint::reach(turns) : Silhouette::reach(rim);
        ri = static_cast<int>(std::ceil(reach)) + 1;
        if (!occ) occ = &local;
        _grid(terrain, *occ);
        solid_rows = BotSolidRows::of(terrain);
    }
    // 2. start
    double dx, dy;
    DetMath::sincos(angle, dy, dx);
    const double m = muzzle(spell);
    double x = from.x + dx * m, y = from.y + dy * m;
    double vx = dx * speed, vy = dy * speed;
    // 3. towers apart; homing only for a spell
    std::vector<const UnitMask::Body*> towers, rounds;
    for (const UnitMask::Body& b : discs) (b.tower ? towers : rounds).push_back(&b);
    const bool homes = homing.has_value() && spell != nullptr && homing->is_finite();
    double turn_rate = DetMath::PI_D / 32.0;
    if (homes && spell->homing_steering_rate != 128.0 && std::isfinite(spell->homing_steering_rate))
        turn_rate = spell->homing_steering_rate / 8192.0 * DetMath::TAU;
    auto is_shooter = [&](const UnitMask::Body& b) {
        return b.cx == shooter.x && b.cy == shooter.y && b.r == shooter.r;
    };
    // The round bodies but the shooter's, in the same order, for the steps
    // that pass over the shooter.
    std::vector<const UnitMask::Body*> others;
    for (const UnitMask::Body* b : rounds)
        if (!is_shooter(*b)) others.push_back(b);
    const double left = -SIDE_MARGIN, right = terrain.width + SIDE_MARGIN, bottom = terrain.height;
    const BotHeading headings(spell);
    int heading = headings.step(vx, vy, 0);
    // The steps at which a round body may be within reach: x moves by vx a
    // step until homing turns the shot. The shooter is asked only once the
    // shot has left it.
    BotNearSteps near_steps;
    if (!rim.empty()) {
        const int straight = homes ? HOMING_START : MAX_TICKS;
        if (homes) near_steps.always(HOMING_START + 1, MAX_TICKS);
        for (const UnitMask::Body* b : rounds) {
            const bool own = is_shooter(*b);
            if (own && short_stop) continue;
            near_steps.add(b->cx, _far_past(b->r + reach + NEAR_MARGIN), x, vx, own ? HOMING_START : 1, straight);
        }
    }
    std::vector<const UnitMask::Body*> over_box;
    for (int step = 1; step <= MAX_TICKS; ++step) {
        if (step > last_step) {
            out.land = {x, y};
            out.ticks = step;
            return out;
        }
        const double prev_x = x, prev_y = y;
        // 4. move
        if (homes && step - 1 >= HOMING_END) {
            out.land = {x, y};
            out.ticks = step;
            return out;
        }
        if (homes && step - 1 >= HOMING_START) {
            const double current = DetMath::atan2(vy, vx);
            const double wanted = DetMath::atan2(homing->y - y, homing->x - x);
            const double diff = _wrapped_turn(wanted - current);
            double v = DetMath::sqrt(vx * vx + vy * vy);
            if (spell->homing_target_speed > 0.0 && std::isfinite(spell->homing_target_speed)) {
                const double goal = spell->homing_target_speed / 50.0;
                const double accel =
                    std::isfinite(spell->homing_accel_rate) ? std::fabs(spell->homing_accel_rate) / 16.0 : 0.0;
                v = v < goal ? std::min(goal, v + accel) : std::max(goal, v - accel);
            }
            const double h = current + std::clamp(diff, -turn_rate, turn_rate);
            double sh, ch;
            DetMath::sincos(h, sh, ch);
            vx = ch * v;
            vy = sh * v;
            x += vx;
            y += vy;
        } else {
            vy += g;
            y += vy + g;
            x += vx;
        }
        // 5. leaving
        if (x < left || x > right || y > bottom || !std::isfinite(x) || !std::isfinite(y)) {
            out.land = {x, y};
            out.ticks = step;
            return out;
        }
        const int px = BotFloor::px(x), py = BotFloor::px(y);
        const bool skip_shooter = short_stop || step < HOMING_START;
        const std::vector<const UnitMask::Body*>& bodies = skip_shooter ? others : rounds;
        if (!rim.empty()) {
            // 6. footprint
            bool rock = false;
            if (px + ri >= 0 && py + ri >= 0) rock = _rock_near(terrain, *occ, px - ri, py - ri, px + ri, py + ri);
            bool unit = false;
            for (const UnitMask::Body* b : towers)
                if (dist({b->cx, b->cy}, {x, y}) <= SHAPE_REACH + reach) unit = true;
            if (!unit && near_steps.may_be_near(step)) {
                for (const UnitMask::Body* b : bodies) {
                    if (_far_apart(b->cx - x, b->cy - y, b->r + reach + NEAR_MARGIN)) continue;
                    if (dist({b->cx, b->cy}, {x, y}) <= b->r + reach + NEAR_MARGIN) {
                        unit = true;
                        break;
                    }
                }
            }
            if (!rock && !unit) continue;
            if (turns) heading = headings.step(vx, vy, heading);
            const Silhouette::Points& pts = turns ? Silhouette::turn_of(*turns, heading) : rim;
            // The shot tests its footprint from its whole pixel; the rod rounds
            // each point of its disc from its exact position.
            auto at_x = [&](const Point2& o) { return short_stop ? std::floor(x + o.x) : px + std::floor(o.x); };
            auto at_y = [&](const Point2& o) { return short_stop ? std::floor(y + o.y) : py + std::floor(o.y); };
            // The same pixels from the footprint's whole-pixel offsets.
            const BotFootprint::Pixels* offsets = turns ? &BotFootprint::of(turns, heading) : nullptr;
            std::string hit;
            if (rock && offsets) {
                if (BotFootprint::on_picture(terrain, *offsets, px, py)) {
                    if (BotFootprint::any_solid(solid_rows, terrain, *offsets, px, py)) hit = "rock";
                } else {
                    for (const BotFootprint::Offset& o : offsets->at)
                        if (terrain.is_solid(px + o.x, py + o.y)) {
                            hit = "rock";
                            break;
                        }
                }
            } else if (rock) {
                for (const Point2& o : pts)
                    if (terrain.is_solid(static_cast<int>(at_x(o)), static_cast<int>(at_y(o)))) {
                        hit = "rock";
                        break;
                    }
            }
            if (hit.empty() && unit) {
                for (size_t i = 0; i < pts.size() && !towers.empty(); ++i) {
                    const double qx = at_x(pts[i]), qy = at_y(pts[i]);
                    for (const UnitMask::Body* b : towers)
                        if (b->tower->tower_holds(qx, qy)) hit = "unit";
                    if (!hit.empty()) break;
                }
                // A disc that holds no pixel of the footprint's box holds none
                // of its pixels: only the discs over the box are asked.
                const std::vector<const UnitMask::Body*>* asked = &bodies;
                if (offsets) {
                    over_box.clear();
                    for (const UnitMask::Body* b : bodies)
                        if (px + offsets->x1 - b->cx >= -b->r && px + offsets->x0 - b->cx < b->r &&
                            py + offsets->y1 - b->cy >= -b->r && py + offsets->y0 - b->cy < b->r)
                            over_box.push_back(b);
                    asked = &over_box;
                }
                auto in_round = [&](double qx, double qy) {
                    for (const UnitMask::Body* b : *asked) {
                        if (UnitMask::in_disc(qx - b->cx, qy - b->cy, b->r)) return true;
                    }
                    return false;
                };
                if (hit.empty() && offsets) {
                    if (!over_box.empty()) {
                        for (const BotFootprint::Offset& o : offsets->at)
                            if (in_round(px + o.x, py + o.y)) {
                                hit = "unit";
                                break;
                            }
                    }
                } else if (hit.empty()) {
                    for (const Point2& o : pts)
                        if (in_round(at_x(o), at_y(o))) {
                            hit = "unit";
                            break;
                        }
                }
            }
            if (!hit.empty()) {
                out.land = short_stop ? Point2{prev_x, prev_y} : Point2{x, y};
                out.ticks = step;
                out.hit = hit;
                return out;
            }
            continue;
        }
        // 7. cross probe
        const int qs[4][2] = {{px - PROBE_X, py}, {px + PROBE_X, py}, {px, py - PROBE_Y}, {px, py + PROBE_Y}};
        std::string hit;
        for (const auto& q : qs)
            if (terrain.is_solid(q[0], q[1])) hit = "rock";
        if (hit.empty()) {
            for (const auto& q : qs)
                for (const UnitMask::Body* b : towers)
                    if (b->tower->tower_holds(q[0], q[1])) hit = "unit";
        }
        if (hit.empty()) {
            for (const UnitMask::Body* b : bodies) {
                if (_far_apart(b->cx - x, b->cy - y, b->r + BODY_SLACK + probe)) continue;
                if (dist({b->cx, b->cy}, {x, y}) <= b->r + BODY_SLACK + probe) {
                    hit = "unit";
                    break;
                }
            }
        }
        if (!hit.empty()) {
            out.land = {x, y};
            out.ticks = step;
            out.hit = hit;
            return out;
        }
    }
    out.land = {x, y};
    out.ticks = MAX_TICKS;
    return out;
}

// --- Solver ----------------------------------------------------------------------------

BotAim::Solver::Solver(const PixelTerrain& terrain, Point2 from, Point2 target, Options options)
    : _terrain(terrain), _from(from), _target(target), _o(std::move(options)) {
    _grid(terrain, _occ);
    for (const auto& [bar, speed] : speeds())
        for (double a : angles_through(from, target, speed, _o.gravity)) _queue.push_back({a, bar, speed});
}

BotFlight BotAim::Solver::_fly(double angle, double speed, int last_step) {
    ++result.tried;
    return fly(_terrain, _from, angle, speed, _o.discs, _o.shooter, _o.probe, _o.gravity, _o.spell.get(), &_occ,
               std::nullopt, last_step);
}

int BotAim::Solver::_useful_steps(int bar) const {
    // The choice keeps the first three candidates by miss and the three
    // quickest of the rest that miss by at most NEAR (one of each shot). Once
    // three miss by nothing, a later candidate cannot be among the first
    // three, and it is among the quickest only if it is quicker than the
    // third quickest of the rest (on a tie the earlier stays): a flight
    // longer than that can be cut short.
    int none = 0;
    std::array<double, 3> quickest;
    quickest.fill(std::numeric_limits<double>::infinity());
    for (size_t i = 0; i < _cands.size(); ++i) {
        const Candidate& c = _cands[i];
        if (c.miss == 0.0 && none < 3) {
            ++none;
            continue;
        }
        if (!(c.miss <= NEAR)) continue;
        if (std::any_of(_cands.begin(), _cands.begin() + static_cast<ptrdiff_t>(i),
                        [&](const Candidate& e) { return _same_shot(e, c); }))
            continue;
        double t = _time(c);
        for (double& q : quickest)
            if (t < q) std::swap(t, q);
    }
    if (none < 3 || !std::isfinite(quickest[2])) return MAX_TICKS;
    // A flight ending a whole step later than this is slower than the third.
    const double last = std::ceil(quickest[2] - 0.1 * bar) + 1.0;
    return last >= MAX_TICKS ? MAX_TICKS : static_cast<int>(std::max(last, 0.0));
}

bool BotAim::Solver::_keepable(const BotFlight& f) const {
    if (f.hit.empty()) return false;
    if (_o.avoid > 0.0 && dist(f.land, _from) <= _o.avoid) return false;
    return true;
}

double BotAim::miss_of(const BotFlight& f, Point2 target) {
    const double d = dist(f.land, target);
    return (f.hit == "unit" && d <= DIRECT_HIT) ? 0.0 : d;
}

bool BotAim::Solver::step(int64_t budget_usec, const BotClock& clock) {
    const int64_t start = clock ? clock() : 0;
    for (;;) {
        if (unit()) return true;
        if (!clock || clock() - start >= budget_usec) return false;
    }
}

bool BotAim::Solver::unit() {
    switch (_stage) {
        case ANALYTIC:
            if (_next < _queue.size()) {
                const Shot s = _queue[_next++];
                const BotFlight f = _fly(s.angle, s.speed, _useful_steps(s.bar));
                if (_keepable(f)) _cands.push_back({miss_of(f, _target), s.angle, s.bar, s.speed, f});
                return false;
            }
            if (!_cands.empty()) {
                _choose();
                return false;
            }
            _queue.clear();
            _next = 0;
            _reach = dist(_from, _target);
            for (int e = static_cast<int>(speeds().size()) - 1; e >= 0; e -= SCAN_SPEED_STEP) {
                const auto& [bar, speed] = speeds()[static_cast<size_t>(e)];
                for (int k = 0; k < SCAN_ANGLES; ++k)
                    _queue.push_back({-DetMath::PI_D + DetMath::PI_D * (k + 0.5) / SCAN_ANGLES, bar, speed});
            }
            _stage = SCAN;
            return false;
        case SCAN:
            if (_next < _queue.size()) {
                const Shot s = _queue[_next++];
                const BotFlight f = _fly(s.angle, s.speed);
                if (_keepable(f)) {
                    const double miss = miss_of(f, _target);
                    if (miss < _reach - SCAN_MIN_GAIN) _cands.push_back({miss, s.angle, s.bar, s.speed, f});
                }
                return false;
            }
            if (_cands.empty()) {
                result.ok = false;
                _stage = DONE;
                return true;
            }
            _choose();
            return false;
        case NUDGE: {
            if (_ci >= _kept.size()) {
                _finish();
                return true;
            }
            Candidate& c = _kept[_ci];
            if (_si >= STEPS.size()) {
                if (!_has_best || c.miss < _best.miss) {
                    _best = c;
                    _has_best = true;
                }
                ++_ci;
                _si = 0;
                _dir = 0;
                return false;
            }
            const double a = c.angle + (_dir == 0 ? -STEPS[_si] : STEPS[_si]);
            // No flight lands nearer than a miss of nothing: such a candidate's
            // tries are counted, each still a unit of work, but not flown.
            std::optional<BotFlight> f;
            if (c.miss > 0.0) f = _fly(a, c.speed);
            else ++result.tried;
            if (f && _keepable(*f) && miss_of(*f, _target) < c.miss) {
                c.angle = a;
                c.miss = miss_of(*f, _target);
                c.flight = *f;
                _dir = 0;  // the same step again, from the decrease
            } else if (_dir == 0) {
                _dir = 1;
            } else {
                ++_si;
                _dir = 0;
            }
            return false;
        }
        case DONE: return true;
    }
    return true;
}

void BotAim::Solver::_choose() {
    std::stable_sort(_cands.begin(), _cands.end(),
                     [](const Candidate& a, const Candidate& b) { return a.miss < b.miss; });
    std::vector<Candidate> quick;
    for (const Candidate& c : _cands)
        if (c.miss <= NEAR) quick.push_back(c);
    std::stable_sort(quick.begin(), quick.end(),
                     [](const Candidate& a, const Candidate& b) { return _time(a) < _time(b); });
    _kept.clear();
    for (size_t i = 0; i < _cands.size() && i < 3; ++i) _kept.push_back(_cands[i]);
    int added = 0;
    for (const Candidate& q : quick) {
        if (added >= 3) break;
        if (std::any_of(_kept.begin(), _kept.end(), [&](const Candidate& k) { return _same_shot(k, q); })) continue;
        _kept.push_back(q);
        ++added;
    }
    _best = _kept.front();
    _has_best = true;
    _ci = 0;
    _si = 0;
    _dir = 0;
    _stage = NUDGE;
}

void BotAim::Solver::_finish() {
    Candidate pick = _best;
    for (const Candidate& c : _kept) {
        if (c.miss > _best.miss + SAME || !(_time(c) < _time(_best) - 0.5)) continue;
        bool quicker_exists = false;
        for (const Candidate& o : _kept)
            if (o.miss <= _best.miss + SAME && _time(o) < _time(c)) quicker_exists = true;
        if (quicker_exists) continue;
        pick = c;
        break;
    }
    result.ok = true;
    result.angle = pick.angle;
    result.bar = pick.bar;
    result.speed = pick.speed;
    result.land = pick.flight.land;
    result.miss = pick.miss;
    result.ticks = pick.flight.ticks;
    result.hit = pick.flight.hit;
    result.time = _time(pick);
    _stage = DONE;
}

}  // namespace qel
