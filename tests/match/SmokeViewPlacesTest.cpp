// The smoke view over the match's own lasting pieces: clouds and night reach
// the visibility rules, a cloud thins for a viewer who sees a unit inside,
// the night lights the viewing side, a portal end hides in smoke, and what
// follows its owner (shots, fields) fades with it.

#include <gtest/gtest.h>

#include "SmokeViewMatch.h"
#include "combat/Projectile.h"
#include "core/DetMath.h"
#include "rules/StandardRules.h"
#include "fields/NightfallField.h"
#include "fields/SmokeCloud.h"
#include "fields/StaticField.h"
#include "spells/arcane/ArcanePortal.h"
#include "units/Player.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/AuraLooks.h"
#include "presentation/MatchLooks.h"
#include "presentation/WendrelLook.h"
#include "world/SmokeRules.h"

namespace qel {
namespace {

using test::ViewMatch;

Point2 at_unit(ViewMatch& m, int seat) { return Point2::of(m.g().player(seat)->position); }

TEST(SmokeViewPlaces, TheMatchsCloudsAndNightHideUnitsFromTheViewingSide) {
    // `set` changes a match that has already started; `mine` and `theirs` are the opacities then
    // expected for seat 0, the viewing side, and for seat 1.
    struct Case {
        const char* name;
        std::function<void(ViewMatch&)> set;
        double mine, theirs;
    };
    const Case cases[] = {
        {"no cloud, no night", [](ViewMatch&) {}, 1.0, 1.0},
        {"a cloud on the foe", [](ViewMatch& m) { fields::SmokeCloud::make(m.combat(), at_unit(m, 1), 1, 96.0, 2); },
         1.0, 0.0},
        {"a cloud on the own wendrel shows it faint",
         [](ViewMatch& m) { fields::SmokeCloud::make(m.combat(), at_unit(m, 0), 1, 96.0, 2); }, SmokeRules::SEEN_HIDDEN,
         1.0},
        {"night with the foe far off", [](ViewMatch& m) { NightfallField::make(m.combat(), 1); }, 1.0, 0.0},
        {"a marked foe in a cloud",
         [](ViewMatch& m) {
             // The same cloud hides the foe completely two cases up, so the full 1.0 expected here
             // comes from the mark alone, which outranks the smoke.
             fields::SmokeCloud::make(m.combat(), at_unit(m, 1), 1, 96.0, 2);
             m.combat().smoke.mark(m.unit(1), 0, 2);
         },
         1.0, 1.0},
    };
    for (const Case& k : cases) {
        // Each case gets its own match, so no cloud, night or mark is left over from the case
        // before.
        ViewMatch m;
        ASSERT_TRUE(m.start()) << k.name;
        // The expected pairs need this distance: a cloud on one seat must not cover the other, and
        // the night case needs the foe far off. Both sides of the comparison are squared, so 240 *
        // 240 = 57600 stands for a distance of 240.
        ASSERT_GT(DetMath::dist2(at_unit(m, 0), at_unit(m, 1)), 240.0 * 240.0) << "the seats stand apart";
        k.set(m);
        m.rig.tick();
        SmokeView* v = m.view();
        ASSERT_NE(v, nullptr);
        EXPECT_DOUBLE_EQ(v->opacity_of(m.g().player(0)), k.mine) << k.name;
        EXPECT_DOUBLE_EQ(v->opacity_of(m.g().player(1)), k.theirs) << k.name;
        // The damage rules ask the same scene: hidden by smoke means hidden to them.
        EXPECT_EQ(SmokeView::unseen_in(m.g(), *m.g().player(1)), k.theirs == 0.0) << k.name;
    }
}

TEST(SmokeViewPlaces, ACloudThinsOnlyWhereTheViewerSeesAUnitInside) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    // Two like clouds, one on each seat and owned by it, so that the only difference is whether
    // seat 0 can see the unit inside.
    fields::SmokeCloud* own = fields::SmokeCloud::make(m.combat(), at_unit(m, 0), 0, 96.0, 2);
    fields::SmokeCloud* foes = fields::SmokeCloud::make(m.combat(), at_unit(m, 1), 1, 96.0, 2);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(foes, nullptr);
    EXPECT_TRUE(own->is_in_group(SmokeView::PLACES_GROUP));
    m.rig.tick();
    // The tick decides whether a cloud is seen into; the thinning itself is eased by
    // advance_picture(). 30 steps of 1/60 s make the half second in which `_see` has to go from
    // 1.0 to THIN.
    for (int i = 0; i < 30; ++i) {
        own->advance_picture(1.0 / 60.0);
        foes->advance_picture(1.0 / 60.0);
    }
    EXPECT_TRUE(own->_seen_by_viewer);
    EXPECT_FALSE(foes->_seen_by_viewer) << "the foe inside is hidden from this side";
    EXPECT_NEAR(own->_see, fields::SmokeCloud::THIN, 1e-9) << "thinned within half a second";
    EXPECT_DOUBLE_EQ(foes->_see, 1.0);
}

TEST(SmokeViewPlaces, TheNightIsToldTheViewingSideAndLightsItsUnits) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    NightfallField* n = NightfallField::make(m.combat(), 1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->_view_side, SmokeRules::SEEN_ALL) << "everything is seen until the view tells it";
    m.rig.tick(2);
    // The side arrives with the ticks and the lights are read after a frame, so the order is tick,
    // frame, read, here and again after the switch to spectating.
    n->frame(1.0 / 60.0);
    EXPECT_EQ(n->_view_side, 0);
    EXPECT_EQ(n->light_count(), 1);
    // The lights come as plain floats, the first being the x of the first light. That light is on
    // seat 0's own wendrel; the foe gets none, as the count of 1 shows.
    EXPECT_FLOAT_EQ(n->lights()[0], static_cast<float>(m.g().player(0)->position.x));
    m.g().spectating().set_watching(true);
    m.rig.tick(2);
    n->frame(1.0 / 60.0);
    EXPECT_EQ(n->_view_side, SmokeRules::SEEN_ALL);
    // A spectator sees everything, so there is no side whose units would need lighting.
    EXPECT_EQ(n->light_count(), 0);
}

