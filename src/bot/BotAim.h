#pragma once
// The computer player's model of a thrown shot: where a shot of a spell,
// angle and launch speed first touches rock or a unit, and a staged search
// for the angle and charge that bring a shot down on a point.
//
// The forecast copies the shot's own step rule in binary64 (the vertical
// speed gains the gravity, then the position moves by the new speed plus the
// gravity once more), its footprint rim turned to the heading (or the cross
// probe), the owner's grace and the homing of arrows through DetMath, so a
// forecast of a plain ball lands where the match's shot lands. Nothing here
// changes the match, and only the solver's budget reads a clock.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotClock.h"
#include "combat/Point2.h"
#include "combat/Projectile.h"
#include "combat/Silhouette.h"
#include "core/PixelTerrain.h"
#include "core/Spell.h"
#include "core/UnitMask.h"

namespace qel {

struct BotFlight {
    Point2 land;
    int ticks = 0;
    std::string hit;  // "rock", "unit" or ""
};

struct BotShooter {
    double x = 0.0;
    double y = 0.0;
    double r = 0.0;
};

class BotAim {
public:
    static constexpr double GRAVITY = 0.25;
    static constexpr double MUZZLE = 20.0;
    static constexpr int MAX_TICKS = 600;
    static constexpr double SIDE_MARGIN = 640.0;
    static constexpr double PROBE = 8.0;
    static constexpr int PROBE_X = 3;
    static constexpr int PROBE_Y = 5;
    static constexpr int SCAN_ANGLES = 45;
    static constexpr int SCAN_SPEED_STEP = 6;
    static constexpr double SCAN_MIN_GAIN = 48.0;
    static constexpr double NEAR = 48.0;
    static constexpr double SAME = 6.0;
    static constexpr double DIRECT_HIT = 36.0;
    static constexpr double BODY_SLACK = 0.5;
    // The shot's own footprint-against-unit margin: one value for both.
    static constexpr double NEAR_MARGIN = Projectile::NEAR_MARGIN;
    static constexpr int OCC_CELL = 8;
    static constexpr double SHAPE_REACH = 280.0;
    static constexpr int HOMING_START = 25;
    static constexpr int HOMING_END = 250;
    static constexpr int SHORT_STOP_ID = 43;
    static constexpr std::array<int, 14> VERIFIED = {12, 25, 27, 28, 43, 48, 62, 66, 74, 84, 88, 96, 99, 115};
    static constexpr std::array<int, 15> RIM_SPELLS = {10,  18,  102, 108, 109, 110, 113, 123,
                                                       125, 137, 138, 155, 180, 195, 204};

    // The rock grid of a terrain revision: per 8 x 8 cell whether it holds a
    // solid pixel (1 clear, 2 rock), and the running sums of rock cells that
    // answer whether a square of cells holds rock with four reads. Grids made
    // while the rock keeps one revision share their cells; a grid asked about
    // a newer revision is made again, so a forecast always reads the rock as
    // it is.
    struct Cells {
        std::vector<uint8_t> cell;
        std::vector<int32_t> sums;  // (cols + 1) x (rows + 1), a zero row and column first
        // Per cell, how many rings of cells round it hold no rock (-1 for a
        // rock cell); cells beyond the grid count as clear, as a square's
        // test never reads them.
        std::vector<int32_t> clear;
    };
    struct Occ {
        std::shared_ptr<const Cells> cells;
        int cols = 0;
        int rows = 0;
        const PixelTerrain* terrain = nullptr;
        uint64_t revision = 0;
        // Pixels of the last rock-free square of cells met (empty at first):
        // a square inside it needs no look at the grid.
        int clear_x0 = 1, clear_y0 = 1, clear_x1 = 0, clear_y1 = 0;
        // The turn tables of the spell the search flies, fetched once for all
        // its flights (the caller holds the spell for the search).
        const Spell* turns_of = nullptr;
        Silhouette::TablePtr rim_turns, full_turns;
        int cell(int c, int r) const {
            return cells->cell[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)];
        }
    };

    static double muzzle(const Spell* spell);
    static bool can_fly(const Spell* spell);
    static bool is_charged_throw(const Spell& spell);
    static double gravity_of(const Spell* spell);
    static double contact_radius(const Spell* spell);
    static double speed_for_bar(double bar);
    // [bar, speed] where the speed changes, bar 0..100.
    static const std::vector<std::pair<int, double>>& speeds();
    static std::vector<double> angles_through(Point2 from, Point2 target, double speed, double g);

    // A caller that has no use for a flight longer than `last_step` steps
    // may stop it there: a flight still going then comes back with no hit
    // and a step count past that.
    static BotFlight fly(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                         const UnitMask::Bodies& discs = {}, BotShooter shooter = {}, double probe = PROBE,
                         double g = GRAVITY, const Spell* spell = nullptr, Occ* occ = nullptr,
                         std::optional<Point2> homing = std::nullopt, int last_step = MAX_TICKS);

