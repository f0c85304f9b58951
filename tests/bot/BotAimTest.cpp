// The forecast and the aim solver: the speed table, launch angles, contact
// rules of the forecast, the solver's choices, and parity with the match's
// own shots on a small arena.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "BotRig.h"
#include "bot/BotAim.h"
#include "bot/BotNearSteps.h"
#include "bot/BotPlayer.h"
#include "bot/BotThinking.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "platform/image/ImageIO.h"
#include "core/SpellLoader.h"
#include "core/Loadout.h"
#include "platform/scene/ObjectRef.h"
#include "spells/SpellBehaviours.h"
#include "spells/storm/ConductorRodBehavior.h"
#include "rules/StandardRules.h"

namespace qel {
namespace {

using json = nlohmann::json;

std::unique_ptr<PixelTerrain> flat_terrain(int w, int h, int ground) {
    auto t = std::make_unique<PixelTerrain>();
    t->terrain_image = test::flat_land(w, h, ground);
    t->width = w;
    t->height = h;
    return t;
}

TEST(BotAim, SpeedTableAndBars) {
    const auto& s = BotAim::speeds();
    ASSERT_EQ(s.size(), 37u);
    EXPECT_EQ(s.front(), (std::pair<int, double>{0, 2.5}));
    EXPECT_EQ(s[1], (std::pair<int, double>{4, 4.0}));
    EXPECT_EQ(s.back(), (std::pair<int, double>{100, 22.5}));
    struct Case {
        double bar, speed;
    } cases[] = {{0, 2.5}, {4, 4.0}, {5, 4.5}, {7, 5.5}, {96, 22.0}, {100, 22.5}, {-50, 2.5}, {1000, 22.5}, {NAN, 2.5}};
    for (const Case& c : cases) EXPECT_EQ(BotAim::speed_for_bar(c.bar), c.speed) << c.bar;
    // The speed rule is the shot's own launch rule for thrown spells.
    Spell ball;
    for (int bar = 0; bar <= 100; ++bar)
        EXPECT_EQ(BotAim::speed_for_bar(bar), Projectile::launch_speed(ball, 200.0 + bar * 10.0)) << bar;
}

TEST(BotAim, IncrementsForASpeed) {
    struct Case {
        double speed;
        int increments;
    } cases[] = {{2.5, 2}, {4.0, 5}, {22.5, 120}, {3.0, 1}};
    for (const Case& c : cases) EXPECT_EQ(BotThinking::increments_for(c.speed), c.increments) << c.speed;
    EXPECT_EQ(BotThinking::increments_for(NAN), 1);
}

TEST(BotAim, LaunchAngles) {
    // Straight above or below: one angle.
    EXPECT_EQ(BotAim::angles_through({100, 100}, {100.5, 0}, 10, 0.25), std::vector<double>{-DetMath::PIO2});
    EXPECT_EQ(BotAim::angles_through({100, 100}, {100.5, 300}, 10, 0.25), std::vector<double>{DetMath::PIO2});
    // Out of reach at a slow speed: none; in reach: the flat shot, then the lob.
    EXPECT_TRUE(BotAim::angles_through({0, 0}, {900, 0}, 2.5, 0.25).empty());
    const auto two = BotAim::angles_through({0, 0}, {300, 0}, 15, 0.25);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_GT(two[0], two[1]) << "the flat shot first (y grows downward)";
    EXPECT_LT(two[1], -DetMath::PI_D / 4.0);
    // To the left the angles mirror.
    const auto left = BotAim::angles_through({0, 0}, {-300, 0}, 15, 0.25);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0], DetMath::PI_D - two[0], 1e-12);
    // A hotfix can zero the gravity or the speed: a straight line, or nothing.
    const auto line = BotAim::angles_through({0, 0}, {100, -100}, 10, 0.0);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_NEAR(line[0], -DetMath::PI_D / 4.0, 1e-12);
    EXPECT_TRUE(BotAim::angles_through({0, 0}, {100, -100}, 0.0, 0.25).empty());
    EXPECT_TRUE(BotAim::angles_through({0, 0}, {100, -100}, NAN, 0.25).empty());
}

