// The smoke view of a match: the factor each unit is drawn with on this
// machine's side, the effects and auras that fade with the unit they follow,
// the base opacity kept while dimmed, the places told the side, and the view
// going on while the match is held.

#include <gtest/gtest.h>

#include <filesystem>

#include "MatchRig.h"
#include "SmokeViewMatch.h"
#include "combat/UnitRef.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/SmokeView.h"
#include "platform/gfx/Node2D.h"
#include "units/Player.h"
#include "world/SmokeRules.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::ViewMatch;

TEST(SmokeView, FadesEachUnitByWhatTheViewingSideMaySee) {
    struct Case {
        const char* name;
        std::function<void(ViewMatch&)> set;
        // The side the view should report: the seat number in a plain match, another number in
        // team play, SEEN_ALL for a spectator.
        int side;
        double mine, theirs;
    };
    const Case cases[] = {
        {"nobody hidden", [](ViewMatch&) {}, 0, 1.0, 1.0},
        {"a foe vanished", [](ViewMatch& m) { m.combat().smoke.set_vanish(m.unit(1), 2); }, 0, 1.0, 0.0},
        {"the own wendrel vanished shows faint", [](ViewMatch& m) { m.combat().smoke.set_vanish(m.unit(0), 2); }, 0,
         SmokeRules::SEEN_HIDDEN, 1.0},
        {"a marked foe is seen however hidden",
         [](ViewMatch& m) {
             // Vanished and marked at once: the mark wins, so the foe is drawn at the full 1.0 and
             // not at 0.
             m.combat().smoke.set_vanish(m.unit(1), 2);
             m.combat().smoke.mark(m.unit(1), 0, 2);
         },
         0, 1.0, 1.0},
        {"a teammate's hidden unit shows faint",
         [](ViewMatch& m) {
             // Team mode and the team list are both set, putting the two seats on team 3. The
             // viewing side is then 103 and no longer 0, and unit 1 counts as a friend: hidden, it
             // is drawn faint instead of not at all.
             m.g().state().team_mode = true;
             m.g().state().player_teams = {3, 3};
             m.combat().smoke.set_vanish(m.unit(1), 2);
         },
         103, 1.0, SmokeRules::SEEN_HIDDEN},
        {"a spectator sees everything, the hidden faint",
         [](ViewMatch& m) {
             // Watching gives no full view of what is hidden: a vanished unit gets SEEN_HIDDEN,
             // neither 0 nor 1.0.
             m.g().spectating().set_watching(true);
             m.combat().smoke.set_vanish(m.unit(1), 2);
         },
         SmokeRules::SEEN_ALL, 1.0, SmokeRules::SEEN_HIDDEN},
    };
    for (const Case& k : cases) {
        ViewMatch m;
        ASSERT_TRUE(m.start()) << k.name;
        SmokeView* v = m.view();
        ASSERT_NE(v, nullptr);
        k.set(m);
        // The view works out side and factors during the tick, so it has to come after `set` and
        // before the checks.
        m.rig.tick();
        EXPECT_EQ(v->side(), k.side) << k.name;
        EXPECT_DOUBLE_EQ(v->opacity_of(m.g().player(0)), k.mine) << k.name;
        EXPECT_DOUBLE_EQ(v->opacity_of(m.g().player(1)), k.theirs) << k.name;
        // The client's discs take the same alpha.
        const Color c = v->unit_color(m.g().player(1), Color(1, 0, 0, 0.5f));
        // The factor multiplies the alpha passed in: 0.5 stays 0.5 for a seen unit and becomes 0
        // for a vanished foe.
        EXPECT_FLOAT_EQ(c.a, static_cast<float>(0.5 * k.theirs)) << k.name;
        // Only what the view dims is listed.
        const bool any = k.mine < 1.0 || k.theirs < 1.0;
        EXPECT_EQ(v->faded().empty(), !any) << k.name;
    }
}

