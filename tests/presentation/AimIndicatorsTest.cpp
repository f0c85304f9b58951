// The aim indicators, the slab preview and the shields' looks over scripted
// views of a match: what shows when, and the commands each records.

#include <gtest/gtest.h>

#include <variant>

#include "core/Spell.h"
#include "fields/MarkArea.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "platform/image/Image.h"
#include "presentation/AimIndicators.h"
#include "presentation/ShieldLooks.h"
#include "presentation/SlabPreview.h"

namespace qel {
namespace {

// Collects the recorded pictures in drawing order and leaves out all other commands. The tests
// rely on that order when they index the result.
std::vector<canvas::TextureRect> pictures(const CanvasItem& item) {
    std::vector<canvas::TextureRect> out;
    for (const CanvasCommand& c : item.commands().commands())
        if (const auto* t = std::get_if<canvas::TextureRect>(&c)) out.push_back(*t);
    return out;
}

int circles(const CanvasItem& item) {
    int n = 0;
    for (const CanvasCommand& c : item.commands().commands()) n += std::holds_alternative<canvas::Circle>(c);
    return n;
}

// An opaque white square of a known size, so the sizes and tints the tests read come from the
// drawing code and not from the picture.
TextureHandle square(int side) {
    Image img(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) img.set_pixel(x, y, Color8{255, 255, 255, 255});
    return TextureRegistry::shared().create(img);
}

SpellPtr spell(int id, SpellCategory category, double aim_area = 0.0) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->spell_category = category;
    s->aim_area_radius = aim_area;
    return s;
}

// The unit stands at (400, 300) and the pointer at (500, 300), so the aim is (100, 0), straight
// along +x. The view holds a bare spell pointer: the caller must keep its SpellPtr alive as long
// as the view is used.
AimView aiming(const Spell* s) {
    AimView v;
    v.state.spell = s;
    v.state.aim_phase = true;
    v.pointer = {500, 300};
    v.unit_active = true;
    v.body.position = {400, 300};
    v.body.character_size = 32.0;
    v.aim = {100, 0};
    return v;
}

TEST(AimIndicatorsPlan, ArrowHomingPointUnitAndPrivacyDecideWhatShows) {
    const SpellPtr arrow = spell(300, SpellCategory::ARROW);
    // This spell and the next share the category BALL, yet one shows stars and the other the
    // meter: the id decides between them, not the category.
    const SpellPtr bolt = spell(18, SpellCategory::BALL);
    const SpellPtr meter = spell(10, SpellCategory::BALL);
    const SpellPtr aerial = spell(301, SpellCategory::AERIAL, 96.0);
    using S = AimIndicators::Shown;
    struct Case {
        const char* name;
        const Spell* spell;
        bool homing, unit, hidden, targeting;
        S shown;
        bool area;
    } cases[] = {
        {"arrow without a homing point", arrow.get(), false, true, false, false, S::NONE, false},
        {"arrow with its homing point", arrow.get(), true, true, false, false, S::RETICLE, false},
        {"arrow homing point on a private turn", arrow.get(), true, true, true, false, S::NONE, false},
        {"bolt stars", bolt.get(), false, true, false, false, S::BOLT_STARS, false},
        {"bolt stars without a unit", bolt.get(), false, false, false, false, S::NONE, false},
        {"small meter", meter.get(), false, true, false, false, S::SMALL_METER, false},
        {"small meter without a unit", meter.get(), false, false, false, false, S::NONE, false},
        {"aerial with an aim area", aerial.get(), false, true, false, false, S::RETICLE, true},
        {"aerial targeting hides the area", aerial.get(), false, true, false, true, S::RETICLE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimView v = aiming(c.spell);
        // Set away from the pointer at (500, 300), so a reticle that followed the pointer would
        // fail the position check below. Without it the homing point stays unset, and an arrow
        // shows nothing.
        if (c.homing) v.homing_point = Vector2{640, 200};
        v.unit_active = c.unit;
        v.state.hidden = c.hidden;
        v.state.targeting = c.targeting;
        const AimIndicators::Plan p = AimIndicators::plan(v);
        EXPECT_EQ(p.shown, c.shown);
        EXPECT_EQ(p.aim_area, c.area);
        if (c.homing && c.shown == S::RETICLE) {
            EXPECT_EQ(p.reticle_at.x, 640.0f);
            EXPECT_EQ(p.reticle_at.y, 200.0f);
        }
    }
}

TEST(AimIndicatorsDrawing, ReticleTurnsAndBreathesStarsStandOnTheAimMeterDrawsItsDots) {
    const SpellPtr aerial = spell(301, SpellCategory::AERIAL, 96.0);
    const SpellPtr bolt = spell(18, SpellCategory::BALL);
    const SpellPtr meter = spell(10, SpellCategory::BALL);
    AimIndicators ind;
    ind.reticle_texture = square(48);
    ind.star_texture = square(32);
    AimView view = aiming(aerial.get());
    view.phase = 64;
    // The source hands out a copy of the view, so a change to view reaches the indicators only
    // with the next refresh, and the recorded commands only with the update_drawing after it.
    ind.source = [&view] { return view; };

    ind.refresh();
    ASSERT_TRUE(ind.update_drawing());
    auto drawn = pictures(ind);
    ASSERT_EQ(drawn.size(), 1u);
    // Phase 64: a quarter turn, scale (4096 - 64) / 4096, centred on the pointer.
    const float k = 4032.0f / 4096.0f;
    EXPECT_NEAR(drawn[0].rotation, 3.14159265f / 2.0f, 1e-5f);
    EXPECT_NEAR(drawn[0].rect.size.x, 48.0f * k, 1e-4f);
    EXPECT_NEAR(drawn[0].rect.position.x + drawn[0].rect.size.x / 2.0f, 500.0f, 1e-4f);
    EXPECT_TRUE(ind.aim_area()->is_visible());
    EXPECT_EQ(ind.aim_area()->radius(), 96.0);
    EXPECT_EQ(ind.aim_area()->position().x, 500.0f);

    // A fresh view also sets the phase back to its default. The aerial spell's area must disappear
    // with the spell.
    view = aiming(bolt.get());
    ind.refresh();
    ASSERT_TRUE(ind.update_drawing());
    drawn = pictures(ind);
    EXPECT_FALSE(ind.aim_area()->is_visible());
    ASSERT_EQ(drawn.size(), 3u);
    // A 32-px wendrel aims from 16 above its feet, its centre here: 16 + 26, 34, 50 along +x.
    const float dist[3] = {42, 50, 66}, side[3] = {8, 16, 32};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(drawn[i].rect.position.x + drawn[i].rect.size.x / 2.0f, 400.0f + dist[i], 1e-3f) << i;
        EXPECT_NEAR(drawn[i].rect.position.y + drawn[i].rect.size.y / 2.0f, 300.0f, 1e-3f) << i;
        EXPECT_EQ(drawn[i].rect.size.x, side[i]) << i;
    }

    view = aiming(meter.get());
    ind.refresh();
    ASSERT_TRUE(ind.update_drawing());
    // The meter is made of circles alone, so no picture may be left over from the stars.
    EXPECT_TRUE(pictures(ind).empty());
    EXPECT_EQ(circles(ind), AimMeter::DOTS);

    // The meter spell is still chosen, so only the hidden flag can empty the list. The commands
    // themselves must be gone.
    view.state.hidden = true;
    ind.refresh();
    ASSERT_TRUE(ind.update_drawing());
    EXPECT_TRUE(ind.commands().empty()) << "a private turn shows nothing";
}

// The one clear pixel lets the test tell a mask cut from the slab's alpha from a plain filled
// rectangle.
std::shared_ptr<Image> slab_picture() {
    // 8 x 4 with its top-left pixel clear.
    auto img = std::make_shared<Image>(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            if (x || y) img->set_pixel(x, y, Color8{120, 110, 100, 255});
    return img;
}

TEST(SlabPreviewTest, ShowsOnlyForTheSlabsTargetingAndColoursTheSpotRule) {
    SlabPreview preview;
    EXPECT_EQ(preview.name(), "SlabPreview");
    SlabPreview::View view;
    view.exists = true;
    view.targeting = true;
    view.targeting_spell = SlabPreview::ROCK_SLAB_ID;
    // The fractions are there on purpose: x 100.7 is cut to 100, and 100 - 4 gives 96. Rounding to
    // 101 would put the preview at 97.
    view.pointer = {100.7f, 50.2f};
    view.slab = slab_picture();
    bool ok = true;
    // ok is captured by reference, so the loop below can turn the verdict without setting a new
    // rule.
    view.spot_ok = [&ok](Vector2) { return ok; };
    preview.source = [&view] { return view; };

    struct Case {
        const char* name;
        bool turn_private, targeting;
        int spell;
        bool shows;
    } cases[] = {
        {"slab targeting", false, true, 30, true},
        {"private turn", true, true, 30, false},
        {"targeting closed", false, false, 30, false},
        {"another targeted spell", false, true, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.turn_private = c.turn_private;
        view.targeting = c.targeting;
        view.targeting_spell = c.spell;
        preview.refresh();
        EXPECT_EQ(preview.showing(), c.shows);
        EXPECT_EQ(preview.is_visible(), c.shows);
    }
    // The last case left another spell in the view, so the slab's targeting has to be set up again
    // before the drawing is checked.
    view.turn_private = false;
    view.targeting = true;
    view.targeting_spell = SlabPreview::ROCK_SLAB_ID;
    for (const bool verdict : {true, false}) {
        SCOPED_TRACE(verdict);
        ok = verdict;
        preview.refresh();
        // Bottom centre at the pointer: (100 - 4, 50 - 4).
        EXPECT_EQ(preview.position().x, 96.0f);
        EXPECT_EQ(preview.position().y, 46.0f);
        ASSERT_TRUE(preview.update_drawing());
        const auto drawn = pictures(preview);
        // The order matters: the silhouette comes first at full opacity in green or red, and the
        // slab is laid over it at half opacity, so the colour shines through.
        ASSERT_EQ(drawn.size(), 2u);
        const Color want = verdict ? Color(0, 1, 0) : Color(1, 0, 0);
        EXPECT_EQ(drawn[0].modulate.r, want.r);
        EXPECT_EQ(drawn[0].modulate.g, want.g);
        EXPECT_EQ(drawn[0].modulate.a, 1.0f);
        EXPECT_EQ(drawn[1].modulate.a, 0.5f);
        for (const auto& d : drawn) {
            EXPECT_EQ(d.filter, TextureFilter::NEAREST);
            EXPECT_EQ(d.rect.size.x, 8.0f);
            EXPECT_EQ(d.rect.size.y, 4.0f);
        }
        // The silhouette is flat white where the slab has alpha, clear elsewhere.
        const Image* mask = TextureRegistry::shared().pixels(drawn[0].texture);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->get_pixel(0, 0).a, 0);
        EXPECT_EQ(mask->get_pixel(1, 0).r, 255);
        EXPECT_EQ(mask->get_pixel(1, 0).a, 255);
    }
    // Targeting, spell and privacy all still allow the preview, so the missing picture alone must
    // hide it.
    view.slab = nullptr;
    preview.refresh();
    EXPECT_FALSE(preview.showing()) << "no slab picture: nothing to preview";
}

TEST(ShieldLooksTest, DimmedShieldsHoldTheirFrameAndDrawFaint) {
    EXPECT_EQ(ShieldLooks::frame_at(0.0, 8.0, 8), 0);
    // The frame is time times rate, cut to a whole number and wrapped at the count: 0.99 * 8 =
    // 7.92 gives 7, and 1.0 * 8 = 8 wraps to 0.
    EXPECT_EQ(ShieldLooks::frame_at(0.99, 8.0, 8), 7);
    EXPECT_EQ(ShieldLooks::frame_at(1.0, 8.0, 8), 0);
    EXPECT_EQ(ShieldLooks::frame_at(1.0, 0.0, 8), 0) << "no rate: the first frame";

    ShieldLooks looks;
    ShieldLooks::Sprite s;
    s.id = 1;
    s.texture = square(64);
    s.frame_count = 4;
    s.frame_size = {16, 16};
    s.fps = 10.0;
    s.at = {200, 100};
    std::vector<ShieldLooks::Sprite> live{s};
    looks.source = [&live] { return live; };
    // 0.25 s at 10 frames a second is 2.5, so frame 2.
    looks.advance(0.25);
    EXPECT_EQ(looks.frame_of(1), 2);
    live[0].opacity = 0.3f;
    // Time spent dimmed is not added to the shield's clock. If it were, 0.75 s would give 7, which
    // wraps at 4 frames to 3.
    looks.advance(0.5);
    EXPECT_EQ(looks.frame_of(1), 2) << "a dimmed shield holds its frame";
    ASSERT_TRUE(looks.update_drawing());
    const auto drawn = pictures(looks);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].modulate.a, 0.3f);
    ASSERT_TRUE(drawn[0].source.has_value());
    // Frame 2 of 16-pixel frames starts at x 32 in the sheet. The sprite is centred on its point:
    // 200 - 8 = 192.
    EXPECT_EQ(drawn[0].source->position.x, 32.0f);
    EXPECT_EQ(drawn[0].rect.position.x, 192.0f);
    live[0].opacity = 1.0f;
    // The clock goes on from 0.25 to 0.35 s, so 3.5 gives frame 3.
    looks.advance(0.1);
    EXPECT_EQ(looks.frame_of(1), 3) << "back at full opacity it plays on";
    // Half hidden by the smoke with its owner: faint, but still playing.
    live[0].seen = 0.5f;
    looks.advance(0.1);
    EXPECT_EQ(looks.frame_of(1), 0);
    ASSERT_TRUE(looks.update_drawing());
    EXPECT_FLOAT_EQ(pictures(looks)[0].modulate.a, 0.5f);
    // A shield the source no longer lists is forgotten at the next advance, and frame_of answers
    // -1 for an id it does not know.
    live.clear();
    looks.advance(0.1);
    EXPECT_EQ(looks.frame_of(1), -1);
}

}  // namespace
}  // namespace qel
