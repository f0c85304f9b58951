// The footprint's reach worked out once per table, and the few answers a
// flight keeps per footprint and pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "bot/BotFloor.h"
#include "bot/BotFootprint.h"
#include "bot/BotFootprintMemo.h"
#include "combat/Silhouette.h"

namespace qel {
namespace {

TEST(BotFootprint, ReachIsTheSilhouettesReachOfTheUnturnedPoints) {
    auto table = std::make_shared<Silhouette::TurnTable>();
    table->turns[0] = Silhouette::Points{{3.0, 4.0}, {-6.0, 8.0}, {0.5, -0.5}};
    EXPECT_EQ(BotFootprint::reach(table), Silhouette::reach(*table->turns[0]));
    EXPECT_EQ(BotFootprint::reach(table), 10.0);
    // Asked again, the kept answer.
    EXPECT_EQ(BotFootprint::reach(table), 10.0);
    EXPECT_EQ(BotFootprint::reach(nullptr), Silhouette::reach(Silhouette::default_disc()));
}

// Answers are told apart by footprint and pixel; the oldest of more than
// four goes.
TEST(BotFootprint, MemoKeepsTheLastFourAnswersByFootprintAndPixel) {
    const BotFootprint::Pixels a, b;
    BotFootprintMemo<int> memo;
    EXPECT_EQ(memo.find(&a, 0, 0), nullptr);
    memo.keep(&a, 1, 2, 10);
    memo.keep(&b, 1, 2, 20);
    memo.keep(&a, 2, 1, 30);
    memo.keep(&a, -1, 2, 40);
    struct Case {
        const BotFootprint::Pixels* pixels;
        int x, y;
        int answer;  // 0: none kept
    };
    const Case kept[] = {{&a, 1, 2, 10}, {&b, 1, 2, 20}, {&a, 2, 1, 30}, {&a, -1, 2, 40}, {&b, 2, 1, 0}, {&a, 1, 1, 0}};
    for (const Case& k : kept) {
        const int* got = memo.find(k.pixels, k.x, k.y);
        if (k.answer == 0) {
            EXPECT_EQ(got, nullptr) << k.x << "," << k.y;
        } else {
            ASSERT_NE(got, nullptr) << k.x << "," << k.y;
            EXPECT_EQ(*got, k.answer) << k.x << "," << k.y;
        }
    }
    memo.keep(&b, 5, 5, 50);
    EXPECT_EQ(memo.find(&a, 1, 2), nullptr);
    ASSERT_NE(memo.find(&b, 5, 5), nullptr);
    EXPECT_EQ(*memo.find(&b, 5, 5), 50);
    ASSERT_NE(memo.find(&b, 1, 2), nullptr);
}

// The whole pixel under a coordinate is the floor's, on both sides of zero,
// at whole numbers, halves and the edges of the quick path.
TEST(BotFootprint, PixelOfACoordinateIsItsFloor) {
    // Whole numbers and halves, each with its neighbours a step either way.
    const double bases[] = {0.0, 0.5, 1.0, 1.5, 2.5, 960.0, 1073741823.5, 1073741824.0, 2147483600.0};
    for (const double base : bases) {
        for (const double v : {base, -base, std::nextafter(base, -1e300), std::nextafter(base, 1e300),
                               std::nextafter(-base, -1e300), std::nextafter(-base, 1e300)})
            EXPECT_EQ(BotFloor::px(v), static_cast<int>(std::floor(v))) << v;
    }
    for (int i = -3000; i <= 3000; ++i) {
        const double v = i / 8.0 + 1.0 / 3.0;
        EXPECT_EQ(BotFloor::px(v), static_cast<int>(std::floor(v))) << v;
    }
}

}  // namespace
}  // namespace qel
