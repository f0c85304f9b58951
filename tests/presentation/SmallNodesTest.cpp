#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "FxTestMatch.h"
#include "presentation/BubbleUtil.h"
#include "presentation/CloudBank.h"
#include "presentation/DriftingPuff.h"
#include "presentation/GlowColumn.h"
#include "presentation/HealOrb.h"
#include "presentation/SanctuaryRing.h"
#include "presentation/StunBirds.h"
#include "presentation/VoidFormAura.h"

namespace qel {
namespace {

std::vector<int> row_widths(const Image& img) {
    std::vector<int> out;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x) n += img.get_pixel(x, y).a != 0;
        if (n) out.push_back(n);
    }
    return out;
}

TEST(BubbleUtil, CircleFillRows) {
    const Color8 w{255, 255, 255, 255};
    Image a(9, 9);
    BubbleUtil::fill_circle_de_i(a, 4, 4, 2, w);
    EXPECT_EQ(row_widths(a), (std::vector<int>{3, 5, 5, 5, 3}));
    Image b(9, 9);
    BubbleUtil::fill_circle_de_i(b, 4, 4, -2, w);
    EXPECT_EQ(a.bytes(), b.bytes());
    Image c(5, 5);
    BubbleUtil::fill_circle_de_i(c, 2, 2, 1, w);
    EXPECT_EQ(row_widths(c), (std::vector<int>{3, 3, 3}));
    Image d(5, 5);
    BubbleUtil::fill_circle_de_i(d, 2, 2, 0, w);
    EXPECT_EQ(row_widths(d), (std::vector<int>{1}));
    Image clipped(4, 4);  // centre in the corner: clipped row by row and column by column
    BubbleUtil::fill_circle_de_i(clipped, 0, 0, 2, w);
    EXPECT_EQ(row_widths(clipped), (std::vector<int>{3, 3, 2}));
    BubbleUtil::fill_circle_de_i(clipped, 100, 100, 3, w);  // wholly outside: nothing, no crash
}

TEST(BubbleUtil, BubblesShareTheirPictures) {
    auto none = BubbleUtil::build_bubble_sprites(0);
    EXPECT_FALSE(none->texture().valid());
    ASSERT_NE(none->find_child("Glow"), nullptr);
    auto a = BubbleUtil::build_bubble_sprites(33), b = BubbleUtil::build_bubble_sprites(33);
    EXPECT_TRUE(a->texture().valid());
    EXPECT_EQ(a->texture(), b->texture());
    auto* glow = dynamic_cast<BubbleSprite*>(a->find_child("Glow"));
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->blend_mode(), BlendMode::ADD);
    EXPECT_FLOAT_EQ(a->self_modulate().a, BubbleUtil::DISC_ALPHA);
    const Image g = BubbleUtil::glow_image(33);
    EXPECT_EQ(g.get_pixel(16, 16).a, 255);
    EXPECT_EQ(g.get_pixel(0, 0).a, 0);
}

TEST(SmallNodes, HiddenBirdsKeepTheirPhase) {
    SceneTree tree;
    auto* birds = tree.root()->add(std::make_unique<StunBirds>());
    birds->advance(0.1);
    birds->hide();
    birds->advance(5.0);
    EXPECT_DOUBLE_EQ(birds->elapsed(), 0.1);
    birds->show();
    birds->advance(0.1);
    EXPECT_DOUBLE_EQ(birds->elapsed(), 0.2);
    StunBirds still;
    const auto b = still.birds();
    // Bird 0 at a = 0: x 0, c 8 (in front), 10 px above a 32 px unit's top.
    EXPECT_EQ(b[0].top_left, Vector2(-20, -16 - 10 + 8 - 20));
    EXPECT_FALSE(b[0].mirrored);
    EXPECT_NE(b[0].picture, b[1].picture);
}

TEST(SmallNodes, CloudBankSwayAndBrightness) {
    CloudBank giant;
    giant.style = CloudBank::Style::GIANT;
    CloudBank storm;
    int gmax = 0, smax = 0;
    for (int c = 1; c <= 100; ++c) {
        giant.counter = storm.counter = c;
        gmax = std::max(gmax, std::abs(giant.sway()));
        smax = std::max(smax, std::abs(storm.sway()));
    }
    EXPECT_EQ(gmax, 63);  // 64 px swings, cut toward zero
    EXPECT_EQ(smax, 95);
    giant.counter = 25;
    storm.counter = 50;
    EXPECT_EQ(giant.sway(), 0);  // twice per 100 steps
    EXPECT_EQ(storm.sway(), 0);  // once per 100 steps
    for (int i = 0; i < 150; ++i) storm.advance(0.02);
    EXPECT_EQ(storm.counter, 100);  // 50 + 150 kept in 1..100
    CloudBank summer;
    summer.style = CloudBank::Style::SUMMER;
    const auto rects = test::drawn<canvas::TextureRect>(summer);
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_FLOAT_EQ(rects[0]->modulate.r, 0.25f);
    EXPECT_FLOAT_EQ(rects[0]->modulate.a, 1.0f);
}