// k = g * dx^2 / (2 * speed^2) with the squares taken first: where gravity
// is no power of two the grouping decides the last bits of the angles.
TEST(BotAim, LaunchAnglesSquareBeforeScaling) {
    struct Case {
        double g, dx, dy, speed;
    };
    int differs = 0;
    for (const Case c : {Case{0.42, 109.4, 57.3, 7.0}, Case{0.45, 223.8, 16.9, 16.5}, Case{0.31, 316.4, -22.8, 16.5},
                         Case{0.37, -236.0, 73.9, 19.5}}) {
        const double k = c.g * (c.dx * c.dx) / (2.0 * (c.speed * c.speed));
        const double k_old = c.g * c.dx * c.dx / (2.0 * c.speed * c.speed);
        differs += k != k_old;
        const double disc = c.dx * c.dx - 4.0 * k * (k - c.dy);
        ASSERT_GE(disc, 0.0);
        std::vector<double> want;
        for (const double sign : {1.0, -1.0}) {
            const double a = DetMath::atan((-std::fabs(c.dx) + sign * DetMath::sqrt(disc)) / (2.0 * k));
            want.push_back(c.dx > 0.0 ? a : DetMath::PI_D - a);
        }
        EXPECT_EQ(BotAim::angles_through({0, 0}, {c.dx, c.dy}, c.speed, c.g), want) << c.g << " " << c.dx;
    }
    EXPECT_GT(differs, 0) << "no case tells the groupings apart";
}

// A picture's contact radius is half its larger side whatever its opaque
// part, times the hitbox scale; a picture that cannot be read keeps 8.
TEST(BotAim, ContactRadiusOfAPicture) {
    test::use_content();
    const SpellPtr ball = Loadout::by_id(12);
    if (!ball || ball->projectile_texture.empty() || !SpellLoader::content()) GTEST_SKIP() << "no spell catalogue";
    const auto bytes = SpellLoader::content()->read(ball->projectile_texture.path, size_t{16} << 20);
    ASSERT_TRUE(bytes);
    const Image picture =
        ImageIO::decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_FALSE(picture.empty());
    Spell s;
    s.projectile_texture = ball->projectile_texture;
    s.hitbox_radius = 0.0;
    s.hitbox_scale = 1.5;
    EXPECT_EQ(BotAim::contact_radius(&s), std::max(picture.width(), picture.height()) / 2.0 * 1.5);
    s.projectile_texture.path = "Spells/no such picture.png";
    EXPECT_EQ(BotAim::contact_radius(&s), 8.0 * 1.5);
}

TEST(BotAim, GravityMuzzleAndContactRadius) {
    Spell s;
    EXPECT_EQ(BotAim::gravity_of(&s), 0.25);
    s.gravity_override = 0.5;
    EXPECT_EQ(BotAim::gravity_of(&s), 0.5);
    s.gravity_strength = 0.0;
    EXPECT_EQ(BotAim::gravity_of(&s), 0.0) << "a gravity strength of 0 flies straight, as the shot does";
    EXPECT_EQ(BotAim::gravity_of(nullptr), 0.25);
    Spell m;
    EXPECT_EQ(BotAim::muzzle(nullptr), 20.0);
    m.spell_id = 12;
    EXPECT_EQ(BotAim::muzzle(&m), 10.0);
    m.spell_id = 27;
    EXPECT_EQ(BotAim::muzzle(&m), 18.0);
    m.spell_id = 10;
    EXPECT_EQ(BotAim::muzzle(&m), 30.0);
    Spell r;
    r.hitbox_radius = 6.0;
    r.hitbox_scale = 2.0;
    EXPECT_EQ(BotAim::contact_radius(&r), 12.0);
    EXPECT_EQ(BotAim::contact_radius(nullptr), 8.0);
}

TEST(BotAim, ForecastFollowsTheShotsStepRule) {
    const auto tp = flat_terrain(960, 480, 400);
    const PixelTerrain& t = *tp;
    // Fired straight right from 100 px above the ground: vy += g; y += vy + g.
    const BotFlight f = BotAim::fly(t, {100, 300}, 0.0, 10.0);
    double x = 100 + 20, y = 300, vy = 0;
    int step = 0;
    for (;;) {
        ++step;
        vy += 0.25;
        y += vy + 0.25;
        x += 10.0;
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        if (t.is_solid(px, py + 5) || t.is_solid(px - 3, py) || t.is_solid(px + 3, py) || t.is_solid(px, py - 5)) break;
    }
    EXPECT_EQ(f.hit, "rock");
    EXPECT_EQ(f.ticks, step);
    EXPECT_EQ(f.land.x, x);
    EXPECT_EQ(f.land.y, y);
    // Leaving the arena sideways, or below it, is no contact.
    const BotFlight gone = BotAim::fly(t, {100, 100}, DetMath::PI_D, 22.5, {}, {}, 8.0, 0.0);
    EXPECT_EQ(gone.hit, "");
    EXPECT_LT(gone.land.x, -BotAim::SIDE_MARGIN);
}

