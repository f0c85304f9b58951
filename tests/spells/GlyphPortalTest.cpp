/*
 * Runs arcane glyphs, glyph rings and portals on the small arena, moving them on with
 * step_entities and reading the results from units, shots and the list of live entities. A ring
 * lays ordinary glyphs one step at a time, and a portal moves whatever stands in the box at either
 * end. Entities leave the list when they finish, so tests that outlive one hold an ObjectRef and
 * ask it, not the raw pointer. Glyphs and Portals are two names for one fixture, and the rune
 * pictures are shared by all glyphs or portals, so a test that sets them must clear them again.
 */
#include <cmath>
#include <set>

#include "UnitEffectsFixture.h"
#include "core/DetMath.h"
#include "platform/gfx/CanvasCommandList.h"
#include "platform/gfx/TextureRegistry.h"
#include "spells/arcane/ArcaneGlyph.h"
#include "spells/arcane/ArcanePortal.h"
#include "spells/arcane/GlyphRing.h"
#include "fields/FieldsFixture.h"

namespace qel::test {
namespace {

using Glyphs = UnitEffects;

TEST_F(Glyphs, AGlyphSettlesTwentyFiveStepsThenItsOwnCasterSetsItOffOnStep26) {
    Player& caster = arena.seat(200, 300);
    const int before = caster.hp;
    ArcaneGlyph* g = ArcaneGlyph::place(arena.combat(), UnitRef(&caster), Point2::of(caster.position));
    ASSERT_NE(g, nullptr);
    // Step 26 removes the glyph, so after it only this reference may be asked; reading g then
    // would touch a dead object.
    const ObjectRef<ArcaneGlyph> ref(g);
    step_entities(25);
    EXPECT_EQ(g->age, ArcaneGlyph::SETTLE);
    EXPECT_FALSE(g->field_gone());
    EXPECT_EQ(caster.hp, before);
    step_entities();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_LT(caster.hp, before);
    // The blast's shot never joined the live shots.
    EXPECT_TRUE(arena.combat().active_projectiles.empty());
}

TEST_F(Glyphs, AGlyphInLandGoesOutSilentlyOnceSettledAndOneInTheAirWaits) {
    Player& caster = arena.seat(600, 300);
    // The ground starts at row 300, so the first glyph lies 10 px inside the land, the second 10
    // px above it and the third 100 px above. The first two go out on step 26. The caster stands
    // 300 px or more away and must keep full health, which shows that going out does no harm.
    ArcaneGlyph* buried = ArcaneGlyph::place(arena.combat(), UnitRef(&caster), {100, 310});
    ArcaneGlyph* near_land = ArcaneGlyph::place(arena.combat(), UnitRef(&caster), {300, 290});
    ArcaneGlyph* air = ArcaneGlyph::place(arena.combat(), UnitRef(&caster), {300, 200});
    const ObjectRef<ArcaneGlyph> b(buried), n(near_land), a(air);
    step_entities(25);
    EXPECT_NE(b.get(), nullptr);
    step_entities();
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(n.get(), nullptr);
    ASSERT_NE(a.get(), nullptr);
    step_entities(200);
    EXPECT_NE(a.get(), nullptr);
    EXPECT_EQ(caster.hp, Player::DEFAULT_MAX_HP);
}

TEST_F(Glyphs, RuneIndexAndPulse) {
    struct Case {
        Point2 at;
        int rune;
    };
    // The rune is (floor x + 3 * floor y) & 7. For 5, 1 that is 5 + 3 = 8, which wraps to 0. The
    // negative cases pin the rounding down: -0.5 must floor to -1 and give 7, where cutting toward
    // zero would give 0.
    for (const Case& c : {Case{{0, 0}, 0}, Case{{1.9, 0}, 1}, Case{{0, 1}, 3}, Case{{5, 1}, 0}, Case{{-0.5, 0}, 7},
                          Case{{-1, -1}, 4}, Case{{1000.5, 333.2}, (1000 + 999) & 7}})
        EXPECT_EQ(ArcaneGlyph::rune_of(c.at), c.rune) << c.at.x << "," << c.at.y;
    Player& caster = arena.seat(600, 300);
    ArcaneGlyph* g = ArcaneGlyph::place(arena.combat(), UnitRef(&caster), {300, 100});
    std::set<int> seen;
    for (int i = 0; i < 64; ++i) {
        step_entities();
        EXPECT_GE(g->counter, -120);
        EXPECT_LE(g->counter, 128);
        // The pulse is 256 less the shown counter's distance from zero, so it peaks at 256 when
        // the counter passes 0 and bottoms out at 128 when the counter is at 128. Both ends must
        // turn up within the 64 steps.
        seen.insert(256 - std::abs(g->shown_counter()));
    }
    EXPECT_EQ(*seen.begin(), 128);
    EXPECT_EQ(*seen.rbegin(), 256);
}

TEST_F(Glyphs, ARingLaysTenGlyphs819Or820UnitsApartRoundWhereTheCasterStands) {
    for (bool form : {false, true}) {
        Player& caster = arena.seat(401, 300);
        // The caster is put at a fractional point, well above the land, so the exact comparison
        // with spot below also catches a centre that was rounded on the way.
        put(caster, {401.7 + (form ? 9.0 : 0.0), 150.2});
        caster.arcane_form = form;
        if (form) caster.CHARACTER_SIZE = Player::ARCANE_FORM_SIZE;
        const Point2 c = Point2::of(caster.position);
        // Both passes share one arena, and glyphs in the air wait for a unit. The first ring's
        // glyphs must therefore be ended, and a step run, or they would be counted with the second
        // ring.
        for (ArcaneGlyph* old : entities<ArcaneGlyph>()) old->end();
        step_entities();
        GlyphRing::cast(arena.combat(), UnitRef(&caster));
        // At one glyph a step, 25 steps are enough for all twenty of the larger ring, yet too few
        // for the first glyph laid to go off, as that takes a 26th step.
        step_entities(25);
        const std::vector<ArcaneGlyph*> laid = entities<ArcaneGlyph>();
        const size_t count = form ? 20 : 10;
        ASSERT_EQ(laid.size(), count);
        EXPECT_TRUE(entities<GlyphRing>().empty());
        const double radius = form ? 128.0 : 64.0;
        const int step = form ? GlyphRing::ARCANE_FORM_AGE_STEP : GlyphRing::AGE_STEP;
        for (size_t i = 0; i < count; ++i) {
            const Point2 want = GlyphRing::spot(c, static_cast<int>(i) * step, radius);
            EXPECT_EQ(laid[i]->centre, want) << i;
            EXPECT_NEAR(DetMath::dist(laid[i]->centre, c), radius, 1e-9);
            if (i > 0 && !form) {
                // Positions on the ring are whole units, so the spacing cannot be quite even and
                // neighbours differ by either 819 or 820.
                const int64_t gap = GlyphRing::units(c, static_cast<int>(i) * step) -
                                    GlyphRing::units(c, static_cast<int>(i - 1) * step);
                EXPECT_TRUE(gap == 819 || gap == 820) << gap;
            }
        }
    }
}

TEST_F(Glyphs, ARemovedCasterStopsItsRingAndTheLaidGlyphsStay) {
    arena.seat(100, 300);
    Creature* caster = minion(0, Vec2{400, 150}, 3);
    GlyphRing::cast(arena.combat(), UnitRef(caster));
    // Three steps lay three glyphs. After the removal the ring must end on its next step without
    // laying a fourth, while the glyphs keep a caster reference that is no longer alive.
    step_entities(3);
    ASSERT_EQ(entities<ArcaneGlyph>().size(), 3u);
    arena.m.remove_creature(*caster);
    step_entities();
    EXPECT_TRUE(entities<GlyphRing>().empty());
    ASSERT_EQ(entities<ArcaneGlyph>().size(), 3u);
    EXPECT_FALSE(entities<ArcaneGlyph>().front()->caster.alive());
}

using Portals = UnitEffects;

TEST_F(Portals, OneStepCarriesAShotAndAUnitAndRefusesUnitsOver32) {
    Player& caster = arena.seat(100, 300);
    Player& walker = arena.seat(600, 300);
    ArcanePortal* portal = ArcanePortal::cast(arena.combat(), UnitRef(&caster), {500, 200});
    ASSERT_NE(portal, nullptr);
    const Point2 a = portal->end_a, b = portal->end_b;
    // A shot in the far end's box, the walker's feet in the near end's box,
    // a big minion's feet in the far end's box.
    Projectile* p = still_shot(arena.combat(), {b.x + 31.0, b.y - 31.0});
    p->vel_x = 1.5;
    // A walker's feet are 16 px below its position, so this puts them at a.x - 20, a.y + 10,
    // inside the near box. The big minion's feet are 24 px below, which puts them exactly on the
    // far end; only its size keeps it out.
    put(walker, {a.x - 20.0, a.y - 16.0 + 10.0});
    Creature* big = minion(0, Vec2{500, 160}, 3, "", 60, 48);
    put(*big, {b.x, b.y - 24.0});
    step_entities();
    EXPECT_EQ(p->position, a);
    // Both stored simulation positions must move with the shot, or one would still hold the place
    // it left. The shot arrives exactly on the end point, its offset of 31 px dropped, and keeps
    // its speed.
    EXPECT_EQ(p->_curr_sim_pos, a);
    EXPECT_EQ(p->_prev_sim_pos, a);
    EXPECT_EQ(p->vel_x, 1.5);
    EXPECT_TRUE(p->has_tag("through_portal"));
    EXPECT_EQ(Point2::of(walker.position), (Point2{b.x, b.y - 16.0}));
    // The mover keeps a position of its own, and it has to agree with the walker's.
    EXPECT_EQ(walker.mover->pos_x, b.x);
    EXPECT_EQ(Point2::of(big->position), (Point2{b.x, b.y - 24.0}));
    EXPECT_TRUE(portal->spent());
    // Spent: the walker standing at the far end stays until a turn starts.
    step_entities(5);
    EXPECT_EQ(Point2::of(walker.position), (Point2{b.x, b.y - 16.0}));
    // A new turn sets the age back to 0 and opens the portal again. The walker's feet are still at
    // the far end, so the next step carries it back to the near one.
    turn_start(arena.combat(), 1);
    EXPECT_EQ(portal->age, 0);
    step_entities();
    EXPECT_EQ(Point2::of(walker.position), (Point2{a.x, a.y - 16.0}));
}

TEST_F(Portals, TheBoxIsStrictAndWaitingShotsDoNotPass) {
    EXPECT_TRUE(ArcanePortal::in_box({131.9, 100}, {100, 100}));
    // The box reaches less than 32 px each way: 31.9 is inside, and exactly 32 is outside on
    // either axis.
    EXPECT_FALSE(ArcanePortal::in_box({132, 100}, {100, 100}));
    EXPECT_FALSE(ArcanePortal::in_box({100, 68}, {100, 100}));
    Player& caster = arena.seat(100, 300);
    ArcanePortal* portal = ArcanePortal::cast(arena.combat(), UnitRef(&caster), {500, 200});
    std::vector<Projectile*> waiting;
    for (int k = 0; k < 4; ++k) {
        // Each shot sits right on the far end and differs only in its waiting state, so any one of
        // them passing would both move it and spend the portal.
        Projectile* p = still_shot(arena.combat(), portal->end_b);
        if (k == 0) p->is_stuck = true;
        if (k == 1) p->is_rolling = true;
        if (k == 2) p->static_frozen = true;
        if (k == 3) p->is_mine = true;
        waiting.push_back(p);
    }
    step_entities();
    for (Projectile* p : waiting) EXPECT_EQ(p->position, portal->end_b);
    EXPECT_FALSE(portal->spent());
}

TEST_F(Portals, ASecondPortalClosesTheFirstAndTheCastersDeathClosesIt) {
    Player& caster = arena.seat(100, 300);
    ArcanePortal* first = ArcanePortal::cast(arena.combat(), UnitRef(&caster), {500, 200});
    const ObjectRef<ArcanePortal> one(first);
    ArcanePortal* second = ArcanePortal::cast(arena.combat(), UnitRef(&caster), {600, 200});
    step_entities();
    EXPECT_EQ(one.get(), nullptr);
    ASSERT_EQ(entities<ArcanePortal>().size(), 1u);
    EXPECT_EQ(entities<ArcanePortal>().front(), second);
    // Setting hp to 0 closes nothing by itself; the portal notices on its own next step.
    caster.hp = 0;
    step_entities();
    EXPECT_TRUE(entities<ArcanePortal>().empty());
}

TEST_F(Portals, ThePortalSeamOpensOneThroughTheCombat) {
    Player& caster = arena.seat(100, 300);
    arena.combat()._open_arcane_portal(UnitRef(&caster), {500, 200});
    arena.combat()._place_glyph(UnitRef(&caster), {300, 100});
    arena.combat()._glyph_ring(UnitRef(&caster));
    EXPECT_EQ(entities<ArcanePortal>().size(), 1u);
    EXPECT_EQ(entities<ArcaneGlyph>().size(), 1u);
    EXPECT_EQ(entities<GlyphRing>().size(), 1u);
    // The fields' state goes into these entries, so one step of ageing has to change them.
    const std::vector<int64_t> h1 = arena.combat().field_hash_entries();
    step_entities();
    EXPECT_NE(arena.combat().field_hash_entries(), h1);
}

TEST_F(Glyphs, AGlyphAndAPortalDrawTheirRunePicturesOrTheStandIns) {
    Player& caster = arena.seat(600, 300);
    ArcaneGlyph* g = ArcaneGlyph::place(arena.combat(), UnitRef(&caster), {300, 100});
    ArcanePortal* portal = ArcanePortal::cast(arena.combat(), UnitRef(&caster), {500, 200});
    ASSERT_NE(g, nullptr);
    ASSERT_NE(portal, nullptr);
    auto pictures = [&](CanvasItem& item) {
        item.queue_redraw();
        item.update_drawing();
        return item.commands().of_kind<canvas::TextureRect>();
    };
    // Without rune art: the diamond and the square pips.
    EXPECT_TRUE(pictures(*g).empty());
    EXPECT_TRUE(pictures(*portal).empty());
    // Static, so that the lambdas below can return it without capturing anything.
    static TextureHandle rune;
    rune = TextureRegistry::shared().create(Image(16, 16, {200, 150, 255, 255}));
    ArcaneGlyph::set_rune_pictures([](int) { return rune; });
    ArcanePortal::set_rune_pictures([](int) { return rune; });
    const auto glyph_art = pictures(*g);
    ASSERT_EQ(glyph_art.size(), 1u);
    // The picture is not centred: 16 px from -12 reaches to 4 on both axes.
    EXPECT_EQ(glyph_art[0]->rect, (Rect2{-12, -12, 16, 16})) << "its top-left corner 12 px up and left";
    EXPECT_EQ(pictures(*portal).size(), 16u) << "eight pips at each end";
    // The pictures are cleared before the texture is released, or a later draw would use a dead
    // handle.
    ArcaneGlyph::set_rune_pictures(nullptr);
    ArcanePortal::set_rune_pictures(nullptr);
    TextureRegistry::shared().release(rune);
}

}  // namespace
}  // namespace qel::test
