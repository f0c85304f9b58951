#pragma once
// Units as solid bodies of pixels, tested the way terrain is: a wendrel or
// minion is a disc (right and lower edges excluded, so radius 16 spans 32
// pixels), or its mover's tower silhouette. Digs that reach a unit cut their
// coarse disc of 2 x 2 cells out of its body; the holes last while the unit
// stays on the same pixel and on the ground, so a shot that follows a dig
// through the same spot passes where the ground and the body were both dug.
//
// The point tests that need no holes are static. The hole store is state of
// one match: each SimWorld owns one UnitMask, and the terrain of that world
// reports its digs to it (dug_here). The store keeps unit ids, not pointers;
// a unit that is gone loses its record at the next tick, and a match that is
// gone is forgotten (the mask holds it weakly).
//
// Out-of-range input is refused: a dig with a radius of 0 or less cuts
// nothing; positions need no range (a dig far away misses).

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/UnitSurface.h"
#include "core/Vec2.h"

namespace qel {

class UnitMask {
public:
    struct Body {
        // A tower body answers through its mover; otherwise a disc.
        MoverSurface* tower = nullptr;
        double cx = 0.0;
        double cy = 0.0;
        double r = 0.0;
        // The unit the body is of (its holes are recorded under it).
        uint64_t unit = 0;
    };
    using Bodies = std::vector<Body>;

    struct Cell {
        int64_t gx;
        int64_t gy;
        int64_t r;
        bool operator==(const Cell&) const = default;
    };
    struct HoleRecord {
        uint64_t unit = 0;
        Vec2i at;
        std::vector<Cell> cells;
    };

    static constexpr double DEFAULT_RADIUS = 16.0;

    static bool under_water(const UnitSurface* u);
    static bool faded(const UnitSurface* u);
    static Vec2 centre(const UnitSurface& u);
    static double radius_of(const UnitSurface& u);
    // Whether an offset lies in the disc of radius r, within its half-open
    // square. Inline: the bots ask it for every pixel of a footprint.
    static bool in_disc(double ox, double oy, double r) {
        return ox >= -r && ox < r && oy >= -r && oy < r && ox * ox + oy * oy <= r * r;
    }

    static Bodies discs(const MatchSurface& game, const UnitSurface* skip = nullptr);
    bool solid(const Bodies& bodies, double x, double y) const;
    // Whether any body may hold a pixel of the rectangle [x0, x1] x [y0, y1]
    // (inclusive): false means solid() is false on all of it, so a loop over
    // those pixels may leave the bodies out. A tower always may.
    static bool any_near(const Bodies& bodies, int x0, int y0, int x1, int y1);
    bool holds(const UnitSurface& u, double x, double y) const;
    UnitSurface* unit_at(const MatchSurface& game, double x, double y, const UnitSurface* skip = nullptr) const;

    // Remembers the match controller (weakly) and clears the hole store.
    void set_game(MatchSurface* game);
    // The match set by set_game, or null once it no longer exists.
    MatchSurface* game() const;
    void dug_here(Vec2 center, int64_t radius);
    void dug(MatchSurface* game, Vec2 center, int64_t radius);
    void restamp_moved();
    void restamp_all();
    bool has_holes(const UnitSurface& u) const;
    bool hollow_cell(Vec2i at, int64_t cell_x, int64_t cell_y) const;
    // Whether the record of one unit holds the point.
    bool _hollow(uint64_t unit, double x, double y) const;

    const std::map<uint64_t, HoleRecord>& records() const { return _holes; }

private:
    bool _in_holes(Vec2i at, double x, double y) const;
    static bool _record_holds(const HoleRecord& rec, double x, double y);
    static UnitSurface* _find(const MatchSurface& game, uint64_t id);
    static Vec2i _centre_i(const UnitSurface& u);

    MatchSurface* _game = nullptr;
    std::weak_ptr<const void> _game_presence;
    std::map<uint64_t, HoleRecord> _holes;
};

}  // namespace qel