// A flight stopped after a number of steps is the whole flight when it ends
// by then, and no hit past them when it would go on.
TEST(BotAim, FlightStoppedAfterItsLastStep) {
    const auto tp = flat_terrain(960, 480, 400);
    const PixelTerrain& t = *tp;
    const BotFlight whole = BotAim::fly(t, {100, 300}, 0.0, 10.0);
    ASSERT_EQ(whole.hit, "rock");
    for (const int last : {whole.ticks, whole.ticks + 1, BotAim::MAX_TICKS}) {
        const BotFlight f = BotAim::fly(t, {100, 300}, 0.0, 10.0, {}, {}, BotAim::PROBE, BotAim::GRAVITY, nullptr,
                                        nullptr, std::nullopt, last);
        EXPECT_EQ(f.hit, whole.hit);
        EXPECT_EQ(f.ticks, whole.ticks);
        EXPECT_EQ(f.land.x, whole.land.x);
        EXPECT_EQ(f.land.y, whole.land.y);
    }
    for (const int last : {0, 1, whole.ticks - 1}) {
        const BotFlight f = BotAim::fly(t, {100, 300}, 0.0, 10.0, {}, {}, BotAim::PROBE, BotAim::GRAVITY, nullptr,
                                        nullptr, std::nullopt, last);
        EXPECT_EQ(f.hit, "");
        EXPECT_EQ(f.ticks, last + 1);
    }
}

TEST(BotAim, ShooterGraceAndShortStop) {
    const auto tp = flat_terrain(960, 480, 470);
    const PixelTerrain& t = *tp;
    // Straight up at 5 px a step: it rises 50 px and falls back on the shooter.
    UnitMask::Bodies discs = {UnitMask::Body{nullptr, 300, 300, 16}};
    const BotShooter me{300, 300, 16};
    const BotFlight f = BotAim::fly(t, {300, 300}, -DetMath::PIO2, 5.0, discs, me);
    EXPECT_EQ(f.hit, "unit");
    EXPECT_GE(f.ticks, BotAim::HOMING_START) << "the shooter is not hit in its first 24 steps";
    Spell stop;
    stop.spell_id = BotAim::SHORT_STOP_ID;
    stop.contact_cross_probe = true;
    const BotFlight s = BotAim::fly(t, {300, 300}, -DetMath::PIO2, 5.0, discs, me, 8.0, 0.25, &stop);
    EXPECT_NE(s.hit, "unit") << "the short-stop shot never hits its shooter";
}

TEST(BotAim, HomingFlightStopsAtTheEndOfItsWindow) {
    const auto tp = flat_terrain(4000, 2000, 1990);
    const PixelTerrain& t = *tp;
    Spell arrow;
    arrow.contact_cross_probe = true;
    // A target it circles but never reaches (far above the arena).
    const BotFlight f = BotAim::fly(t, {2000, 1000}, 0.0, 1.0, {}, {}, 8.0, 0.0, &arrow, nullptr, Point2{2000, -5000});
    EXPECT_EQ(f.hit, "");
    EXPECT_EQ(f.ticks, BotAim::HOMING_END + 1);
}

// A homing turn is the match's wrap of it, bit for bit, inside and past
// both ends of the half turn either way.
TEST(BotAim, HomingTurnWrapsAsTheMatchWraps) {
    const double pi = DetMath::PI_D;
    std::vector<double> turns = {0.0,       -0.0, 1e-300, -1e-300,           pi,        -pi,       2.0 * pi,
                                 -2.0 * pi, 7.5,  -7.5,   pi - 1.0 / 1024.0, pi - 1e-6, pi - 1e-5, -pi + 1e-5};
    // The four doubles either side of each end.
    for (const double end : {pi, -pi, pi - 1.0 / 1024.0}) {
        double below = end, above = end;
        for (int k = 0; k < 4; ++k) {
            below = std::nextafter(below, -10.0);
            above = std::nextafter(above, 10.0);
            turns.push_back(below);
            turns.push_back(above);
        }
    }
    for (int i = -4000; i <= 4000; ++i) turns.push_back(i / 500.0);
    for (const double t : turns) {
        const double want = DetMath::wrapf(t, -pi, pi);
        EXPECT_EQ(std::bit_cast<uint64_t>(BotAim::_wrapped_turn(t)), std::bit_cast<uint64_t>(want)) << t;
    }
}

