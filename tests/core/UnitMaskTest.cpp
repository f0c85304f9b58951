#include "core/UnitMask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/DiscRows.h"
#include "platform/log/Log.h"
#include "support/FakeUnitSurface.h"

namespace qel {
namespace {

using FakeUnit = test::FakeUnitSurface;
using FakeMatch = test::FakeMatchSurface;

TEST(DiscRows, RowsFollowTheRule) {
    EXPECT_EQ(DiscRows::half_widths(0), (std::vector<int>{0}));
    EXPECT_EQ(DiscRows::half_widths(1), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(DiscRows::half_widths(2), (std::vector<int>{1, 2, 2, 2, 1}));
    EXPECT_EQ(DiscRows::half_widths(4), (std::vector<int>{2, 3, 4, 4, 4, 4, 4, 3, 2}));
    EXPECT_TRUE(DiscRows::half_widths(-1).empty());
    // Against the definition, for every radius a dig or a map build uses.
    for (int r = 0; r <= 120; ++r) {
        const std::vector<int>& w = DiscRows::half_widths(r);
        const std::vector<DiscRows::Span>& s = DiscRows::spans(r);
        ASSERT_EQ(w.size(), static_cast<size_t>(2 * r + 1));
        ASSERT_EQ(s.size(), w.size());
        for (int t = -r; t <= r; ++t) {
            const int d = t < 0 ? -t : t;
            int best = 0;
            for (int x = 0; x <= r; ++x) {
                if (x * x + d * d - std::max(x, d) <= r * r) best = x;
            }
            EXPECT_EQ(w[static_cast<size_t>(t + r)], best) << "r " << r << " t " << t;
            EXPECT_EQ(s[static_cast<size_t>(t + r)], (DiscRows::Span{t, -best, best}));
        }
    }
}

class UnitMaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        match = std::make_unique<FakeMatch>();
        match->players = {&a, &b};
        match->dead = {false, false};
        mask.set_game(match.get());
    }
    UnitMask mask;

