// The entrances' shots: seats that fit together in the part of the screen
// the HUD leaves clear play at once; seats too far apart play one shot after
// another, left to right, every seat shown inside the clear part.

#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/EntranceTour.h"

namespace qel {
namespace {

constexpr float HEIGHT = 48.0f;
constexpr double DELAY = 0.4;
const Vector2 VIEW{1280.0f, 720.0f};
// Below cards 100 px tall, above a bar 120 px tall.
const Rect2 CLEAR{0.0f, 100.0f, 1280.0f, 500.0f};

// Where the shot's view shows a world point.
Vector2 shown(const EntranceTour::Shot& shot, Vector2 world) { return world - shot.centre + VIEW * 0.5f; }

TEST(EntranceTour, SeatsAreShownInsideTheClearPartShotAfterShot) {
    struct Case {
        const char* name;
        std::vector<EntranceTour::Seat> seats;
        std::vector<std::vector<int>> shots;  // seats of each shot, in order
        std::vector<double> starts;
    };
    const Case cases[] = {
        {"two near seats play at once", {{0, {640, 269}, 1.5}, {1, {1280, 613}, 0.95}}, {{0, 1}}, {0.0}},
        {"too far apart: left first, then right",
         {{0, {2400, 500}, 1.5}, {1, {300, 480}, 0.95}},
         {{1}, {0}},
         {0.0, DELAY + 0.95}},
        {"too far apart in height", {{0, {500, 100}, 1.0}, {1, {560, 700}, 1.0}}, {{0}, {1}}, {0.0, DELAY + 1.0}},
        {"six seats over a wide arena",
         {{0, {100, 400}, 1.5},
          {1, {800, 420}, 1.0},
          {2, {1500, 380}, 1.0},
          {3, {2200, 400}, 0.36},
          {4, {2900, 450}, 1.0},
          {5, {3600, 400}, 1.1}},
         {{0, 1}, {2, 3}, {4, 5}},
         {0.0, DELAY + 1.5, 2 * DELAY + 1.5 + 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntranceTour tour = EntranceTour::plan(c.seats, VIEW, CLEAR, HEIGHT, DELAY);
        ASSERT_EQ(tour.shots().size(), c.shots.size());
        double end = 0.0;
        for (size_t k = 0; k < tour.shots().size(); ++k) {
            const EntranceTour::Shot& shot = tour.shots()[k];
            EXPECT_EQ(shot.seats, c.shots[k]);
            EXPECT_DOUBLE_EQ(shot.start, c.starts[k]);
            for (const EntranceTour::Seat& seat : c.seats) {
                if (std::find(shot.seats.begin(), shot.seats.end(), seat.seat) == shot.seats.end()) continue;
                EXPECT_DOUBLE_EQ(tour.start_of(seat.seat), shot.start);
                const Vector2 feet = shown(shot, seat.feet), head = shown(shot, seat.feet - Vector2{0, HEIGHT});
                EXPECT_TRUE(CLEAR.contains(feet) && CLEAR.contains(head))
                    << "seat " << seat.seat << " shown at " << feet.x << "," << feet.y;
                end = std::max(end, shot.start + DELAY + seat.length);
            }
        }
        EXPECT_DOUBLE_EQ(tour.length(), end);
    }
}

TEST(EntranceTour, NoSeatsNoShotsAndAnEmptyClearPartIsTheWholeView) {
    const EntranceTour none = EntranceTour::plan({}, VIEW, CLEAR, HEIGHT, DELAY);
    EXPECT_TRUE(none.shots().empty());
    EXPECT_EQ(none.length(), 0.0);
    EXPECT_EQ(none.start_of(0), 0.0);
    const EntranceTour whole = EntranceTour::plan({{0, {640, 400}, 1.0}}, VIEW, Rect2{}, HEIGHT, DELAY);
    ASSERT_EQ(whole.shots().size(), 1u);
    // The wendrel's middle at the view's centre.
    EXPECT_EQ(whole.shots()[0].centre.x, 640.0f);
    EXPECT_EQ(whole.shots()[0].centre.y, 400.0f - HEIGHT / 2);
}

}  // namespace
}  // namespace qel