// Every step at which a shot moving vx a step comes within a body's reach
// along x is a step the flight asks about its bodies, whichever way and at
// whatever pace it flies and wherever it starts; a flight with more bodies
// than runs asks at every step, and values not finite leave every step asked.
TEST(BotAim, NearStepsHoldEveryStepABodyIsWithinReachAlongX) {
    struct Body {
        double cx, reach;
    };
    const std::vector<Body> bodies = {{300.0, 20.0}, {300.5, 3.0}, {-50.0, 40.0}, {1210.25, 16.0}, {900.0, 0.0}};
    int near = 0, skipped = 0;
    for (const double x0 : {0.0, 299.9, 1000.0 / 3.0, -700.0, 2500.0})
        for (const double vx : {7.3, -7.3, 0.1, -0.001, 1e-9, 0.0, 22.5, -19.875, 1.0 / 3.0}) {
            BotNearSteps steps;
            for (size_t i = 0; i < bodies.size(); ++i)
                steps.add(bodies[i].cx, bodies[i].reach, x0, vx, i == 1 ? 25 : 1, i == 3 ? 400 : 600);
            double x = x0;
            for (int k = 1; k <= 600; ++k) {
                x += vx;
                bool within = false;
                for (size_t i = 0; i < bodies.size(); ++i) {
                    const int first = i == 1 ? 25 : 1, last = i == 3 ? 400 : 600;
                    if (k >= first && k <= last && !(std::fabs(bodies[i].cx - x) > bodies[i].reach)) within = true;
                }
                const bool asked = steps.may_be_near(k);
                if (within) {
                    ++near;
                    ASSERT_TRUE(asked) << x0 << " " << vx << " step " << k;
                }
                if (!asked) ++skipped;
            }
        }
    EXPECT_GT(near, 0);
    EXPECT_GT(skipped, 0);
    BotNearSteps crowd;
    for (int i = 0; i < 40; ++i) crowd.add(i * 15.0, 1.0, 0.0, 1.0, 1, 600);
    for (int k = 1; k <= 600; ++k) ASSERT_TRUE(crowd.may_be_near(k)) << k;
    BotNearSteps odd;
    odd.add(std::numeric_limits<double>::quiet_NaN(), 1.0, 0.0, 1.0, 1, 600);
    odd.add(10.0, 1.0, 0.0, std::numeric_limits<double>::infinity(), 1, 600);
    for (int k = 1; k <= 600; ++k) ASSERT_TRUE(odd.may_be_near(k)) << k;
}

TEST(BotAim, SolverMissesAndAvoidance) {
    const auto tp = flat_terrain(1400, 600, 500);
    const PixelTerrain& t = *tp;
    // A unit touched 30 px from the target point counts as a miss of 0; at 40 px the miss is the distance.
    EXPECT_EQ(BotAim::miss_of(BotFlight{{930, 484}, 10, "unit"}, {900, 484}), 0.0);
    EXPECT_EQ(BotAim::miss_of(BotFlight{{940, 484}, 10, "unit"}, {900, 484}), 40.0);
    EXPECT_EQ(BotAim::miss_of(BotFlight{{930, 484}, 10, "rock"}, {900, 484}), 30.0);
    {
        BotAim::Options o;
        o.discs = {UnitMask::Body{nullptr, 930, 484, 16}};
        BotAim::Solver s(t, {300, 484}, {900, 484}, o);
        int guard = 0;
        while (!s.unit() && guard < 100000) ++guard;
        ASSERT_TRUE(s.result.ok);
        EXPECT_EQ(s.result.hit, "unit");
        EXPECT_EQ(s.result.miss, 0.0);
    }
    // A target within the avoid distance is never kept.
    BotAim::Options near;
    near.avoid = 200;
    BotAim::Solver s(t, {300, 484}, {350, 484}, near);
    int guard = 0;
    while (!s.unit() && guard < 100000) ++guard;
    if (s.result.ok) {
        EXPECT_GT(std::hypot(s.result.land.x - 300, s.result.land.y - 484), 200.0);
    }
}

TEST(BotAim, SolverResultDoesNotDependOnTheBudget) {
    const auto tp = flat_terrain(1400, 600, 500);
    const PixelTerrain& t = *tp;
    auto run = [&](int64_t budget) {
        BotAim::Solver s(t, {300, 484}, {1000, 484}, {});
        const BotClock clock = BotClocks::counted(1);
        int calls = 0;
        while (!s.step(budget, clock)) ++calls;
        return std::make_pair(s.result, calls);
    };
    const auto [a, calls_a] = run(1);
    const auto [b, calls_b] = run(50);
    EXPECT_GT(calls_a, calls_b);
    EXPECT_EQ(a.angle, b.angle);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.tried, b.tried);
    EXPECT_EQ(a.land, b.land);
}

