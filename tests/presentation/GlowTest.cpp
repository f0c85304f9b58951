/*
 * Checks the light effects without a window: items record their drawing into a command list, and
 * the tests read back the textured rectangles and the material's numbers. Time moves through
 * advance() or tick() with fixed 0.02 s steps, so ages, phases and the moment of freeing are
 * exact. The behaviour tests build a small scene tree in which projectiles and glows hang under a
 * match's container. There the parent of a glow matters, as it decides whether the glow can
 * outlast its projectile.
 */
#include <gtest/gtest.h>

#include "FxTestMatch.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/FxBehaviors.h"
#include "presentation/GlowBlob.h"
#include "presentation/GlowTrail.h"
#include "presentation/InversionLens.h"
#include "presentation/LightBurst.h"
#include "presentation/LightGlow.h"
#include "presentation/ShieldGlow.h"

namespace qel {
namespace {

using canvas::TextureRect;

// Needs an item that has a material with a float "m" set: the parameter is dereferenced unchecked,
// and std::get throws on another type.
float m_of(const CanvasItem& item) { return std::get<float>(*item.material()->param("m")); }

// Alpha is intensity / 256 held at 1: 128 gives 0.5 and 300 gives 1. A NaN or enormous radius must
// draw nothing, like one that is too small.
TEST(GlowBlob, BlobsBelowTheThresholdsDrawNothing) {
    struct Case {
        float radius, intensity;
        bool drawn;
        float alpha;
    };
    for (const Case c : {Case{0.5f, 256, false, 0}, Case{10, 1, false, 0}, Case{10, 300, true, 1.0f},
                         Case{10, 128, true, 0.5f}, Case{NAN, 256, false, 0}, Case{1e9f, 256, false, 0}}) {
        CanvasCommandList list;
        GlowBlob::draw_blob(list, {5, 5}, c.radius, c.intensity);
        const auto rects = list.of_kind<TextureRect>();
        // Fatal on a wrong count, so rects[0] below exists.
        ASSERT_EQ(rects.size(), c.drawn ? 1u : 0u) << c.radius << " " << c.intensity;
        if (c.drawn) {
            EXPECT_FLOAT_EQ(rects[0]->modulate.a, c.alpha);
            EXPECT_EQ(rects[0]->rect, Rect2(5 - c.radius, 5 - c.radius, 2 * c.radius, 2 * c.radius));
            EXPECT_EQ(rects[0]->texture, GlowBlob::texture());
        }
    }
}

TEST(GlowBlob, TheDiscFadesToNothingAtItsRim) {
    const Image disc = GlowBlob::disc_image();
    // The four edge midpoints matter as much as the corners: any alpha left there would show as a
    // square outline round the blob.
    for (auto [x, y] : {std::pair{0, 0}, {63, 63}, {0, 31}, {31, 0}, {63, 32}}) EXPECT_EQ(disc.get_pixel(x, y).a, 0);
    // 0.9995 * 255 is 254.87, so 255 is reached by rounding; cutting would give 254.
    EXPECT_EQ(disc.get_pixel(31, 31).a, 255);  // about 0.9995
    EXPECT_EQ(disc.get_pixel(32, 32).r, 255);
}

// The expected values fit m = 1 + |intensity| / 256: -256 gives 2 and -320 gives 2.25. The
// parameter lives in the item's material, not in the command, so one item can't show two rings of
// different strength in one frame.
TEST(GlowBlob, RingsSetTheItemsMaterial) {
    Node2D item;
    item.set_material(GlowBlob::ring_material());
    CanvasCommandList list;
    GlowBlob::draw_ring(item, list, {}, 50, -256);
    EXPECT_FLOAT_EQ(m_of(item), 2.0f);
    GlowBlob::draw_ring(item, list, {}, 50, -320);
    EXPECT_FLOAT_EQ(m_of(item), 2.25f);  // both rings of this frame take the last m
    EXPECT_EQ(list.of_kind<TextureRect>().size(), 2u);
    // Neither a ring of zero intensity nor one on an item without the ring material adds a
    // command, so the count stays at 2.
    GlowBlob::draw_ring(item, list, {}, 50, 0);
    Node2D plain;
    GlowBlob::draw_ring(plain, list, {}, 50, -256);
    EXPECT_EQ(list.of_kind<TextureRect>().size(), 2u);
}

TEST(GlowNodes, PulseAndBurstTimelines) {
    EXPECT_FLOAT_EQ(LightGlow::pulse_intensity(0), 64);
    EXPECT_FLOAT_EQ(LightGlow::pulse_radius(0), 384);
    EXPECT_FLOAT_EQ(LightGlow::pulse_radius(128), 256);
    LightGlow pulse;
    pulse.mode = LightGlow::MODE_PULSE;
    // Age 319 is the first at which the pulse draws nothing; 318 still draws.
    for (int age : {319, 400}) {
        pulse.age = age;
        EXPECT_TRUE(test::drawn<TextureRect>(pulse).empty()) << age;
    }
    pulse.age = 318;
    EXPECT_EQ(test::drawn<TextureRect>(pulse).size(), 1u);

    SceneTree tree;
    ObjectRef<LightBurst> burst = LightBurst::spawn_at(tree.root(), {100, 50}, 3);
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->z_index(), 3);
    EXPECT_EQ(test::drawn<TextureRect>(*burst->shockwave()).size(), 1u);
    // By the ring rule above this is an intensity of -248: 1 + 248 / 256 = 1.96875.
    EXPECT_FLOAT_EQ(m_of(*burst->shockwave()), 2.0f - 1.0f / 32);
    // Each advance of 0.02 s is one step of age, and 31 of them end at 32, so a fresh burst
    // already stands at age 1.
    for (int i = 0; i < 31; ++i) burst->advance(0.02);
    EXPECT_EQ(burst->age(), 32);
    EXPECT_TRUE(test::drawn<TextureRect>(*burst).empty());
    EXPECT_TRUE(test::drawn<TextureRect>(*burst->shockwave()).empty());
    // At age 32 the burst is blank but still alive; the next step frees it.
    burst->advance(0.02);
    EXPECT_TRUE(burst->is_being_freed());
    EXPECT_EQ(LightBurst::spawn_at(nullptr, {0, 0}), nullptr);
    EXPECT_EQ(LightBurst::spawn_at(tree.root(), {NAN, 0}), nullptr);
}

// The glow keeps a phase per shield, starting from what the shield has absorbed and moving 8 a
// tick modulo 256: 300 + 8 = 308 gives 52, and 0 + 8 gives 8. The phase over 256 is the blob's
// alpha.
TEST(GlowNodes, ShieldPhasesAreTheGlowsOwn) {
    ShieldStack stack;
    stack.add_shield(1000);
    stack.records()[0].absorbed = 300;
    stack.add_shield(50);
    ShieldGlow glow;
    glow.shields = [&] { return &stack; };
    glow.advance(0.02);
    ASSERT_EQ(glow.phases().size(), 2u);
    EXPECT_DOUBLE_EQ(glow.phases()[0], 52.0);  // 308 wraps to 52
    EXPECT_DOUBLE_EQ(glow.phases()[1], 8.0);
    EXPECT_DOUBLE_EQ(stack.records()[0].counter, 0.0);  // the record is untouched
    const auto blobs = test::drawn<TextureRect>(glow);
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_FLOAT_EQ(blobs[0]->modulate.a, 52.0f / 256);

    InvulnerabilityGlow inv;
    int lowest = 1000;
    // Forty ticks are enough for the intensity to reach its low point of 128.
    for (int i = 0; i < 40; ++i) {
        inv.advance(0.02);
        lowest = std::min(lowest, inv.intensity());
    }
    EXPECT_EQ(lowest, 128);
    EXPECT_EQ(test::drawn<TextureRect>(inv).size(), 4u);
}

TEST(GlowNodes, LensFold) {
    for (int c : {0, 17, 128, 255}) EXPECT_EQ(InversionLens::fold(c, 0.0f), 255 - c);
    for (int c : {0, 17, 255}) EXPECT_EQ(InversionLens::fold(c, 256.0f), c);
    // t = 128: below it colours rise by 128, above it they fold down.
    EXPECT_EQ(InversionLens::fold(0, 128.0f), 128);
    // Below the threshold 100 + 128 = 228; above it 255 comes down to 1.
    EXPECT_EQ(InversionLens::fold(100, 128.0f), 228);
    EXPECT_EQ(InversionLens::fold(128, 128.0f), 128);
    EXPECT_EQ(InversionLens::fold(255, 128.0f), 1);
    EXPECT_FLOAT_EQ(InversionLens::threshold(256, 16, 0), 0.0f);
    EXPECT_FLOAT_EQ(InversionLens::threshold(128, 16, 0), 128.0f);
    // The third argument is a squared distance: 16 * 16 = 256 is the rim of a radius of 16. The
    // threshold there is 256, at which fold() returns each colour as it was, so the lens has no
    // visible edge.
    EXPECT_FLOAT_EQ(InversionLens::threshold(128, 16, 256), 256.0f);  // the rim: unchanged
    InversionLens lens;
    lens.set_radius(40);
    lens.set_intensity(NAN);
    EXPECT_FLOAT_EQ(lens.intensity(), 256);
    EXPECT_FLOAT_EQ(std::get<float>(*lens.material()->param("radius")), 40);
    const auto r = test::drawn<TextureRect>(lens);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->rect, Rect2(-40, -40, 80, 80));
}

