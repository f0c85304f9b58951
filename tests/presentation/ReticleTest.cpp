// The placement and target reticles over a scripted view of the match: when
// they show, their spots and sizes, the one verdict of the match's check,
// the phase, wobble and bracket, and the spot sizes against the match's own.

#include <gtest/gtest.h>

#include "combat/Combat.h"
#include "core/Spell.h"
#include "presentation/ReticlePhase.h"
#include "presentation/SummonReticle.h"
#include "presentation/TargetReticle.h"
#include "support/FakeReticleMatch.h"

namespace qel {
namespace {

using FakeMatch = test::FakeReticleMatch;

TEST(ReticleTest, PhaseWobbleAndBracketTurn) {
    ReticlePhase p;
    // One frame is about 16.7 ms, short of the 20 ms a step needs. The second brings the sum to
    // 33.3 ms, which makes one step and leaves about 13.3 ms over.
    p.step(1.0 / 60.0);
    EXPECT_EQ(p.phase(), 0);
    p.step(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(p.phase(), 1) << "one step per 1/50 s accumulated";
    p.set_phase(65535);
    p.step(0.021);
    EXPECT_EQ(p.phase(), 0) << "16 bits, wrapping";
    // The three samples fit a wave that falls from 16 to 0 over 16 steps and climbs back over the
    // next 16.
    EXPECT_EQ(ReticlePhase::wobble(0), 16);
    EXPECT_EQ(ReticlePhase::wobble(16), 0);
    EXPECT_EQ(ReticlePhase::wobble(31), 15);
    // 128 of 256 steps is half a turn, which is pi. At 256 the angle is exactly 0 again and does
    // not grow to two pi.
    EXPECT_NEAR(ReticlePhase::angle(128), 3.14159265, 1e-6) << "a full turn every 256 steps";
    EXPECT_EQ(ReticlePhase::angle(256), 0.0);
    EXPECT_DOUBLE_EQ(ReticlePhase::scale(32, 16), 1.0);
    EXPECT_DOUBLE_EQ(ReticlePhase::scale(32, 0), 0.75);
}

TEST(ReticleTest, SpotSizesAreTheMatchsOwnWithAFallbackOf32) {
    EXPECT_EQ(SummonReticle::size_of(999), 32);
    EXPECT_EQ(SummonReticle::size_of(107), 128);
    // The preview must show the size the match will really use, so each id from -1 to 255 is
    // compared with Combat's own answer. An id added to one side only would fail here, with the id
    // in the message.
    for (int id = -1; id < 256; ++id) {
        Spell s;
        s.spell_id = id;
        EXPECT_EQ(SummonReticle::size_of(id), Combat::_summon_spot_size(&s)) << id;
    }
}

TEST(ReticleTest, SummonMarkerShowsOnlyOnThisMachinesPlacingTurn) {
    // The reticle shares this object with the test, so every flag changed through `m` below is
    // what the reticle reads next.
    auto m = std::make_shared<FakeMatch>();
    SummonReticle r(m);
    r.step(0.02);
    EXPECT_FALSE(r.is_visible());
    m->summoning = true;
    m->chosen = 76;
    r.step(0.02);
    EXPECT_TRUE(r.is_visible());
    const auto spot = r.spot();
    EXPECT_EQ(spot.size, 80.0f);
    // The spot is 80 high, so its centre lies 40 above the pointer: 300 - 40 = 260.
    EXPECT_EQ(spot.centre, Vector2(500, 260)) << "the pointer marks the spot's bottom";
    EXPECT_TRUE(spot.valid);
    const auto [at, radius] = r.ring();
    EXPECT_EQ(at, Vector2(400, 300 + 14 - 40));
    EXPECT_EQ(radius, 168.0f);
    // No step follows this change: spot() asks the match when it is called, while visibility
    // changes only in step().
    m->ok = false;
    EXPECT_FALSE(r.spot().valid);
    // `summoning` is still true here, so the private turn has to win over it.
    m->hidden = true;
    r.step(0.02);
    EXPECT_FALSE(r.is_visible()) << "never in a private turn";
    m->hidden = false;
    m->summoning = false;
    m->walling = true;
    r.step(0.02);
    EXPECT_TRUE(r.is_visible()) << "a wall put on the terrain";
}

TEST(ReticleTest, TargetSpotsAndTheOneVerdict) {
    auto m = std::make_shared<FakeMatch>();
    TargetReticle r(m);
    m->targeting = true;
    struct Case {
        int spell;
        std::vector<TargetReticle::Spot> spots;
    };
    // The pointer is at (500, 300). Gate, blink and sigil discs stand on it, so their centres are
    // one radius higher, 300 - 20 = 280 or 300 - 16 = 284, while pounce is centred on it. A portal
    // gives two discs, first the entrance and then the exit under the pointer.
    const std::vector<Case> cases = {
        {TargetReticle::GATE, {{{500, 280}, 20}}},
        {TargetReticle::BLINK, {{{500, 280}, 20}}},
        {TargetReticle::SIGIL, {{{500, 284}, 16}}},
        {TargetReticle::POUNCE, {{{500, 300}, 16}}},
        {TargetReticle::PORTAL, {{{420, 320}, 16}, {{500, 284}, 16}}},
    };
    for (const Case& c : cases) {
        m->target = c.spell;
        ASSERT_TRUE(r.active()) << c.spell;
        const auto got = r.spots();
        // A wrong count must stop the test here, because the loop below indexes both lists by the
        // same number.
        ASSERT_EQ(got.size(), c.spots.size()) << c.spell;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].centre, c.spots[i].centre) << c.spell;
            EXPECT_EQ(got[i].radius, c.spots[i].radius) << c.spell;
        }
    }
    m->target = TargetReticle::PORTAL;
    EXPECT_TRUE(r.valid());
    m->blocked_entrance = true;
    EXPECT_FALSE(r.valid()) << "both discs red when one end is blocked";
    m->target = TargetReticle::POUNCE;
    EXPECT_FALSE(r.valid()) << "pounce over nothing";
    // The match is still targeting, so this shows that the spell id also decides whether this
    // reticle takes part.
    m->target = 30;
    EXPECT_FALSE(r.active()) << "a slab has its own preview";