TEST(SmokeViewPlaces, APortalEndInTheFoesSmokeHidesFromOtherSides) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    // The far end lies 300 and 120 off the caster, about 323 in a straight line, so smoke there
    // covers end b and leaves end a, at the caster, in the open.
    const Point2 far{at_unit(m, 1).x - 300.0, at_unit(m, 1).y - 120.0};
    ArcanePortal* p = ArcanePortal::cast(m.combat(), m.unit(1), far);
    ASSERT_NE(p, nullptr);
    // The centre is shifted by RING_LIFT in y from the point given to cast(), so a change to that
    // lift moves the cloud along with it.
    fields::SmokeCloud::make(m.combat(), Point2{far.x, far.y - ArcanePortal::RING_LIFT}, 1, 72.0, 2);
    m.rig.tick();
    EXPECT_FALSE(p->hidden_a);
    EXPECT_TRUE(p->hidden_b);
    // A spectator sees both ends.
    m.g().spectating().set_watching(true);
    // The flags are renewed while the match ticks, so switching to spectating shows only after
    // another tick.
    m.rig.tick();
    EXPECT_FALSE(p->hidden_b);
}

TEST(SmokeViewPlaces, ShotsAndFieldsThatFollowTheirOwnerFadeWithIt) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    SmokeView* v = m.view();
    ASSERT_NE(v, nullptr);
    // Two shots from the same place with the same owner, differing only in follow_owner, so that
    // flag alone explains the different factors below.
    Projectile* following = m.combat()._make_projectile(at_unit(m, 1));
    Projectile* loose = m.combat()._make_projectile(at_unit(m, 1));
    ASSERT_NE(following, nullptr);
    ASSERT_NE(loose, nullptr);
    following->owner_player = m.unit(1);
    following->follow_owner = true;
    loose->owner_player = m.unit(1);
    auto shield = std::make_unique<StaticField>();
    shield->owner_player = m.unit(1);
    shield->follow_owner = true;
    shield->place(at_unit(m, 1));
    // add_to() takes over the unique_ptr, so from here on the field is used through the returned
    // pointer. The cast down is valid because the object was made as a StaticField above.
    auto* field = static_cast<StaticField*>(LastingField::add_to(m.combat(), std::move(shield)));
    ASSERT_NE(field, nullptr);
    // An opacity other than 1.0 shows that the view multiplies and restores: 0.8 * 0 = 0 while the
    // owner is hidden, then 0.8 again, not 1.0.
    field->set_modulate(Color(1, 1, 1, 0.8f));

    // Calling step() directly runs the view's own pass without ticking the rest of the match.
    v->step();
    EXPECT_DOUBLE_EQ(v->shot_factor(following), 1.0);
    EXPECT_FLOAT_EQ(field->modulate().a, 0.8f);
    m.combat().smoke.set_vanish(m.unit(1), 2);
    v->step();
    EXPECT_DOUBLE_EQ(v->shot_factor(following), 0.0);
    EXPECT_DOUBLE_EQ(v->shot_factor(loose), 1.0) << "a shot that does not follow is left alone";
    EXPECT_FLOAT_EQ(field->modulate().a, 0.0f);
    m.combat().smoke.end_vanish(m.unit(1));
    v->step();
    EXPECT_FLOAT_EQ(field->modulate().a, 0.8f) << "its own opacity comes back";
    // The flag is cleared while the field is at full strength, then the owner vanishes again: the
    // view has to read follow_owner on each pass, not just when it first meets the field.
    field->follow_owner = false;
    m.combat().smoke.set_vanish(m.unit(1), 2);
    v->step();
    EXPECT_FLOAT_EQ(field->modulate().a, 0.8f) << "a field left standing is not faded";
    following->remove_silently();
    loose->remove_silently();
}