TEST(LightGlowBehavior, OrbitModeOutlivesItsProjectile) {
    SceneTree tree;
    auto* game = tree.root()->add(std::make_unique<test::FxTestMatch>());
    auto* proj = game->container->add(std::make_unique<test::FxTestProjectile>(game));
    proj->spell.light_glow_mode = LightGlow::MODE_ORBIT;
    proj->spell.light_glow_core = 6;
    proj->set_position({200, 100});
    LightGlowBehavior b;
    b.setup(*proj);
    ObjectRef<LightGlow> glow = b.glow();
    ASSERT_TRUE(glow);
    // Hung under the container rather than the projectile, so the glow isn't freed along with it.
    EXPECT_EQ(glow->parent(), game->container);
    glow->advance(0.02);  // not primed: nothing added, nothing freed
    EXPECT_TRUE(glow->sparks().empty());
    EXPECT_FALSE(glow->is_being_freed());
    b.tick(*proj, 0.02);
    glow->advance(0.02);
    EXPECT_EQ(glow->sparks().size(), 2u);
    proj->exploded = true;
    // This tick tells the glow of the explosion. Its sparks then stay for 31 more steps, and the
    // 32nd clears them and frees the glow.
    b.tick(*proj, 0.02);
    for (int i = 0; i < 31; ++i) glow->advance(0.02);
    EXPECT_EQ(glow->sparks().size(), 2u);
    EXPECT_FALSE(glow->is_being_freed());
    glow->advance(0.02);
    EXPECT_TRUE(glow->sparks().empty());
    EXPECT_TRUE(glow->is_being_freed());
}

