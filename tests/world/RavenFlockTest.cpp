/*
 * Steps flocks against a host that only records, and checks the lead of the releases, the bombs
 * dropped and the pending count that holds the opening back. setup adds one to that count, and it
 * must come back to zero exactly once, by the third bomb or by an early remove. The last test sets
 * up debris fields from equal and different seeds and compares their pieces.
 */
#include <gtest/gtest.h>

#include "world/DodozazozDebris.h"
#include "world/RavenFlock.h"

namespace qel {
namespace {

struct FlockHost : RavenFlockHost {
    int pending = 0;
    std::vector<EventPoint> drops;
    void drop_bomb(EventPoint at, EventPoint) override { drops.push_back(at); }
    void pending_add(int d) override { pending += d; }
};

TEST(RavenFlock, FallStepsAndReleaseLead) {
    EXPECT_NEAR(RavenFlock::fall_steps(150.0), 32.7, 0.01);
    for (double dir : {1.0, -1.0}) {
        FlockHost h;
        RavenFlock f;
        // Marks are listed in flight order, so a flock flying left gets them from right to left.
        const std::vector<double> marks = dir > 0 ? std::vector<double>{400, 512, 620} : std::vector<double>{620, 512, 400};
        f.setup(h, marks, dir, 0.0, 1200);
        EXPECT_EQ(h.pending, 1);
        // Multiplying by dir turns the lead positive for both directions: the release lies at
        // least 98 before its mark.
        for (size_t i = 0; i < 3; ++i) EXPECT_GE((marks[i] - f.release_x[i]) * dir, 98.0);
        EXPECT_DOUBLE_EQ(f.offsets[1].x, -30.0 * dir);
        EXPECT_DOUBLE_EQ(f.offsets[1].y, -15.0);
        EXPECT_DOUBLE_EQ(f.offsets[5].y, -51.0);
    }
}

TEST(RavenFlock, OpeningWaitsForTheThirdBomb) {
    FlockHost h;
    RavenFlock f;
    f.setup(h, {300, 420, 540}, 1.0, -50.0, 1000);
    int ticks = 0;
    while (h.drops.size() < 3 && ticks < 10000) {
        // Read before the step, so the count may fall only in the step that drops the third bomb.
        EXPECT_EQ(h.pending, 1);
        f.step(h);
        ++ticks;
    }
    ASSERT_EQ(h.drops.size(), 3u);
    EXPECT_EQ(h.pending, 0);
    while (!f.gone() && ticks < 20000) {
        f.step(h);
        ++ticks;
    }
    EXPECT_TRUE(f.gone());
    EXPECT_EQ(h.pending, 0);
}

TEST(RavenFlock, EarlyRemovalFreesTheOpeningOnce) {
    FlockHost h;
    RavenFlock f;
    f.setup(h, {300, 420, 540}, -1.0, 0.0, 1000);
    f.step(h);
    f.remove(h);
    // A second removal must change nothing; another subtraction would leave the count at -1.
    f.remove(h);
    EXPECT_EQ(h.pending, 0);
    f.step(h);
    EXPECT_TRUE(h.drops.empty());
}

TEST(DodozazozDebris, SameSeedSamePiecesWithinTheSpan) {
    DodozazozDebris a, b, c;
    a.setup(600.0, 1920, 77);
    b.setup(600.0, 1920, 77);
    c.setup(600.0, 1920, 78);
    ASSERT_FALSE(a.pieces.empty());
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        EXPECT_EQ(a.pieces[i].x, b.pieces[i].x);
        EXPECT_EQ(a.pieces[i].kind, b.pieces[i].kind);
        EXPECT_GE(a.pieces[i].kind, 0);
        EXPECT_LT(a.pieces[i].kind, 8);
        EXPECT_GE(a.pieces[i].depth, 22.0);
        EXPECT_LE(a.pieces[i].depth, 29.0);
    }
    EXPECT_NE(a.pieces.front().x, c.pieces.front().x);
    a.advance(1000.0);
    for (const DebrisPiece& p : a.pieces) {
        const DebrisPose pose = a.pose(p);
        EXPECT_GE(pose.at.x, -700.0);
        EXPECT_LE(pose.at.x, 1920.0 + 700.0);
        EXPECT_NEAR(pose.at.y, 600.0 - p.depth, 3.0);
    }
}

}  // namespace
}  // namespace qel