TEST(BotAim, GridNeverClearsACellWithASolidPixel) {
    auto tp = flat_terrain(64, 64, 64);
    PixelTerrain& t = *tp;
    t.terrain_image->set_pixel(13, 21, Color8{1, 1, 1, 255});
    BotAim::Occ occ;
    BotAim::_grid(t, occ);
    EXPECT_TRUE(BotAim::_rock_near(t, occ, 8, 16, 15, 23));
    EXPECT_FALSE(BotAim::_rock_near(t, occ, 24, 24, 40, 40));
    EXPECT_EQ(occ.cell(1, 2), 2);
}

// The whole grid, made a row of pixels at a time, answers as each cell asked
// alone, edge cells included, and a square holds rock exactly when one of
// its pixels' cells does; once the rock changes, the grid follows it.
TEST(BotAim, WholeGridAgreesWithEveryCellAndFollowsTheRock) {
    auto picture = std::make_shared<Image>(43, 29);
    const uint8_t alphas[] = {0, 1, 127, 253, PixelTerrain::HOLLOW_ALPHA, 255};
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 37) % 43, y = (i * 11) % 29;
        picture->set_pixel(x, y, Color8{static_cast<uint8_t>(i), 7, 7, alphas[i % 6]});
    }
    for (int y = 16; y < 24; ++y)
        for (int x = 16; x < 24; ++x) picture->set_pixel(x, y, Color8{0, 0, 0, 0});
    picture->set_pixel(13, 21, Color8{1, 1, 1, 255});
    PixelTerrain t;
    t.init_from_image(picture);
    BotAim::Occ occ;
    BotAim::_grid(t, occ);
    ASSERT_EQ(occ.cols, 6);
    ASSERT_EQ(occ.rows, 4);
    for (int r = 0; r < occ.rows; ++r)
        for (int c = 0; c < occ.cols; ++c)
            EXPECT_EQ(occ.cell(c, r), BotAim::_cell_has_rock(t, c, r) ? 2 : 1) << c << "," << r;
    // A square wholly off the grid holds nothing; one reaching onto it asks the cells it covers.
    auto brute = [&](int x0, int y0, int x1, int y1) {
        if (x1 < 0 || y1 < 0 || x0 >= occ.cols * 8 || y0 >= occ.rows * 8) return false;
        for (int y = std::max(0, y0 / 8 * 8); y < std::min(t.height, (y1 / 8 + 1) * 8); ++y)
            for (int x = std::max(0, x0 / 8 * 8); x < std::min(t.width, (x1 / 8 + 1) * 8); ++x)
                if (t.is_solid(x, y)) return true;
        return false;
    };
    for (int i = 0; i < 200; ++i) {
        const int x0 = (i * 13) % 50 - 4, y0 = (i * 7) % 34 - 3, x1 = x0 + i % 19, y1 = y0 + i % 11;
        EXPECT_EQ(BotAim::_rock_near(t, occ, x0, y0, x1, y1), brute(x0, y0, x1, y1))
            << x0 << "," << y0 << " .. " << x1 << "," << y1;
    }
    ASSERT_TRUE(BotAim::_rock_near(t, occ, 8, 16, 15, 23));
    ASSERT_FALSE(BotAim::_rock_near(t, occ, 17, 17, 23, 23));
    for (int y = 16; y < 24; ++y)
        for (int x = 8; x < 16; ++x) t.terrain_image->set_pixel(x, y, Color8{0, 0, 0, 0});
    t.terrain_image->set_pixel(20, 20, Color8{1, 1, 1, 255});
    t._flush_dirty_chunks();
    EXPECT_TRUE(BotAim::_rock_near(t, occ, 17, 17, 23, 23));
    EXPECT_FALSE(BotAim::_rock_near(t, occ, 8, 16, 15, 23));
}