TEST(SmokeView, ABoundEffectFadesWithItsUnitAndKeepsItsBase) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    SmokeView* v = m.view();
    ASSERT_NE(v, nullptr);
    auto* glow = m.g().add(std::make_unique<Node2D>("Glow"));
    glow->set_modulate(Color(1, 1, 1, 0.5f));
    // Binding ties the node to units without making it their child; the view finds it through the
    // group checked next.
    SmokeView::bind(*glow, {m.unit(1)});
    EXPECT_TRUE(glow->is_in_group(SmokeView::BOUND_GROUP));
    m.rig.tick();
    EXPECT_FLOAT_EQ(glow->modulate().a, 0.5f) << "left alone while its unit is seen";
    m.combat().smoke.set_vanish(m.unit(1), 2);
    m.rig.tick();
    // 0.5 * 0 = 0. The base cannot be worked back from that, so the view has to remember it apart
    // from the node's own opacity.
    EXPECT_FLOAT_EQ(glow->modulate().a, 0.0f);
    m.combat().smoke.end_vanish(m.unit(1));
    m.rig.tick();
    EXPECT_FLOAT_EQ(glow->modulate().a, 0.5f) << "the base comes back";
    // Something else sets the opacity while it is dimmed: that is the new base.
    m.combat().smoke.set_vanish(m.unit(1), 2);
    m.rig.tick();
    glow->set_modulate(Color(1, 1, 1, 0.3f));
    m.rig.tick();
    // The new 0.3 is not shown yet, since its unit is still hidden: the view dims it again on the
    // next tick and brings it out once the vanish ends.
    EXPECT_FLOAT_EQ(glow->modulate().a, 0.0f);
    m.combat().smoke.end_vanish(m.unit(1));
    m.rig.tick();
    EXPECT_FLOAT_EQ(glow->modulate().a, 0.3f);
    // Bound to a unit that has gone: nothing holds it down.
    SmokeView::bind(*glow, {UnitRef()});
    m.rig.tick();
    EXPECT_FLOAT_EQ(glow->modulate().a, 0.3f);
}

TEST(SmokeView, ACarriedAuraFollowsItsCarrierAPlantedOneNobody) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    SmokeView* v = m.view();
    ASSERT_NE(v, nullptr);
    auto& auras = m.combat().damage_auras.active_damage_auras;
    DamageAuras::Aura carried;
    carried.carried = true;
    carried.carrier = m.unit(1);
    // Factors are looked up by serial, so the three auras need different ones.
    carried.serial = 9001;
    DamageAuras::Aura worn;  // no centre, no carrier: around its owner's wendrel
    worn.owner_index = 1;
    worn.serial = 9002;
    // A copy of the worn aura with the same owner: only the planted flag differs, and it alone
    // keeps the factor at 1.0 while the owner is hidden.
    DamageAuras::Aura planted = worn;
    planted.planted = true;
    planted.serial = 9003;
    auras.push_back(carried);
    auras.push_back(worn);
    auras.push_back(planted);
    m.combat().smoke.set_vanish(m.unit(1), 2);
    v->step();
    EXPECT_DOUBLE_EQ(v->aura_factor(9001), 0.0);
    EXPECT_DOUBLE_EQ(v->aura_factor(9002), 0.0);
    EXPECT_DOUBLE_EQ(v->aura_factor(9003), 1.0);
    // Drops the three auras added by hand, which relies on their still being the last three in the
    // list.
    auras.resize(auras.size() - 3);
}

// A stand-alone place that records what the view tells it. Joining the group is what gets it
// called, and implementing SmokePlace is what lets the view pass it the side.
class Portal : public Node, public SmokePlace {
public:
    Portal() : Node("Portal") { add_to_group(SmokeView::PLACES_GROUP); }
    void smoke_view(Game&, int side) override {
        ++calls;
        last_side = side;
    }
    int calls = 0;
    // Starts at a side that no check expects, so a place that was not called cannot pass for one
    // told side 0.
    int last_side = -99;
};

TEST(SmokeView, PlacesAreToldTheSideAndTheViewRunsWhileHeld) {
    ViewMatch m;
    ASSERT_TRUE(m.start());
    SmokeView* v = m.view();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->is_in_group("hold_keeps_running"));
    auto* portal = m.g().add(std::make_unique<Portal>());
    m.rig.tick();
    // How often a place is called in one tick is left open; only the side it was told last has to
    // be right.
    EXPECT_GE(portal->calls, 1);
    EXPECT_EQ(portal->last_side, 0);
    m.g().hold().set_menu_paused(true);
    m.rig.tick();
    // The unit vanishes after the hold has begun, so a 0.0 below can only come from a view that
    // kept stepping during it.
    m.combat().smoke.set_vanish(m.unit(1), 2);
    m.rig.tick(2);
    EXPECT_DOUBLE_EQ(v->opacity_of(m.g().player(1)), 0.0) << "faded during the hold";
    m.g().hold().set_menu_paused(false);
}

TEST(SmokeView, AHeadlessHostHasNone) {
    ViewMatch m(json::object(), true);
    // Starts the rig directly, since the check needs no seat at its first move.
    ASSERT_TRUE(m.rig.start());
    EXPECT_EQ(m.view(), nullptr);
}

}  // namespace
}  // namespace qel