TEST(LightGlowBehavior, NoRecordFallsBackToABoltAndShedsSparks) {
    SceneTree tree;
    auto* game = tree.root()->add(std::make_unique<test::FxTestMatch>());
    auto* proj = game->container->add(std::make_unique<test::FxTestProjectile>(game));
    proj->spell.spell_id = -2;  // no record
    LightGlowBehavior b;
    b.setup(*proj);
    ASSERT_TRUE(b.glow());
    EXPECT_EQ(b.glow()->mode, LightGlow::MODE_BOLT);
    EXPECT_FLOAT_EQ(b.glow()->radius, 16);
    EXPECT_EQ(b.glow()->parent(), proj);
    auto* traced = game->container->add(std::make_unique<test::FxTestProjectile>(game));
    traced->spell.light_trail = true;
    traced->spell.light_trail_orbit = {10, 20};
    traced->set_position({50, 50});
    LightGlowBehavior t;
    t.setup(*traced);
    t.tick(*traced, 0.02);
    // The sparks are a child of the container, found by name, so they stay behind as the
    // projectile flies on.
    auto* sparks = dynamic_cast<GlowTrail*>(game->container->find_child("LightSparks"));
    ASSERT_NE(sparks, nullptr);
    // With a about 0.294 the offsets are 2.9 and 19.1, cut to 2 and 19, which puts the spark at
    // (50 + 2, 50 + 19).
    ASSERT_EQ(sparks->count(), 1u);
    // counter 12: a = 12 * 3.14 / 128; (sin a * 10, cos a * 20) cut toward zero
    EXPECT_EQ(sparks->position_of(0), Vector2(52, 69));
    EXPECT_EQ(sparks->counter_of(0), -6);
    t.on_explode(*traced, {50, 50}, 10);
    EXPECT_NE(game->container->find_child("LightBurst"), nullptr);
}

}  // namespace
}  // namespace qel