// After edits the grid reads again only the cells under what changed, and
// holds the very cells, rings and sums of a grid made afresh.
TEST(BotAim, GridAfterEditsIsTheGridMadeAfresh) {
    auto picture = std::make_shared<Image>(203, 141);
    for (int y = 90; y < 141; ++y)
        for (int x = 0; x < 203; ++x) picture->set_pixel(x, y, Color8{90, 70, 40, 255});
    picture->set_pixel(40, 20, Color8{9, 9, 9, 255});
    PixelTerrain::InitOptions o;
    o.hollowed = true;
    PixelTerrain t;
    t.init_from_image(picture, o);
    struct Edit {
        const char* name;
        std::function<void(PixelTerrain&)> run;
    };
    const Edit edits[] = {
        {"a dig into the ground",
         [](PixelTerrain& p) {
             p.destroy_circle(Vec2{100.0f, 95.0f}, 30.0);
         }},
        {"a dig at the far corner",
         [](PixelTerrain& p) {
             p.destroy_circle(Vec2{200.0f, 138.0f}, 9.0);
         }},
        {"rock far from any",
         [](PixelTerrain& p) {
             p.create_circle(Vec2{160.0f, 15.0f}, 5, ColorF{0.5f, 0.5f, 0.5f, 1.0f});
         }},
        {"a dig in the air",
         [](PixelTerrain& p) {
             p.destroy_circle(Vec2{20.0f, 10.0f}, 4.0);
         }},
        {"a pixel written and flushed unmarked",
         [](PixelTerrain& p) {
             p.terrain_image->set_pixel(41, 20, Color8{0, 0, 0, 0});
             p.terrain_image->set_pixel(40, 20, Color8{0, 0, 0, 0});
             p._flush_dirty_chunks();
         }},
    };
    BotAim::Occ occ;
    BotAim::_grid(t, occ);
    for (const Edit& e : edits) {
        const uint64_t before = t.revision();
        e.run(t);
        ASSERT_TRUE(t.changed_since(before).has_value()) << e.name;
        BotAim::_grid(t, occ);
        // A picture never set up through a terrain shares no grid: its grid
        // is made afresh and leaves the edited terrain's the latest.
        PixelTerrain fresh;
        fresh.terrain_image = std::make_shared<Image>(*t.terrain_image);
        fresh.width = t.width;
        fresh.height = t.height;
        BotAim::Occ made;
        BotAim::_grid(fresh, made);
        ASSERT_TRUE(occ.cells && made.cells) << e.name;
        EXPECT_EQ(occ.cells->cell, made.cells->cell) << e.name;
        EXPECT_EQ(occ.cells->clear, made.cells->clear) << e.name;
        EXPECT_EQ(occ.cells->sums, made.cells->sums) << e.name;
    }
}

// Each cell's rings are its chessboard distance to the nearest rock cell less
// one, and each sum counts the rock cells above and left of it: checked by
// brute force on scattered rock, on a grid of no rock and on one cell.
TEST(BotAim, GridRingsAndSumsAreWhatTheyCount) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<std::pair<int, int>> rock;  // pixels
    };
    const Case cases[] = {
        {"scattered", 203, 141, {{3, 3}, {100, 7}, {202, 140}, {57, 90}, {58, 91}, {140, 30}}},
        {"no rock", 75, 33, {}},
        {"one cell", 5, 6, {{1, 1}}},
    };
    for (const Case& k : cases) {
        auto picture = std::make_shared<Image>(k.w, k.h);
        for (const auto& [x, y] : k.rock) picture->set_pixel(x, y, Color8{90, 70, 40, 255});
        PixelTerrain t;
        t.terrain_image = picture;
        t.width = k.w;
        t.height = k.h;
        BotAim::Occ occ;
        BotAim::_grid(t, occ);
        ASSERT_TRUE(occ.cells) << k.name;
        const int cols = occ.cols, rows = occ.rows;
        auto rock_at = [&](int c, int r) { return occ.cells->cell[static_cast<size_t>(r * cols + c)] == 2; };
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                int near = 1 << 20;
                int above_left = 0;
                for (int rr = 0; rr < rows; ++rr)
                    for (int cc = 0; cc < cols; ++cc) {
                        if (!rock_at(cc, rr)) continue;
                        near = std::min(near, std::max(std::abs(cc - c), std::abs(rr - r)));
                        if (rr <= r && cc <= c) ++above_left;
                    }
                ASSERT_EQ(occ.cells->clear[static_cast<size_t>(r * cols + c)], near - 1)
                    << k.name << " " << c << "," << r;
                ASSERT_EQ(occ.cells->sums[static_cast<size_t>((r + 1) * (cols + 1) + c + 1)], above_left)
                    << k.name << " " << c << "," << r;
            }
        }
    }
}

