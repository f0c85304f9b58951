/*
 * Answers whether a point lies in a unit's body, and keeps the holes that digs cut into disc
 * bodies. discs gathers the bodies of a match so that solid can test many points against them;
 * holds and unit_at ask the units directly. dug adds a coarse disc of cells to the record of a
 * unit it reaches, and the point tests subtract those cells. A record keeps the pixel its unit
 * stood on, and restamp_moved has to run to drop those whose unit moved, flew or is gone.
 */
#include "core/UnitMask.h"

#include <cmath>

#include "core/DetMath.h"
#include "core/DiscRows.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"

namespace qel {

namespace {

// Rounds down on both sides of zero: -0.5 gives -1, where a plain cast would give 0 and make pixel
// 0 twice as wide.
int64_t floor_i(double v) { return static_cast<int64_t>(std::floor(v)); }

std::string point_text(double x, double y) {
    return "(" + std::to_string(static_cast<long long>(x)) + ", " + std::to_string(static_cast<long long>(y)) + ")";
}

}  // namespace

bool UnitMask::under_water(const UnitSurface* u) { return u != nullptr && (u->sinking() || u->sunk()); }
bool UnitMask::faded(const UnitSurface* u) { return u != nullptr && u->void_faded(); }

Vec2 UnitMask::centre(const UnitSurface& u) {
    const Vec2 p = u.position();
    return Vec2{static_cast<float>(std::floor(p.x)), static_cast<float>(std::floor(p.y))};
}

Vec2i UnitMask::_centre_i(const UnitSurface& u) {
    const Vec2 p = u.position();
    return Vec2i{static_cast<int32_t>(floor_i(p.x)), static_cast<int32_t>(floor_i(p.y))};
}

double UnitMask::radius_of(const UnitSurface& u) {
    // Halved as a real, so an odd size keeps its half pixel: 25 gives 12.5.
    if (const std::optional<int> size = u.creature_size()) return *size / 2.0;
    if (const MoverSurface* m = u.mover()) return m->radius();
    return DEFAULT_RADIUS;
}

// Takes a snapshot: disc centres stay as they were at the call, while a tower body holds its
// mover's raw pointer and answers live. The list must therefore not outlive the units.
UnitMask::Bodies UnitMask::discs(const MatchSurface& game, const UnitSurface* skip) {
    Bodies out;
    auto add = [&out](const UnitSurface& u) {
        MoverSurface* m = u.mover();
        if (m != nullptr && m->has_tower_shape()) {
            out.push_back(Body{m, 0.0, 0.0, 0.0, u.unit_id()});
            return;
        }
        const Vec2 c = centre(u);
        out.push_back(Body{nullptr, c.x, c.y, radius_of(u), u.unit_id()});
    };
    for (int seat = 0; seat < game.seat_count(); ++seat) {
        const UnitSurface* u = game.player(seat);
        if (u == nullptr || u == skip || game.player_dead(seat) || under_water(u) || faded(u)) continue;
        add(*u);
    }
    for (size_t i = 0; i < game.creature_count(); ++i) {
        const UnitSurface* u = game.creature(i);
        if (u == nullptr || u == skip || under_water(u)) continue;
        add(*u);
    }
    return out;
}

bool UnitMask::solid(const Bodies& bodies, double x, double y) const {
    for (const Body& b : bodies) {
        if (b.tower != nullptr) {
            if (b.tower->tower_holds(x, y)) return true;
            continue;
        }
        if (!in_disc(x - b.cx, y - b.cy, b.r)) continue;
        const Vec2i at{static_cast<int32_t>(std::trunc(b.cx)), static_cast<int32_t>(std::trunc(b.cy))};
        if (!_in_holes(at, x, y)) return true;
    }
    return false;
}

bool UnitMask::any_near(const Bodies& bodies, int x0, int y0, int x1, int y1) {
    for (const Body& b : bodies) {
        if (b.tower != nullptr) return true;
        // A disc holds only [c - r, c + r) on each axis; a pixel's margin
        // keeps the rounding of x - c on the safe side.
        const double reach = b.r + 1.0;
        if (x1 >= b.cx - reach && x0 <= b.cx + reach && y1 >= b.cy - reach && y0 <= b.cy + reach) return true;
    }
    return false;
}

bool UnitMask::holds(const UnitSurface& u, double x, double y) const {
    const MoverSurface* m = u.mover();
    if (m != nullptr && m->has_tower_shape()) return m->tower_holds(x, y);
    const Vec2 c = centre(u);
    if (!in_disc(x - c.x, y - c.y, radius_of(u))) return false;
    return !_in_holes(_centre_i(u), x, y);
}

UnitSurface* UnitMask::unit_at(const MatchSurface& game, double x, double y, const UnitSurface* skip) const {
    // Seats come before creatures, so where bodies overlap the lowest seat is returned. Unlike
    // discs, this also finds units that are sinking, sunk or faded.
    for (int seat = 0; seat < game.seat_count(); ++seat) {
        UnitSurface* u = game.player(seat);
        if (u == nullptr || u == skip || game.player_dead(seat)) continue;
        if (holds(*u, x, y)) return u;
    }
    for (size_t i = 0; i < game.creature_count(); ++i) {
        UnitSurface* u = game.creature(i);
        if (u == nullptr || u == skip) continue;
        if (holds(*u, x, y)) return u;
    }
    return nullptr;
}

void UnitMask::set_game(MatchSurface* game) {
    _game = game;
    // The raw pointer says nothing about lifetime, so game() hands it out only while this weak
    // pointer is alive; for a null game it is expired from the start.
    _game_presence = game != nullptr ? game->presence() : std::weak_ptr<const void>{};
    _holes.clear();
}

MatchSurface* UnitMask::game() const { return _game_presence.expired() ? nullptr : _game; }

void UnitMask::dug_here(Vec2 center, int64_t radius) {
    if (MatchSurface* g = game()) dug(g, center, radius);
}

void UnitMask::dug(MatchSurface* game, Vec2 center, int64_t radius) {
    if (game == nullptr || radius <= 0 || Env::dev_has("QEL_NO_HOLES")) return;
    // World pixels become 2 x 2 cells: a dig at x 101 with radius 10 is cell 50 with radius 5.
    // Radius 1 halves to 0 and cuts nothing.
    const Cell cell{static_cast<int64_t>(std::trunc(center.x)) >> 1,
                    static_cast<int64_t>(std::trunc(center.y)) >> 1, radius >> 1};
    if (cell.r <= 0) return;
    const bool trace = Env::dev_has("QEL_HOLE_TRACE");

    auto consider = [&](UnitSurface* u) {
        if (u == nullptr) return;
        const MoverSurface* m = u->mover();
        if (m != nullptr && m->has_tower_shape()) return;  // tower bodies are never holed
        const Vec2 c = centre(*u);
        // Both radii plus two pixels of margin: a dig of 20 against a body of 16 reaches 38. A
        // near miss may be recorded, but the cells themselves decide which points are hollow.
        const double reach = static_cast<double>(radius) + radius_of(*u) + 2.0;
        if (DetMath::dist2(c, center) > reach * reach) return;
        const Vec2i at = _centre_i(*u);
        HoleRecord& rec = _holes[u->unit_id()];
        // A record from another pixel belongs to a place the unit has left, so it starts afresh;
        // on the same pixel digs add up.
        if (rec.cells.empty() || rec.at != at) {
            rec = HoleRecord{u->unit_id(), at, {}};
        }
        rec.cells.push_back(cell);
        if (trace) {
            Log::info("HOLE tick ", game->sim_frame(), " dig ", point_text(center.x, center.y), " r", radius,
                      " -> ", u->unit_name(), " at ", point_text(at.x, at.y), " (", rec.cells.size(),
                      " digs, tower false)");
        }
    };
    for (int seat = 0; seat < game->seat_count(); ++seat) {
        if (game->player_dead(seat)) continue;
        consider(game->player(seat));
    }
    for (size_t i = 0; i < game->creature_count(); ++i) consider(game->creature(i));
}

UnitSurface* UnitMask::_find(const MatchSurface& game, uint64_t id) {
    for (int seat = 0; seat < game.seat_count(); ++seat) {
        UnitSurface* u = game.player(seat);
        if (u != nullptr && u->unit_id() == id) return u;
    }
    for (size_t i = 0; i < game.creature_count(); ++i) {
        UnitSurface* u = game.creature(i);
        if (u != nullptr && u->unit_id() == id) return u;
    }
    return nullptr;
}

void UnitMask::restamp_moved() {
    MatchSurface* const g = game();
    for (auto it = _holes.begin(); it != _holes.end();) {
        const UnitSurface* u = g != nullptr ? _find(*g, it->first) : nullptr;
        const MoverSurface* m = u != nullptr ? u->mover() : nullptr;
        // The airborne flag catches a unit that jumped and landed on the pixel it left, which the
        // position alone would miss.
        const bool keep = u != nullptr && _centre_i(*u) == it->second.at && !(m != nullptr && m->ran_airborne());
        it = keep ? std::next(it) : _holes.erase(it);
    }
    if (g == nullptr) return;
    // Cleared only after the loop above has read the flags, and for units without a record too; a
    // flag left set would wipe the holes of a later dig at the next call.
    for (int seat = 0; seat < g->seat_count(); ++seat) {
        if (UnitSurface* u = g->player(seat)) {
            if (MoverSurface* m = u->mover()) m->clear_ran_airborne();
        }
    }
    for (size_t i = 0; i < g->creature_count(); ++i) {
        if (UnitSurface* u = g->creature(i)) {
            if (MoverSurface* m = u->mover()) m->clear_ran_airborne();
        }
    }
}

void UnitMask::restamp_all() { _holes.clear(); }

bool UnitMask::has_holes(const UnitSurface& u) const {
    const MoverSurface* m = u.mover();
    if (m != nullptr && m->has_tower_shape()) return false;
    return _holes.count(u.unit_id()) > 0;
}

bool UnitMask::_record_holds(const HoleRecord& rec, double x, double y) {
    const int64_t px = floor_i(x) >> 1;
    const int64_t py = floor_i(y) >> 1;
    for (const Cell& c : rec.cells) {
        const int64_t t = py - c.gy;
        if (t < -c.r || t > c.r) continue;
        // Rows are indexed from the top: with r 5, t from -5 to 5 becomes 0 to 10. s[1] and s[2]
        // are the first and last offsets of that row, both inside.
        const DiscRows::Span& s = DiscRows::spans(static_cast<int>(c.r))[static_cast<size_t>(t + c.r)];
        const int64_t dx = px - c.gx;
        if (dx >= s[1] && dx <= s[2]) return true;
    }
    return false;
}

bool UnitMask::_in_holes(Vec2i at, double x, double y) const {
    // Matched by pixel, not by unit: bodies centred on the same pixel share their holes. _hollow
    // looks at one unit's record instead.
    for (const auto& [id, rec] : _holes) {
        if (rec.at == at && _record_holds(rec, x, y)) return true;
    }
    return false;
}

bool UnitMask::hollow_cell(Vec2i at, int64_t cell_x, int64_t cell_y) const {
    // Doubling undoes the halving in _record_holds: cell 37 becomes pixel 74, which shifts back to
    // 37.
    return _in_holes(at, static_cast<double>(2 * cell_x), static_cast<double>(2 * cell_y));
}

bool UnitMask::_hollow(uint64_t unit, double x, double y) const {
    auto it = _holes.find(unit);
    return it != _holes.end() && _record_holds(it->second, x, y);
}

}  // namespace qel