TEST(SmokeViewPlaces, TheLooksOfAHiddenWendrelAndItsAuraAreFaded) {
    TextureRegistry textures;  // outlives the looks
    ViewMatch m;
    ASSERT_TRUE(m.start());
    // Both are added to the rig's tree, so they run with its ticks, and the tree owns them; the
    // pointers kept here are only for looking.
    auto* looks = m.rig.tree.root()->add(std::make_unique<MatchLooks>(m.g(), textures));
    auto* auras = m.rig.tree.root()->add(std::make_unique<AuraLooks>(m.combat()));
    DamageAuras::Aura worn;  // around its owner's wendrel
    worn.owner_index = 1;
    worn.serial = 7001;
    auto spell = std::make_shared<Spell>();
    spell->aura_radius = 40;
    spell->aura_sprite_sheet.path = "Spells/Book of Undardark/Pictures/decay_aura.png";
    worn.spell = spell;
    // Put straight into the active list, without a cast. The list holds a copy, so later changes
    // to `worn` would not reach it.
    m.combat().damage_auras.active_damage_auras.push_back(worn);
    // Asks for a fresh drawing before counting; without that the count could still be the one from
    // before the unit vanished.
    auto drawn = [&] {
        auras->queue_redraw();
        auras->update_drawing();
        return auras->drawn();
    };
    m.rig.tick();
    ASSERT_NE(looks->wendrel(1), nullptr);
    EXPECT_FLOAT_EQ(looks->wendrel(1)->modulate().a, 1.0f);
    EXPECT_EQ(drawn(), 1);
    m.combat().smoke.set_vanish(m.unit(1), 2);
    // Two ticks, so that the looks pick up the new factor even if they ran ahead of the view in
    // the first.
    m.rig.tick(2);
    EXPECT_FLOAT_EQ(looks->wendrel(1)->modulate().a, 0.0f);
    EXPECT_FLOAT_EQ(looks->wendrel(0)->modulate().a, 1.0f);
    EXPECT_EQ(drawn(), 0) << "the aura follows its hidden wendrel";
    m.combat().smoke.set_vanish(m.unit(0), 2);
    m.rig.tick(2);
    // The viewer's own hidden wendrel stays faintly visible, where the foe's went to 0.
    EXPECT_FLOAT_EQ(looks->wendrel(0)->modulate().a, static_cast<float>(SmokeRules::SEEN_HIDDEN));
    // Takes out the aura added by hand, which must still be the last in the list.
    m.combat().damage_auras.active_damage_auras.pop_back();
}

}  // namespace
}  // namespace qel