// A flight's squares asked in turn through one record, most of them in the
// open far from the few rock pixels, answer as the grid's sums do; a rock
// change forgets the open square remembered for the old rock.
TEST(BotAim, SquaresInTheOpenAnswerAsTheSums) {
    auto picture = std::make_shared<Image>(200, 120);
    for (const auto& [x, y] : {std::pair{20, 30}, {150, 100}, {101, 7}, {199, 119}})
        picture->set_pixel(x, y, Color8{9, 9, 9, 255});
    PixelTerrain t;
    t.init_from_image(picture);
    auto brute = [&](int x0, int y0, int x1, int y1) {
        if (x1 < 0 || y1 < 0 || x0 >= 200 || y0 >= 120) return false;
        for (int y = std::max(0, y0 / 8 * 8); y < std::min(120, (y1 / 8 + 1) * 8); ++y)
            for (int x = std::max(0, x0 / 8 * 8); x < std::min(200, (x1 / 8 + 1) * 8); ++x)
                if (t.is_solid(x, y)) return true;
        return false;
    };
    BotAim::Occ occ;
    for (const int ri : {3, 9, 17}) {
        int hits = 0;
        for (int i = 0; i < 600; ++i) {
            // A path that sweeps the arena and beyond its edges, a few pixels a step.
            const int x = (i * 7) % 260 - 30, y = (i * 3 + (i / 40) * 11) % 160 - 20;
            const bool near = BotAim::_rock_near(t, occ, x - ri, y - ri, x + ri, y + ri);
            EXPECT_EQ(near, brute(x - ri, y - ri, x + ri, y + ri)) << ri << ": " << x << "," << y;
            hits += near ? 1 : 0;
        }
        EXPECT_GT(hits, 0) << ri;
    }
    ASSERT_FALSE(BotAim::_rock_near(t, occ, 60, 60, 70, 70));
    t.terrain_image->set_pixel(65, 65, Color8{9, 9, 9, 255});
    t._flush_dirty_chunks();
    EXPECT_TRUE(BotAim::_rock_near(t, occ, 60, 60, 70, 70));
}

// A cell read a word at a time answers as asking each of its pixels: one
// pixel of each alpha at every place of an inner cell and of a cell cut by
// the terrain's edge.
TEST(BotAim, CellTestAgreesWithEveryPixel) {
    auto tp = flat_terrain(37, 29, 29);
    PixelTerrain& t = *tp;
    struct Cell {
        int cx, cy;
    };
    for (const Cell cell : {Cell{1, 1}, Cell{4, 3}}) {
        for (const int alpha : {0, 1, 127, 253, int{PixelTerrain::HOLLOW_ALPHA}, 255}) {
            for (int i = 0; i < BotAim::OCC_CELL * BotAim::OCC_CELL; ++i) {
                const int x = cell.cx * BotAim::OCC_CELL + i % BotAim::OCC_CELL;
                const int y = cell.cy * BotAim::OCC_CELL + i / BotAim::OCC_CELL;
                if (x >= t.width || y >= t.height) continue;
                t.terrain_image->set_pixel(x, y, Color8{9, 9, 9, static_cast<uint8_t>(alpha)});
                bool any = false;
                for (int py = cell.cy * BotAim::OCC_CELL; py < (cell.cy + 1) * BotAim::OCC_CELL; ++py)
                    for (int px = cell.cx * BotAim::OCC_CELL; px < (cell.cx + 1) * BotAim::OCC_CELL; ++px)
                        any = any || t.is_solid(px, py);
                EXPECT_EQ(BotAim::_cell_has_rock(t, cell.cx, cell.cy), any)
                    << "cell " << cell.cx << "," << cell.cy << " pixel " << x << "," << y << " alpha " << alpha;
                t.terrain_image->set_pixel(x, y, Color8{0, 0, 0, 0});
            }
        }
    }
}

