/*
 * Drives volcanoes step by step against a recording host and checks ages, stamps, shots and the
 * number of random draws. A volcano needs setup, then start_eruption, then steps; tick_turn begins
 * the later eruptions. Draws are counted because they come from a shared sequence, where one draw
 * more or less would shift all that follow.
 */
#include <gtest/gtest.h>

#include "platform/det/Pcg32.h"
#include "world/Volcano.h"

namespace qel {
namespace {

struct Recorder : VolcanoHost {
    Pcg32 seq{17};
    int draws = 0;
    bool terrain = true;
    std::vector<int> stamp_ages;
    // Not owned, and read without a check when a shot fires or a stamp lands, so tests set it
    // before the first step.
    const Volcano* v = nullptr;
    struct Shot { int tick; int eruption; VolcanoShot kind; EventPoint at; EventPoint vel; };
    std::vector<Shot> shots;
    double shared_real() override {
        ++draws;
        return seq.next_real();
    }
    bool stamp_mountain(int, int, int) override {
        // Stores the age at the moment of the call; with terrain off it reports failure and
        // records nothing.
        if (terrain) stamp_ages.push_back(v->age);
        return terrain;
    }
    void fire_shot(VolcanoShot kind, EventPoint at, EventPoint vel) override {
        shots.push_back({v->eruption_tick, v->turn_count, kind, at, vel});
    }
};

TEST(Volcano, CraterHeightInIntegers) {
    const struct { int age; int h; } cases[] = {{0, 0}, {9, 5}, {10, 6}, {50, 35}, {99, 75}, {100, 76}, {499, 127}, {500, 128}};
    for (const auto& c : cases) EXPECT_EQ(Volcano::crater_height(c.age), c.h) << c.age;
    EXPECT_EQ(Volcano::stamp_height(9), 65);
    EXPECT_EQ(Volcano::stamp_height(499), 127);
}

TEST(Volcano, SalvoQueuesAreSortedAndCountFiftyShots) {
    const int want[] = {5, 5, 10, 15, 15};
    int total = 0;
    for (int e = 1; e <= 5; ++e) {
        const auto q = Volcano::salvo_queue(e);
        EXPECT_EQ(static_cast<int>(q.size()), want[e - 1]);
        // Strictly rising ticks, so no two shots of an eruption share one.
        for (size_t i = 1; i < q.size(); ++i) EXPECT_LT(q[i - 1].tick, q[i].tick);
        total += static_cast<int>(q.size());
    }
    EXPECT_EQ(total, 50);
    EXPECT_TRUE(Volcano::salvo_queue(6).empty());
}

// Runs a volcano through its owner's turns: 120 ticks per turn.
void run_turns(Volcano& v, Recorder& r, int turns) {
    for (int turn = 0; turn < turns; ++turn) {
        // start_eruption has already begun the first turn, so ticking on turn 0 as well would skip
        // an eruption.
        if (turn > 0) v.tick_turn();
        for (int t = 0; t < 120; ++t) v.step(r);
    }
}

TEST(Volcano, FirstShotAtTenFromSixPixelsUpAndFiftyShotsInFiveEruptions) {
    Volcano v;
    Recorder r;
    r.v = &v;
    v.setup({500.0, 900.0}, 1);
    v.start_eruption();
    for (int t = 0; t < 10; ++t) v.step(r);
    ASSERT_EQ(r.shots.size(), 1u);
    EXPECT_EQ(r.shots[0].tick, 10);
    EXPECT_EQ(r.shots[0].kind, VolcanoShot::NAPALM_BOMB);
    EXPECT_DOUBLE_EQ(r.shots[0].at.y, 894.0);
    // The ten steps above belong to the first eruption, which therefore gets 130 steps in this
    // test.
    run_turns(v, r, 5);
    EXPECT_EQ(r.shots.size(), 50u);
    int first_of_fifth = -1;
    for (const auto& s : r.shots)
        if (s.eruption == 5) { first_of_fifth = s.tick; break; }
    EXPECT_EQ(first_of_fifth, 2);
    EXPECT_FALSE(v._erupting);
    v.tick_turn();
    EXPECT_TRUE(v.expired);
}

TEST(Volcano, StampsFallOnNineToFourHundredNinetyNineOnly) {
    Volcano v;
    Recorder r;
    r.v = &v;
    v.setup({500.0, 900.0}, 0);
    v.start_eruption();
    run_turns(v, r, 5);
    ASSERT_EQ(r.stamp_ages.size(), 50u);
    // Stamps come ten ages apart: index 0 is age 9 and index 49 is age 499. The run takes 600
    // steps, yet the age ends at 500.
    for (size_t i = 0; i < r.stamp_ages.size(); ++i) EXPECT_EQ(r.stamp_ages[i], 9 + 10 * static_cast<int>(i));
    EXPECT_EQ(v.age, 500);
}

TEST(Volcano, SmokeDrawsAreTakenWithoutAPuffFieldOrTerrain) {
    // The default host adds no puff; the four draws per puff still happen, so
    // headless and drawing peers keep one shared sequence.
    Volcano v;
    Recorder r;
    r.v = &v;
    r.terrain = false;
    v.setup({100.0, 100.0}, 0);
    v.start_eruption();
    v.step(r);
    // Seven puffs of four draws make 28 in the first step.
    EXPECT_EQ(r.draws, 7 * 4);
    EXPECT_EQ(v.age, 1);  // no terrain: the age runs on
}

TEST(Volcano, OwnersDeathStopsItForGood) {
    Volcano v;
    Recorder r;
    r.v = &v;
    v.setup({0.0, 0.0}, 0);
    v.start_eruption();
    for (int t = 0; t < 12; ++t) v.step(r);
    v.expire();
    const size_t shots = r.shots.size();
    const int draws = r.draws;
    // Neither a new turn nor further steps may wake an expired volcano: shots, draws and turn
    // count stay as they were.
    v.tick_turn();
    for (int t = 0; t < 200; ++t) v.step(r);
    EXPECT_EQ(r.shots.size(), shots);
    EXPECT_EQ(r.draws, draws);
    EXPECT_EQ(v.turn_count, 1);
}

TEST(Volcano, HoldInMidSalvoResumesOnTheSameEruptionTick) {
    Volcano held, straight;
    Recorder rh, rs;
    rh.v = &held;
    rs.v = &straight;
    for (Volcano* v : {&held, &straight}) {
        v->setup({300.0, 600.0}, 0);
        v->start_eruption();
    }
    for (int t = 0; t < 20; ++t) {
        held.step(rh);
        straight.step(rs);
    }
    Recorder visual;  // the held callbacks draw on a throwaway sequence
    visual.v = &held;
    // Drawing from rh here would move its sequence ahead of rs, and the later draws of the two
    // volcanoes would differ.
    held.hold_tick(visual, 0.5);
    EXPECT_EQ(held.eruption_tick, 20);
    EXPECT_TRUE(visual.shots.empty());
    EXPECT_GT(visual.draws, 0);
    for (int t = 0; t < 40; ++t) {
        held.step(rh);
        straight.step(rs);
    }
    ASSERT_EQ(rh.shots.size(), rs.shots.size());
    for (size_t i = 0; i < rh.shots.size(); ++i) EXPECT_EQ(rh.shots[i].tick, rs.shots[i].tick);
}

TEST(Volcano, ShotVelocityFromOneDraw) {
    Volcano v;
    Recorder r;
    r.v = &v;
    v.setup({0.0, 0.0}, 0);
    v.start_eruption();
    for (int t = 0; t < 15; ++t) v.step(r);
    // The second shot is out by step 15. Negative y points up, so it leaves at 12 to 28 upwards
    // and at most 4 sideways.
    ASSERT_EQ(r.shots.size(), 2u);
    EXPECT_EQ(r.shots[1].kind, VolcanoShot::FIREBALL);
    EXPECT_LE(r.shots[1].vel.x, 4.0);
    EXPECT_GE(r.shots[1].vel.x, -4.0);
    EXPECT_LE(r.shots[1].vel.y, -12.0);
    EXPECT_GE(r.shots[1].vel.y, -28.0);
}

}  // namespace
}  // namespace qel
