// The looks of lasting records as recorded canvas commands.

#include <optional>

#include <gtest/gtest.h>

#include "combat/LastingLooks.h"

namespace qel::test {
namespace {

TEST(LastingLooks, BoltFadesOverItsThreeTenthsEvenWhileHeld) {
    ChainLightning::Bolt b;
    for (int i = 0; i < ChainLightning::BOLT_POINTS; ++i) b.points[i] = Point2{10.0 * i, 0.0};
    struct Case {
        double age;
        std::optional<float> alpha;
    };
    // Alpha is 1 - age / 0.3, so 0.15 gives 0.5. At 0.3 no line is issued at all, rather than one
    // with alpha 0.
    for (const Case c : {Case{0.0, 1.0f}, {0.15, 0.5f}, {0.3, std::nullopt}}) {
        CanvasCommandList list;
        LastingLooks::draw_bolt(list, b, Color{0.0f, 0.0f, 1.0f}, c.age);
        const auto lines = list.of_kind<canvas::Polyline>();
        ASSERT_EQ(lines.size(), c.alpha ? 1u : 0u) << c.age;
        if (!c.alpha) continue;
        EXPECT_NEAR(lines[0]->colors[0].a, *c.alpha, 1e-6);
        // The tint has no red, yet the line has 0.3: it is drawn lighter than the colour passed
        // in.
        EXPECT_NEAR(lines[0]->colors[0].r, 0.3f, 1e-6);
    }
}

TEST(LastingLooks, EffectStrengthAndAuraAlphas) {
    PersistentEffect e;
    e.effect_type = PersistentEffect::HEAL;
    // With a lifetime of 0 there is no span to measure a fade against, and any circle drawn must
    // have alpha 0.
    e.lifetime_turns = 0;
    CanvasCommandList list;
    LastingLooks::draw_effect(list, e, 0.0);
    for (const canvas::Circle* c : list.of_kind<canvas::Circle>()) EXPECT_EQ(c->color.a, 0.0f);
    DamageAuras::Aura a;
    a.spell = std::make_shared<Spell>();
    // Without bright ticks a spent aura has half the alpha. With them the values are 1 and 64/256;
    // that divisor is 256, not 255, and the comparison is close enough to tell them apart.
    EXPECT_DOUBLE_EQ(DamageAuras::alpha_of(a), 64.0 / 255.0);
    a.spent = true;
    EXPECT_DOUBLE_EQ(DamageAuras::alpha_of(a), 32.0 / 255.0);
    a.spell->aura_bright_ticks = 3;
    EXPECT_DOUBLE_EQ(DamageAuras::alpha_of(a), 64.0 / 256.0);
    a.spent = false;
    EXPECT_DOUBLE_EQ(DamageAuras::alpha_of(a), 1.0);
}

}  // namespace
}  // namespace qel::test