    FakeUnit a{1, Vec2{100.7f, 200.2f}};  // centre (100, 200)
    FakeUnit b{2, Vec2{400.0f, 200.0f}};
    std::unique_ptr<FakeMatch> match;
};

TEST_F(UnitMaskTest, DiscExcludesTheRightAndLowerEdges) {
    EXPECT_TRUE(UnitMask::in_disc(-16, 0, 16));
    EXPECT_FALSE(UnitMask::in_disc(16, 0, 16));
    EXPECT_TRUE(UnitMask::in_disc(0, -16, 16));
    EXPECT_FALSE(UnitMask::in_disc(0, 16, 16));
    EXPECT_FALSE(UnitMask::in_disc(-12, -12, 16));  // corner of the square, outside the circle
    EXPECT_TRUE(mask.holds(a, 84, 200));
    EXPECT_FALSE(mask.holds(a, 116, 200));
}

TEST_F(UnitMaskTest, RadiusComesFromSizeThenMoverThenDefault) {
    FakeUnit m{9, Vec2{}};
    m.size = 40;
    EXPECT_EQ(UnitMask::radius_of(m), 20.0);
    m.size.reset();
    m.mov.r = 11.0;
    EXPECT_EQ(UnitMask::radius_of(m), 11.0);
    m.has_mover = false;
    EXPECT_EQ(UnitMask::radius_of(m), 16.0);
}

TEST_F(UnitMaskTest, BodyListsLeaveOutTheRightUnits) {
    FakeUnit sinking_minion{3, Vec2{10, 10}}, faded_minion{4, Vec2{20, 20}}, tower_minion{5, Vec2{0, 0}};
    sinking_minion.sink = true;
    faded_minion.fade = true;
    tower_minion.mov.tower = true;
    match->creatures = {&sinking_minion, nullptr, &faded_minion, &tower_minion};
    b.gone_under = true;

    UnitMask::Bodies bodies = UnitMask::discs(*match);
    ASSERT_EQ(bodies.size(), 3u);  // a, the faded minion (minions stay when faded), the tower
    EXPECT_EQ(bodies[0].cx, 100.0);
    EXPECT_EQ(bodies[0].cy, 200.0);
    EXPECT_EQ(bodies[1].cx, 20.0);
    EXPECT_EQ(bodies[2].tower, &tower_minion.mov);
    EXPECT_TRUE(mask.solid(bodies, 5, 5));   // the tower test
    EXPECT_TRUE(mask.solid(bodies, 99, 199));
    EXPECT_FALSE(mask.solid(bodies, 400, 200));  // b is under water

    EXPECT_EQ(UnitMask::discs(*match, &a).size(), 2u);
    a.fade = true;
    match->dead[1] = true;
    b.gone_under = false;
    EXPECT_EQ(UnitMask::discs(*match).size(), 2u);

    // unit_at does not leave out units under water or faded, only dead seats.
    match->dead[1] = false;
    b.sink = true;
    EXPECT_EQ(mask.unit_at(*match, 400, 200), &b);
    EXPECT_EQ(mask.unit_at(*match, 400, 200, &b), nullptr);
    EXPECT_EQ(mask.unit_at(*match, 100, 200), &a);
    EXPECT_EQ(mask.unit_at(*match, 10, 10), &sinking_minion);
    EXPECT_EQ(mask.unit_at(*match, 30, 30), &faded_minion);
    EXPECT_EQ(mask.unit_at(*match, 700, 700), nullptr);
}

TEST_F(UnitMaskTest, AnyNearNeverMissesAPixelABodyHolds) {
    // Discs off whole pixels and of fractional radii, rectangles around and
    // just past their edges: wherever any_near says no, no pixel of the
    // rectangle is solid; far away it says no; a tower always says yes.
    const UnitMask::Bodies discs = {{nullptr, 100.0, 200.0, 16.0, 1}, {nullptr, 40.5, 60.25, 7.5, 2}};
    int near_rects = 0, far_rects = 0;
    for (const UnitMask::Body& b : discs) {
        for (int dx = -30; dx <= 30; dx += 3)
            for (int dy = -30; dy <= 30; dy += 3)
                for (const int size : {0, 1, 4}) {
                    const int x0 = static_cast<int>(b.cx) + dx, y0 = static_cast<int>(b.cy) + dy;
                    const int x1 = x0 + size, y1 = y0 + size;
                    if (UnitMask::any_near(discs, x0, y0, x1, y1)) {
                        ++near_rects;
                        continue;
                    }
                    ++far_rects;
                    for (int y = y0; y <= y1; ++y)
                        for (int x = x0; x <= x1; ++x) ASSERT_FALSE(mask.solid(discs, x, y)) << x << ", " << y;
                }
    }
    EXPECT_GT(near_rects, 0);
    EXPECT_GT(far_rects, 0);
    EXPECT_FALSE(UnitMask::any_near(discs, 300, 300, 310, 310));
    EXPECT_FALSE(UnitMask::any_near({}, 0, 0, 1000, 1000));
    FakeUnit tower{3, Vec2{0, 0}};
    tower.mov.tower = true;
    EXPECT_TRUE(UnitMask::any_near({{&tower.mov, 0.0, 0.0, 0.0, 3}}, 900, 900, 901, 901));
}

TEST_F(UnitMaskTest, DigReachIsRadiusPlusBodyPlusTwo) {
    // Dig radius 22, body 16: reach 40.
    mask.dug(match.get(), Vec2{140.0f, 200.0f}, 22);
    EXPECT_TRUE(mask.has_holes(a));
    mask.restamp_all();
    mask.dug(match.get(), Vec2{141.0f, 200.0f}, 22);
    EXPECT_FALSE(mask.has_holes(a));
    // Radius 1 has cell radius 0; radius 0 and below do nothing.
    for (int64_t r : {1, 0, -5}) mask.dug(match.get(), Vec2{100.0f, 200.0f}, r);
    EXPECT_TRUE(mask.records().empty());
    // Without a match nothing is recorded.
    mask.dug(nullptr, Vec2{100.0f, 200.0f}, 20);
    EXPECT_TRUE(mask.records().empty());
}

TEST_F(UnitMaskTest, HolesFollowTheCoarseDiscOfCells) {
    // A dig in the open air beside the unit still holes the body where the
    // cells overlap it. Dig at (120, 200) radius 10: cell (60, 100) radius 5.
    mask.dug_here(Vec2{120.5f, 200.9f}, 10);
    ASSERT_EQ(mask.records().size(), 1u);
    const UnitMask::HoleRecord& rec = mask.records().at(1);
    EXPECT_EQ(rec.at, (Vec2i{100, 200}));
    EXPECT_EQ(rec.cells, (std::vector<UnitMask::Cell>{{60, 100, 5}}));

    const UnitMask::Bodies bodies = UnitMask::discs(*match);
    struct Case {
        int x, y;
        bool solid;
    };
    const Case cases[] = {
        {110, 200, false},  // cell (55, 100): row 0 spans -5..5
        {111, 201, false},  // same cell
        {109, 200, true},   // cell 54: outside
        {110, 190, true},   // cell row 95: t = -5 spans -3..3, dx = -5
        {114, 190, false},  // cell (57, 95): dx = -3
        {100, 200, true},   // centre of the body, far from the dig
        {115, 200, false},  // last column of the body, inside the cells
        {116, 200, false},  // beyond the body's disc: no body to hole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mask.solid(bodies, c.x, c.y), c.solid) << c.x << ", " << c.y;
        EXPECT_EQ(mask.holds(a, c.x, c.y), c.solid) << c.x << ", " << c.y;
    }
    EXPECT_TRUE(mask.hollow_cell(Vec2i{100, 200}, 55, 100));
    EXPECT_FALSE(mask.hollow_cell(Vec2i{100, 201}, 55, 100)) << "matched by the centre";
    EXPECT_TRUE(mask._hollow(1, 110, 200));
    EXPECT_FALSE(mask._hollow(2, 110, 200));
}

TEST_F(UnitMaskTest, HoleLifetime) {
    mask.dug_here(Vec2{100.0f, 200.0f}, 10);
    mask.dug_here(Vec2{104.0f, 204.0f}, 6);
    ASSERT_EQ(mask.records().at(1).cells.size(), 2u) << "two digs, one record";

    mask.restamp_moved();
    EXPECT_TRUE(mask.has_holes(a)) << "standing still keeps the holes";

    // Moving within the same pixel keeps them; moving one pixel drops them.
    a.pos = Vec2{100.1f, 200.9f};
    mask.restamp_moved();
    EXPECT_TRUE(mask.has_holes(a));
    a.pos = Vec2{101.0f, 200.9f};
    mask.restamp_moved();
    EXPECT_FALSE(mask.has_holes(a));

    // A jump that lands on the same pixel drops them too, and the flag is cleared.
    mask.dug_here(Vec2{101.0f, 200.0f}, 10);
    a.mov.airborne = true;
    b.mov.airborne = true;
    mask.restamp_moved();
    EXPECT_FALSE(mask.has_holes(a));
    EXPECT_FALSE(a.mov.airborne);
    EXPECT_FALSE(b.mov.airborne);

    // A dig after the unit moved starts a new record.
    mask.dug_here(Vec2{101.0f, 200.0f}, 10);
    a.pos = Vec2{105.0f, 200.0f};
    mask.dug_here(Vec2{105.0f, 200.0f}, 10);
    ASSERT_EQ(mask.records().at(1).cells.size(), 1u);
    EXPECT_EQ(mask.records().at(1).at, (Vec2i{105, 200}));

    // A unit that is gone loses its record at the next tick.
    match->players[0] = nullptr;
    mask.restamp_moved();
    EXPECT_TRUE(mask.records().empty());
}

TEST_F(UnitMaskTest, TowersAreNeverHoledAndDeadSeatsAreSkipped) {
    a.mov.tower = true;
    match->dead[1] = true;
    mask.dug_here(Vec2{100.0f, 200.0f}, 20);
    mask.dug_here(Vec2{400.0f, 200.0f}, 20);
    EXPECT_TRUE(mask.records().empty());
    EXPECT_FALSE(mask.has_holes(a));
}

TEST_F(UnitMaskTest, DestroyedMatchIsForgotten) {
    mask.dug_here(Vec2{100.0f, 200.0f}, 20);
    ASSERT_EQ(mask.records().size(), 1u);
    match.reset();
    EXPECT_EQ(mask.game(), nullptr);
    mask.dug_here(Vec2{100.0f, 200.0f}, 20);  // no match: nothing, no crash
    EXPECT_EQ(mask.records().at(1).cells.size(), 1u);
    mask.restamp_moved();  // its units are gone with it
    EXPECT_TRUE(mask.records().empty());
}

// Two masks (two worlds) keep their holes apart.
TEST_F(UnitMaskTest, MasksDoNotShareHoles) {
    UnitMask other;
    other.set_game(match.get());
    mask.dug_here(Vec2{100.0f, 200.0f}, 10);
    EXPECT_TRUE(mask.has_holes(a));
    EXPECT_FALSE(other.has_holes(a));
    EXPECT_TRUE(other.holds(a, 100, 200));
    EXPECT_FALSE(mask.holds(a, 100, 200));
}

#ifdef QEL_DEVELOPER_BUILD
// The developer switches: QEL_NO_HOLES stops holes, QEL_HOLE_TRACE logs
// each cut cell.
TEST_F(UnitMaskTest, DeveloperSwitches) {
    ::setenv("QEL_NO_HOLES", "1", 1);
    mask.dug_here(Vec2{100.0f, 200.0f}, 10);
    ::unsetenv("QEL_NO_HOLES");
    EXPECT_FALSE(mask.has_holes(a));

    LogCapture log;
    ::setenv("QEL_HOLE_TRACE", "1", 1);
    mask.dug_here(Vec2{100.0f, 200.0f}, 10);
    ::unsetenv("QEL_HOLE_TRACE");
    EXPECT_TRUE(mask.has_holes(a));
    EXPECT_TRUE(log.contains("HOLE tick 7 dig (100, 200) r10 -> unit at (100, 200) (1 digs, tower false)"));
}
#endif

}  // namespace
}  // namespace qel