TEST(SmallNodes, SanctuaryRingBreathes) {
    SanctuaryRing ring;
    EXPECT_EQ(ring.intensity(), -320);
    ring.counter = 128;
    EXPECT_EQ(ring.intensity(), -448);  // m 2.75
    ring.counter = 200;
    EXPECT_EQ(ring.intensity(), -376);
    ring.counter = 65535;
    ring.advance(0.02);
    EXPECT_EQ(ring.counter, 0);
}

TEST(SmallNodes, PuffsAndWisps) {
    EXPECT_EQ(FlightPuff::emit(nullptr, {0, 0}), nullptr);
    SceneTree tree;
    for (int i = 0; i < 50; ++i) {
        DriftingPuff* w = VoidFormWisp::emit(tree.root(), {0, 0});
        ASSERT_NE(w, nullptr);
        EXPECT_GE(w->velocity.y, 0.35f * 50 - 1e-3f);  // never rises
        EXPECT_GE(w->position().y, 10.0f);
    }
    ObjectRef<DriftingPuff> p = FlightPuff::emit(tree.root(), {5, 5});
    p->advance(7.0 / 12);
    EXPECT_TRUE(p.is_alive());
    p->advance(1.0 / 12);
    EXPECT_TRUE(p.is_being_freed());  // 8 frames at 12 a second
    VoidFormAura aura;
    aura.advance(0.5);
    CanvasCommandList back, front;
    aura.draw_half(back, false);
    aura.draw_half(front, true);
    EXPECT_EQ(back.of_kind<canvas::RectShape>().size() + front.of_kind<canvas::RectShape>().size(), 12u);
}

// The orb flies straight to its caster's place at 400 px a second and goes
// within 10 px of it; a green disc under a smaller pale one while it flies.
TEST(SmallNodes, AHealOrbFliesToItsCasterAndGoesWithinTenPixels) {
    HealOrb orb({0.0f, 0.0f}, {200.0f, 0.0f});
    ASSERT_FALSE(orb.arrived());
    EXPECT_TRUE(orb.fly(0.25));
    EXPECT_NEAR(orb.position().x, 100.0f, 1e-3f);
    EXPECT_EQ(orb.position().y, 0.0f);
    orb.update_drawing();
    const auto discs = orb.commands().of_kind<canvas::Circle>();
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(discs[0]->radius, HealOrb::OUTER_RADIUS);
    EXPECT_EQ(discs[0]->color, Color(0.3f, 1.0f, 0.3f, 0.8f));
    EXPECT_EQ(discs[1]->radius, HealOrb::INNER_RADIUS);
    EXPECT_EQ(discs[1]->color, Color(0.8f, 1.0f, 0.8f, 1.0f));
    // 95 px more leaves 5 px: close enough, the orb goes; no frame overshoots.
    EXPECT_FALSE(orb.fly(0.2375));
    EXPECT_TRUE(orb.arrived());
    EXPECT_LE(orb.position().x, 200.0f);
    EXPECT_FALSE(orb.fly(1.0));

    struct Case {
        Vector2 from, to;
    };
    const Case at_once[] = {
        {{5, 5}, {9, 5}},         // sent from within 10 px
        {{NAN, 0}, {10, 10}},     // no finite start
        {{0, 0}, {INFINITY, 0}},  // no finite end
    };
    for (const Case& c : at_once) {
        HealOrb o(c.from, c.to);
        EXPECT_TRUE(o.arrived());
        o.update_drawing();
        EXPECT_TRUE(o.commands().empty());
    }
}

// A glow spot's drawing: one disc at its place, or a column of them from the
// top of the sky down to it; too faint a glow draws nothing.
TEST(SmallNodes, AGlowColumnDrawsOneDiscOrAColumnDownToItsPlace) {
    struct Case {
        std::optional<float> top;
        float intensity;
        size_t discs;
    };
    const Case cases[] = {
        {std::nullopt, 100.0f, 1u},
        {-480.0f, 100.0f, 41u},  // -480, -464, ... 160: every 16 px
        {-480.0f, 1.0f, 0u},
        {200.0f, 100.0f, 0u},  // a top below the place
    };
    for (const Case& c : cases) {
        GlowColumn column;
        column.set_position({40.0f, 160.0f});
        column.top = c.top;
        column.intensity = c.intensity;
        column.update_drawing();
        const auto rects = column.commands().of_kind<canvas::TextureRect>();
        EXPECT_EQ(rects.size(), c.discs);
        if (rects.empty()) continue;
        // The lowest disc is centred on the place (item space), radius 32.
        EXPECT_EQ(rects.back()->rect, (Rect2{{-32.0f, -32.0f}, {64.0f, 64.0f}}));
    }
}

}  // namespace
}  // namespace qel
