/*
 * Tests the fields that hold many short-lived marks for a match: puffs, frost, glows and
 * lightning. of() finds a field under the match's effects container or makes it there, step() ages
 * its marks and drops the finished ones, and a drawing pass records canvas commands. Time moves
 * only when a test calls step(), so counts, positions and frames can be tied to an exact step. The
 * bolt's point maths is checked on its own, without a scene.
 */
#include <gtest/gtest.h>

#include "FxTestMatch.h"
#include "presentation/FrostPuffField.h"
#include "presentation/FxBehaviors.h"
#include "presentation/GlowTrail.h"
#include "presentation/LightningField.h"
#include "presentation/OriginalBolt.h"
#include "presentation/PuffField.h"

namespace qel {
namespace {

using canvas::TextureRect;

class Fields : public ::testing::Test {
protected:
    SceneTree tree;
    // Made through tree, so it must be declared after it; the tree owns the match.
    test::FxTestMatch* game = tree.root()->add(std::make_unique<test::FxTestMatch>());
};

TEST_F(Fields, OneFieldPerKindAndNameUnderTheContainer) {
    EXPECT_EQ(PuffField::of(nullptr), nullptr);
    Node plain;
    EXPECT_EQ(PuffField::of(&plain), nullptr);
    // The third way to get no field: a real match whose container is null. The two above are no
    // node at all and a node that is no match.
    test::FxTestMatch bare;
    bare.container = nullptr;
    EXPECT_EQ(LightningField::of(&bare), nullptr);
    PuffField* p = PuffField::of(game);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->parent(), game->container);
    EXPECT_EQ(PuffField::of(game), p);
    // The name is part of a field's identity, so two trails of one type can live side by side in a
    // match.
    EXPECT_NE(GlowTrail::of(game), GlowTrail::of(game, "LightSparks"));
    EXPECT_EQ(GlowTrail::of(game, "LightSparks")->name(), "LightSparks");
    EXPECT_TRUE(p->is_in_group("hold_scenery"));
}

TEST_F(Fields, PuffTimeline) {
    PuffField* p = PuffField::of(game);
    p->add(PuffField::STORM, {10.7f, 20.2f}, {0, 0});
    for (int step = 1; step <= 4; ++step) p->step();
    EXPECT_EQ(p->frame_of(0), 0);
    p->step();
    EXPECT_EQ(p->frame_of(0), 1);  // after 5 steps
    for (int step = 6; step <= 32; ++step) p->step();
    EXPECT_EQ(p->count(), 1u);
    p->step();
    EXPECT_EQ(p->count(), 0u);  // gone at the 33rd
    p->add(PuffField::FIRE, {0, 0}, {0, 0}, 0, 0, true);
    float last = 0;
    // The puff speeds up: it moves 0.25, then 0.5, then 0.75, which adds up to 0.25, 0.75 and 1.5.
    for (float want : {0.25f, 0.75f, 1.5f}) {
        p->step();
        EXPECT_FLOAT_EQ(p->position_of(0).y, want);
        last = want;
    }
    (void)last;
    EXPECT_EQ(PuffField::row_of(12345), 1);
    p->add(PuffField::CLOCKWORK, {10.7f, 20.2f}, {0, 0});
    p->add(PuffField::SMOKE, {0, 0}, {0, 0}, 0, -4);  // delayed: not drawn yet
    p->add(PuffField::SMOKE, {NAN, 0}, {0, 0});       // refused
    // The fire puff, the clockwork puff and the delayed smoke are held. The delayed one counts
    // although it is not drawn, which is why only two rectangles follow.
    EXPECT_EQ(p->count(), 3u);
    const auto rects = test::drawn<TextureRect>(*p);
    ASSERT_EQ(rects.size(), 2u);
    // The 16 x 16 picture is centred on (10.7, 20.2) and set on whole pixels: 8 less each way
    // gives (2, 12).
    EXPECT_EQ(rects[1]->rect, Rect2(2, 12, 16, 16));
    EXPECT_EQ(*rects[1]->source, Rect2(0, 96, 16, 16));
    EXPECT_EQ(rects[1]->filter, TextureFilter::NEAREST);
}

TEST_F(Fields, FrostPuffsAndMelt) {
    FrostPuffField* f = FrostPuffField::of(game);
    f->add({0, 0}, {32, 0}, false);
    f->step();
    // A velocity of 32 moves the puff 2 pixels in a step, a sixteenth of its value.
    EXPECT_FLOAT_EQ(f->position_of(0).x, 2.0f);
    auto* frost = game->container->add(std::make_unique<test::FxTestProjectile>(game));
    frost->spell.original_particle_type = 46;
    frost->velocity = {3, -1};
    frost->set_position({40, 40});
    auto* other = game->container->add(std::make_unique<test::FxTestProjectile>(game));
    // Melting ends the projectile and leaves a puff with the same velocity in its place. A
    // projectile that does not qualify is left running and adds nothing, so the count is the first
    // puff plus one.
    EXPECT_TRUE(FrostPuffField::melt(game, *frost));
    EXPECT_TRUE(frost->ended);
    EXPECT_FALSE(FrostPuffField::melt(game, *other));
    EXPECT_FALSE(other->ended);
    ASSERT_EQ(f->count(), 2u);
    EXPECT_EQ(f->velocity_of(1), Vector2(3, -1));
    const auto r = test::drawn<TextureRect>(*f);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0]->flip_h && r[0]->flip_v);
}

