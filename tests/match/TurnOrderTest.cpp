// Who moves next: the plain order passes seats that cannot play (each a turn
// number), and in team play the sides alternate from each side's last seat.

#include <gtest/gtest.h>

#include <vector>

#include "match/TurnClock.h"
#include "match/TurnOrder.h"

namespace qel {
namespace {

// One handover from `seat`: `next` is -1 when nobody can play, `passed` counts the seats skipped
// on the way, and `new_round` tells whether the handover starts a round.
struct HandoverCase {
    const char* name;
    bool teams_on;
    std::vector<int> teams;
    std::vector<bool> dead;
    int seat;
    int next;
    int passed;
    bool new_round;
};

TEST(TurnOrderTest, HandsOverToTheNextSeatThatPlays) {
    // In the fourth case seat 1 passes seats 2 and 0 and gets the turn back: two passed, yet no
    // new round. In the last, side 1 has seats 1 and 3, both dead; they count as passed and side 0
    // goes on with seat 2.
    const std::vector<HandoverCase> cases = {
        {"plain next", false, {}, {false, false, false}, 0, 1, 0, false},
        {"plain wraps to seat 0", false, {}, {false, false, false}, 2, 0, 0, true},
        {"plain passes a dead seat", false, {}, {false, true, false}, 0, 2, 1, false},
        {"plain passes dead seats back to itself", false, {}, {true, false, true}, 1, 1, 2, false},
        {"nobody left", false, {}, {true, true}, 0, -1, 2, false},
        {"sides alternate", true, {0, 1, 0, 1}, {false, false, false, false}, 0, 1, 0, false},
        {"a side passes its dead seat", true, {0, 1, 0, 1}, {false, true, false, false}, 0, 3, 1, false},
        {"a side without seats keeps the turn", true, {0, 1, 0, 1}, {false, true, false, true}, 0, 2, 2, false},
    };
    for (const HandoverCase& c : cases) {
        TurnOrder order;
        order.reset(c.teams_on, c.teams);
        const auto alive = [&](int k) { return !c.dead[static_cast<size_t>(k)]; };
        // after() takes two seat tests. Both get the same one here, so these cases do not tell
        // them apart.
        const TurnOrder::Handover h =
            order.after(c.seat, static_cast<int>(c.dead.size()), c.teams_on, c.teams, alive, alive);
        EXPECT_EQ(h.next, c.next) << c.name;
        EXPECT_EQ(h.passed, c.passed) << c.name;
        EXPECT_EQ(h.new_round, c.new_round) << c.name;
    }
}

TEST(TurnOrderTest, EachSideGoesOnFromItsLastSeat) {
    // Three against one: the lone seat plays every other turn, and its side's
    // seats take their turns in order between.
    const std::vector<int> teams = {0, 0, 0, 1};
    const auto alive = [](int) { return true; };
    TurnOrder order;
    order.reset(true, teams);
    // After the reset side 0 already counts seat 0 as its last, while side 1 has none, shown as
    // -1.
    EXPECT_EQ(order.last_of_side(0), 0);
    EXPECT_EQ(order.last_of_side(1), -1);
    std::vector<int> seen;
    int seat = 0;
    for (int turn = 0; turn < 6; ++turn) {
        // Each call also moves the order's memory of the side's last seat, so the calls build on
        // each other. Side 0 goes 0, 1, 2 and back to 0, with seat 3 between, which gives 3, 1, 3,
        // 2, 3, 0.
        seat = order.after(seat, 4, true, teams, alive, alive).next;
        seen.push_back(seat);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 3, 2, 3, 0}));
    EXPECT_EQ(order.last_of_side(1), 3);
}

TEST(TurnClockTest, RunsDownOnlyWhileTheSeatActs) {
    TurnClock clock;
    clock.set_limit(10.0);
    clock.start();
    clock.advance(100.0, true);  // the first look only sets the wall mark
    // Idle time is not charged, but the wall mark still moves on to 104. The next look therefore
    // takes 107 - 104 = 3 from 10 and leaves 7; from the old mark it would have taken 7.
    clock.advance(104.0, false);
    EXPECT_DOUBLE_EQ(clock.left(), 10.0) << "no time runs while nobody acts";
    clock.advance(107.0, true);
    EXPECT_DOUBLE_EQ(clock.left(), 7.0);
    EXPECT_FALSE(clock.take_timeout());
    // 93 seconds pass with 7 left: the clock stops at 0 and does not go below it.
    clock.advance(200.0, true);
    EXPECT_FALSE(clock.running());
    EXPECT_DOUBLE_EQ(clock.left(), 0.0);
    // Reading the timeout also clears it, so the caller must act on the first true.
    EXPECT_TRUE(clock.take_timeout());
    EXPECT_FALSE(clock.take_timeout()) << "one timeout per run-out";
}

TEST(TurnClockTest, NoClockNeverTimesOut) {
    TurnClock clock;
    // A limit of 0 means no clock: start() leaves it stopped, and the 999 seconds below raise no
    // timeout.
    clock.set_limit(0.0);
    clock.start();
    EXPECT_FALSE(clock.running());
    clock.advance(1.0, true);
    clock.advance(1000.0, true);
    EXPECT_FALSE(clock.take_timeout());
}

}  // namespace
}  // namespace qel