// A forecast and the match's own shot of each verified spell, with the
// spells' behaviours in play, end on the same pixel at the same step: a
// blast, the conductor rod's planted spot, or the thorn ball's mine.
TEST(BotAim, ForecastAndShotAgree) {
    test::use_content();
    SpellBehaviours::register_all();
    if (!Loadout::by_id(12)) GTEST_SKIP() << "no spell catalogue in this run";
    int compared = 0;
    for (int id : BotAim::VERIFIED) {
        SCOPED_TRACE(id);
        SpellPtr spell = Loadout::by_id(id);
        // Spells of fixed strength ignore a charged cast; the bot does not throw them.
        if (!spell || !BotAim::can_fly(spell.get())) continue;
        std::shared_ptr<MatchCombat> c;
        // Books without the spellbook rules (as an arena game's), so every spell stands alone.
        test::MatchRig rig(StandardRules::build(),
                           json{{"players", 2},
                                {"seed", 3},
                                {"turn_time", 0},
                                {"spell_rounds", false},
                                {"arena_books", {{"nobody", {12}}}}},
                           test::flat_land(1200, 600, 500), nullptr, test::assembled(&c));
        ASSERT_TRUE(rig.start());
        Game& g = *rig.game;
        g.books().set_player_loadouts({{id}, {12}});
        // The first round keeps to the Zero Shield's short list: both seats skip it.
        auto to_seat = [&](int seat) {
            for (int i = 0; i < 600 && !(g.current_player_index() == seat && g.turn_phase() == TurnPhase::MOVE); ++i)
                rig.tick();
        };
        to_seat(0);
        rig.script.push_back(test::with_command("skip"));
        to_seat(1);
        rig.script.push_back(test::with_command("skip"));
        to_seat(0);
        ASSERT_EQ(g.turn_phase(), TurnPhase::MOVE);
        rig.tick(30);  // settle
        Player* me = g.player(0);
        int slot = -1;
        for (size_t k = 0; k < g.state().spell_panel->spells.size(); ++k)
            if (g.state().spell_panel->spells[k]->spell_id == id) slot = static_cast<int>(k);
        if (slot < 0) {
            ADD_FAILURE() << "not on the bar";
            continue;
        }
        rig.script.push_back(test::with_command("spell", json::array({slot})));
        rig.tick(2);
        if (g.turn_phase() != TurnPhase::AIM || me->fixed_strength || g.click_mode() != Game::NO_MODE) {
            ADD_FAILURE() << "phase " << static_cast<int>(g.turn_phase()) << " fixed " << me->fixed_strength << " mode "
                          << g.click_mode();
            continue;
        }
        const Point2 from{me->mover->pos_x, me->mover->pos_y};
        const Point2 target{from.x + 300, from.y - 300};
        const int increments = 24;
        const double angle = DetMath::atan2(target.y - me->position.y, target.x - me->position.x);
        const double speed = Projectile::launch_speed(*spell, me->charge_power(increments));
        const UnitMask::Bodies discs = UnitMask::discs(g.match_surface());
        const BotShooter shooter{std::floor(from.x), std::floor(from.y), static_cast<double>(me->mover->radius)};
        const BotFlight f =
            BotAim::fly(*g.pixel_terrain(), Point2::of(me->position), angle, speed, discs, shooter,
                        BotAim::contact_radius(spell.get()), BotAim::gravity_of(spell.get()), spell.get());
        Point2 blast = Point2::none();
        int64_t steps = -1;
        rig.script.push_back(test::with_command("cast", json::array({target.x, target.y, increments})));
        rig.tick();
        ObjectRef<Projectile> rod;
        for (Projectile* p : c->combat().shots()) {
            p->exploded.connect([&blast, &steps, p](Point2 at, double, const Spell*, UnitRef, Point2) {
                if (!blast.is_none()) return;
                blast = at;
                steps = p->tick_count;
            });
            // The thorn ball's end on land is the mine it plants where it touched.
            p->child_projectile_spawned.connect([&blast, &steps, p](Projectile* child) {
                if (!blast.is_none()) return;
                blast = child->position;
                steps = p->tick_count;
            });
            if (dynamic_cast<ConductorRodBehavior*>(p->behavior_node.get())) rod = ObjectRef<Projectile>(p);
        }
        const size_t shots = c->combat().shots().size();
        for (int i = 0; i < 900 && blast.is_none(); ++i) {
            rig.tick();
            if (Projectile* r = rod.get()) {
                if (static_cast<ConductorRodBehavior*>(r->behavior_node.get())->landed()) {
                    blast = r->position;
                    steps = r->tick_count;
                }
            }
        }
        ASSERT_FALSE(blast.is_none()) << "the shot never burst; shots " << shots << " phase "
                                      << static_cast<int>(g.turn_phase()) << " forecast " << f.land.x << "," << f.land.y
                                      << " " << f.hit << " t" << f.ticks;
        ASSERT_EQ(f.hit, "rock") << f.land.x << "," << f.land.y << " t" << f.ticks << " vs " << blast.x << ","
                                 << blast.y << " t" << steps;
        if (id == BotAim::SHORT_STOP_ID) {
            // The rod stays where it was one step before its contact.
            EXPECT_TRUE(rod.get()) << "the rod is still planted";
            EXPECT_NEAR(f.land.x, blast.x, 0.01);
            EXPECT_NEAR(f.land.y, blast.y, 0.01);
        } else {
            EXPECT_EQ(std::floor(f.land.x), std::floor(blast.x));
            EXPECT_NEAR(f.land.y, blast.y, spell->blast_offset_y == 0.0 ? 1.0 : std::fabs(spell->blast_offset_y) + 1.0);
        }
        EXPECT_NEAR(f.ticks, steps, 1);
        ++compared;
    }
    EXPECT_GE(compared, 8) << "most verified spells are thrown with a charge";
}

}  // namespace
}  // namespace qel