    // Whether an offset is beyond `reach` by more than a pixel along either
    // axis: then the distance is beyond it too, however its root rounds, and
    // a test against the distance can be skipped.
    static bool _far_apart(double dx, double dy, double reach) {
        const double past = _far_past(reach);
        return std::fabs(dx) > past || std::fabs(dy) > past;
    }
    // How far along an axis an offset must lie for _far_apart to hold.
    static double _far_past(double reach) { return reach + 1.0 + std::fabs(reach) * 1e-12; }
    static void _grid(const PixelTerrain& terrain, Occ& occ);
    // The spell's rim and full turn tables, through the search's record when there is one.
    static Silhouette::TablePtr _rim_turns(const Spell* spell, Occ* occ);
    static Silhouette::TablePtr _full_turns(const Spell* spell, Occ* occ);
    static bool _cell_has_rock(const PixelTerrain& terrain, int cx, int cy);
    // Is any cell of the pixel square rock. Most squares a flight asks about
    // lie in the open, inside the rock-free square found a step before.
    static bool _rock_near(const PixelTerrain& terrain, Occ& occ, int x0, int y0, int x1, int y1) {
        if (_in_clear_square(terrain, occ, x0, y0, x1, y1)) return false;
        return _rock_near_on_grid(terrain, occ, x0, y0, x1, y1);
    }
    // Whether the pixel square lies in the rock-free square of cells found
    // last on the grid of this terrain as it now stands.
    static bool _in_clear_square(const PixelTerrain& terrain, const Occ& occ, int x0, int y0, int x1, int y1) {
        return occ.terrain == &terrain && occ.revision == terrain.revision() && occ.cells && x0 >= occ.clear_x0 &&
               x1 <= occ.clear_x1 && y0 >= occ.clear_y0 && y1 <= occ.clear_y1;
    }
    static bool _rock_near_on_grid(const PixelTerrain& terrain, Occ& occ, int x0, int y0, int x1, int y1);
    // A homing turn wrapped into [-pi, pi) as DetMath::wrapf wraps it.
    static double _wrapped_turn(double d);

    struct Candidate {
        double miss = 0.0;
        double angle = 0.0;
        int bar = 0;
        double speed = 0.0;
        BotFlight flight;
    };
    static double _time(const Candidate& c) { return c.flight.ticks + 0.1 * c.bar; }
    // Distance of the landing from the target; 0 for a unit touched near it.
    static double miss_of(const BotFlight& f, Point2 target);

    struct Options {
        UnitMask::Bodies discs;
        BotShooter shooter;
        double avoid = 0.0;
        double probe = PROBE;
        double gravity = GRAVITY;
        SpellPtr spell;
    };

    struct Result {
        bool ok = false;
        int tried = 0;
        double angle = 0.0;
        int bar = 0;
        double speed = 0.0;
        Point2 land;
        double miss = 0.0;
        int ticks = 0;
        std::string hit;
        double time = 0.0;
    };

    // A search for one target and one spell, stepped a flight at a time.
    class Solver {
    public:
        static constexpr std::array<double, 3> STEPS = {0.04, 0.01, 0.0025};

        Solver(const PixelTerrain& terrain, Point2 from, Point2 target, Options options);
        // One unit of work at least, more while the clock shows less than the
        // budget spent in this call; true when finished (then `result` holds).
        bool step(int64_t budget_usec, const BotClock& clock);
        // One unit of work; true when finished.
        bool unit();
        bool finished() const { return _stage == DONE; }
        Result result;

    private:
        enum Stage { ANALYTIC, SCAN, NUDGE, DONE };
        struct Shot {
            double angle;
            int bar;
            double speed;
        };
        BotFlight _fly(double angle, double speed, int last_step = MAX_TICKS);
        bool _keepable(const BotFlight& f) const;
        // The last step at which a flight of this bar may end and still
        // change the choice (see the definition).
        int _useful_steps(int bar) const;
        // The choice keeps one candidate of each shot.
        static bool _same_shot(const Candidate& a, const Candidate& b) {
            return a.angle == b.angle && a.bar == b.bar && a.speed == b.speed;
        }
        void _choose();
        void _finish();

        const PixelTerrain& _terrain;
        Point2 _from;
        Point2 _target;
        Options _o;
        Occ _occ;
        Stage _stage = ANALYTIC;
        std::vector<Shot> _queue;
        size_t _next = 0;
        std::vector<Candidate> _cands;
        std::vector<Candidate> _kept;
        double _reach = 0.0;
        // Nudging state.
        size_t _ci = 0;
        size_t _si = 0;
        int _dir = 0;  // 0: try minus next, 1: try plus next
        Candidate _best;
        bool _has_best = false;
    };
};

}  // namespace qel