    m->targeting = false;
    r.step(0.02);
    EXPECT_FALSE(r.is_visible()) << "gone at the next step once the move closed";
    // The dive comes in by another way: it is read from `chosen` while `aiming` is set, with
    // `targeting` off.
    m->chosen = TargetReticle::DIVE;
    m->aiming = true;
    EXPECT_TRUE(r.active());
    ASSERT_EQ(r.spots().size(), 1u);
    EXPECT_EQ(r.spots()[0].centre, Vector2(500, 880)) << "the diver comes up on the floor below the pointer";
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

// The recorded drawing of the disc layer: green or red at alpha 0.5, the spot's size.
TEST(ReticleTest, TheDiscLayerDrawsTheVerdictsColour) {
    auto m = std::make_shared<FakeMatch>();
    m->summoning = true;
    m->chosen = 65;
    SummonReticle r(m);
    r.step(0.02);
    // The layer is found by its name, and the cast also gives null for a node of another type, so
    // it is checked before use.
    auto* disc = dynamic_cast<CanvasItem*>(r.find_child("Disc"));
    ASSERT_NE(disc, nullptr);
    for (const bool ok : {true, false}) {
        m->ok = ok;
        r.step(0.02);
        disc->update_drawing();
        const auto circles = disc->commands().of_kind<canvas::Circle>();
        ASSERT_EQ(circles.size(), 1u);
        EXPECT_EQ(circles[0]->color, ok ? Color(0, 1, 0, 0.5f) : Color(1, 0, 0, 0.5f));
        EXPECT_EQ(circles[0]->radius, 24.0f);
        // Radius 24 around y 276 puts the bottom edge at 300, the pointer's height, as in the spot
        // test.
        EXPECT_EQ(circles[0]->center, Vector2(500, 276));
    }
    m->summoning = false;
    r.step(0.02);
    EXPECT_FALSE(disc->is_visible_in_tree()) << "hidden at the next step once inactive";
    // Being hidden is not enough: the redraw is forced to show that the drawing itself also leaves
    // out the disc while the reticle is inactive.
    disc->queue_redraw();
    disc->update_drawing();
    EXPECT_TRUE(disc->commands().of_kind<canvas::Circle>().empty()) << "and a redraw draws nothing";
}

}  // namespace
}  // namespace qel