TEST_F(Fields, GlowTrailFadesByItsStep) {
    GlowTrail* t = GlowTrail::of(game);
    t->add({3.9f, -1.2f}, 8, Color::white(), 1, 250);
    // Rounded down, not toward zero: -1.2 becomes -2.
    EXPECT_EQ(t->position_of(0), Vector2(3, -2));
    EXPECT_TRUE(test::drawn<TextureRect>(*t).empty());  // intensity 0
    t->step();
    EXPECT_EQ(t->count(), 0u);
    t->add({0, 0}, 8, Color::white(), 8, -6);
    int steps = 0;
    while (t->count() > 0) {
        t->step();
        ++steps;
    }
    EXPECT_EQ(steps, 33);
}

TEST(OriginalBolt, PointCountsAndEnds) {
    for (auto [v, want] : {std::pair<std::int64_t, std::int64_t>{0, 0}, {1, 1}, {1023, 512}, {1024, 1024}})
        EXPECT_EQ(OriginalBolt::pow2_floor(v), want);
    // Lengths come in sixteenths of a pixel. 96 pixels are cut down to 64, the power of two below,
    // and 64 pieces have 65 points.
    EXPECT_EQ(OriginalBolt::points(10, 10, 96 * 16, 0).size(), 65u);
    const auto one = OriginalBolt::points(10, 10, 14, 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (PointI{10, 10}));
    const auto two = OriginalBolt::points(10, 10, 15, 0);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], (PointI{10, 10}));  // 15 >> 4 = 0
    // The same call twice: both ends are fixed while the points between are random, so the two
    // lists differ. The y part is turned over, so -200 x 16 ends at +200.
    const auto a = OriginalBolt::points(0, 0, 0, -200 * 16), b = OriginalBolt::points(0, 0, 0, -200 * 16);
    EXPECT_EQ(a.front(), b.front());
    EXPECT_EQ(a.back(), (PointI{0, 200}));
    EXPECT_EQ(a.back(), b.back());
    EXPECT_NE(a, b);
    // A huge vector is cut to the arena bound (the far end moves in), never overflowing.
    const auto huge = OriginalBolt::points(0, 0, 2147483647, 2147483647);
    EXPECT_LE(huge.size(), 8193u);
    // A sum that had overflowed would wrap round to a large negative x.
    EXPECT_GT(huge.back().x, -8192);
}

TEST_F(Fields, LightningAgesAndDrawsInOnePass) {
    LightningField* f = LightningField::of(game);
    f->add_crackle({5.5f, 5.5f}, {0, 0});
    auto lines = test::drawn<canvas::Multiline>(*f);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(f->commands().of_kind<TextureRect>().size(), 1u);
    f->add_bolt({0, 0}, {0, 100}, 10, LightningField::BREATH, 20);
    f->add_bolt({0, 0}, {50, 100}, 5);
    lines = test::drawn<canvas::Multiline>(*f);
    EXPECT_EQ(lines.size(), 1u);  // every segment of the field in one call
    // A breath at age 20 glows evenly.
    EXPECT_EQ(LightningField::glow_of(LightningField::BREATH, 20, 0, 9), LightningField::glow_of(LightningField::BREATH, 20, 8, 9));
    // The number given to a bolt is outlived by one step: 5 is gone at the 6th and 10 at the 11th.
    // The crackle added first is the one still left.
    for (int i = 0; i < 11; ++i) f->step();
    EXPECT_EQ(f->count(), 1u);  // the bolt (6 steps) and the breath (11 steps) are gone
    for (int i = 0; i < 40; ++i) f->step();
    EXPECT_EQ(f->count(), 0u);
}

TEST_F(Fields, ShockBombThrowsTenCrackles) {
    auto* proj = game->container->add(std::make_unique<test::FxTestProjectile>(game));
    ShockBombExplosion bomb;
    bomb.on_explode(*proj, {100, 100}, 20);
    LightningField* f = LightningField::of(game);
    ASSERT_EQ(f->count(), 10u);
    // A last argument of 0 throws ten crackles just as 20 did.
    ShockBombExplosion().on_explode(*proj, {0, 0}, 0);
    EXPECT_EQ(f->count(), 20u);
    test::FxTestProjectile orphan(nullptr);
    bomb.on_explode(orphan, {0, 0}, 0);  // no field to be had: nothing
    EXPECT_EQ(f->count(), 20u);
}

}  // namespace
}  // namespace qel
