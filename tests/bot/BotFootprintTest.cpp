// The footprint's reach worked out once per table, and the few answers a
// flight keeps per footprint and pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "bot/BotFloor.h"
#include "bot/BotFootprint.h"
#include "bot/BotFootprintMemo.h"
#include "bot/BotHeading.h"
#include "bot/BotSolidRows.h"
#include "combat/Silhouette.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "core/Spell.h"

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

// The heading found from a step's edges is the arctangent's, bit for bit:
// across every angle, on each edge and a few doubles either side of it, at
// every scale of speed, for pictures drawn pointing right and up, and for
// velocities the quick path leaves to the arctangent.
TEST(BotFootprint, HeadingIsTheSilhouettesHeading) {
    Spell right, up, still;
    right.rotate_to_velocity = true;
    up.rotate_to_velocity = true;
    up.sprite_points_up = true;
    still.rotate_to_velocity = false;
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> any_last(0, Silhouette::TURN_STEPS - 1);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    for (const Spell* spell : std::initializer_list<const Spell*>{&right, &up, &still, nullptr}) {
        const BotHeading headings(spell);
        auto same = [&](double vx, double vy) {
            const int last = any_last(rng);
            EXPECT_EQ(headings.step(vx, vy, last), Silhouette::heading_step(spell, vx, vy, last))
                << vx << ", " << vy << " from " << last;
        };
        const double width = DetMath::TAU / Silhouette::TURN_STEPS;
        for (int k = -Silhouette::TURN_STEPS; k <= Silhouette::TURN_STEPS; ++k) {
            // The edge itself, as the step's quotient places it.
            for (const double a : {(k + 0.5) * width, (k + 0.5) * width - DetMath::PIO2, k * width + 0.3 * width}) {
                for (const double speed : {1e-300, 1e-5, 1.0, 7.5, 1e6, 1e200}) {
                    double s, c;
                    DetMath::sincos(a, s, c);
                    double vx = c * speed, vy = s * speed;
                    for (int i = 0; i < 3; ++i) {
                        same(vx, vy);
                        vx = std::nextafter(vx, inf);
                        vy = std::nextafter(vy, -inf);
                    }
                    vx = c * speed;
                    vy = s * speed;
                    for (int i = 0; i < 3; ++i) {
                        vx = std::nextafter(vx, -inf);
                        vy = std::nextafter(vy, inf);
                        same(vx, vy);
                    }
                }
            }
        }
        std::uniform_real_distribution<double> v(-20.0, 20.0);
        for (int i = 0; i < 100000; ++i) same(v(rng), v(rng));
        for (const double a : {0.0, -0.0, 1.0, -1.0, 5e-324, inf, -inf, nan, 1e300})
            for (const double b : {0.0, -0.0, 2.0, -3.0, 5e-324, inf, nan, -1e300}) same(a, b);
    }
}

// Every pixel's bit is the terrain's solid rule, at every start of a window
// on a picture whose rows end inside a word; after each edit the rows follow
// the rock (only the edited box read again), and a new picture of another
// size is read whole. A picture never set up through a terrain has no rows.
TEST(BotFootprint, SolidRowsAreTheTerrainsRockAndFollowItsEdits) {
    auto picture = std::make_shared<Image>(131, 47);
    const uint8_t alphas[] = {0, 1, 127, 253, PixelTerrain::HOLLOW_ALPHA, 255};
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 131; ++x)
            picture->set_pixel(x, y, Color8{7, 7, 7, y > 30 ? uint8_t{255} : alphas[(x * 7 + y * 3) % 6]});
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    PixelTerrain t;
    t.init_from_image(picture, o);
    auto agrees = [&](const char* when) {
        const BotSolidRows* rows = BotSolidRows::of(t);
        ASSERT_NE(rows, nullptr) << when;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) {
                const uint64_t w = BotSolidRows::window(rows->row(y), x);
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ((w >> i) & 1, x + i < t.width && t.is_solid(x + i, y) ? 1u : 0u)
                        << when << ": " << x << "+" << i << "," << y;
            }
    };
    agrees("made");
    const std::function<void(PixelTerrain&)> edits[] = {
        [](PixelTerrain& p) {
            p.destroy_circle(Vec2{64.0f, 33.0f}, 12.0);
        },
        [](PixelTerrain& p) {
            p.create_circle(Vec2{127.0f, 5.0f}, 6, ColorF{0.5f, 0.5f, 0.5f, 1.0f});
        },
        [](PixelTerrain& p) {
            p.terrain_image->set_pixel(0, 0, Color8{1, 1, 1, 255});
            p._flush_dirty_chunks();
        },
    };
    for (const auto& edit : edits) {
        edit(t);
        agrees("edited");
    }
    t.init_from_image(std::make_shared<Image>(70, 9), o);
    agrees("a new picture");
    PixelTerrain bare;
    bare.terrain_image = picture;
    bare.width = picture->width();
    bare.height = picture->height();
    EXPECT_EQ(BotSolidRows::of(bare), nullptr);
}

// Read from the rows, a footprint that names some pixels more than once (as
// a turned footprint does) meets rock and sums its solid pixels as the walk
// over its alpha bytes does, at every place on the picture; a footprint
// wider than a word has no rows and is walked.
TEST(BotFootprint, RowsGiveTheFootprintsRockAndSumsOfItsPixels) {
    auto picture = std::make_shared<Image>(150, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 150; ++x)
            if ((x * x + 3 * y) % 7 < 2 || y > 50) picture->set_pixel(x, y, Color8{5, 5, 5, 255});
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    PixelTerrain t;
    t.init_from_image(picture, o);
    const BotSolidRows* rows = BotSolidRows::of(t);
    ASSERT_NE(rows, nullptr);
    BotFootprint::Pixels twice, wide;
    for (const BotFootprint::Offset o2 :
         {BotFootprint::Offset{-3, -2}, {0, 0}, {2, 1}, {0, 0}, {5, 3}, {-3, -2}, {0, 0}, {1, -2}, {5, 0}})
        twice.at.push_back(o2);
    twice.x0 = -3;
    twice.x1 = 5;
    twice.y0 = -2;
    twice.y1 = 3;
    ASSERT_EQ(twice.layers().size(), 3u);
    wide.at = {{-40, 0}, {30, 1}};
    wide.x0 = -40;
    wide.x1 = 30;
    wide.y0 = 0;
    wide.y1 = 1;
    EXPECT_TRUE(wide.layers().empty());
    for (const BotFootprint::Pixels* p : {&twice, &wide}) {
        for (int py = -p->y0; py + p->y1 < t.height; ++py)
            for (int px = -p->x0; px + p->x1 < t.width; ++px) {
                ASSERT_TRUE(BotFootprint::on_picture(t, *p, px, py));
                EXPECT_EQ(BotFootprint::any_solid(rows, t, *p, px, py),
                          BotFootprint::any_solid_on_picture(t, *p, px, py))
                    << px << "," << py;
                const BotFootprint::Sums a = BotFootprint::solid_sums(rows, t, *p, px, py),
                                         b = BotFootprint::solid_sums(nullptr, t, *p, px, py);
                ASSERT_EQ(a.n, b.n) << px << "," << py;
                ASSERT_EQ(a.x, b.x) << px << "," << py;
                ASSERT_EQ(a.y, b.y) << px << "," << py;
            }
    }
}

}  // namespace
}  // namespace qel
