// Drawing never reaches a rule: a flame-form match, and a match of unit
// effects with the fields' short-lived pieces, each hash the same tick by
// tick and trace the same lines with everything drawn every frame and with
// nothing drawn; the drawn runs show what they must.

#include <gtest/gtest.h>

#include <memory>

#include "DrawnMatchRun.h"
#include "HudTestFolder.h"
#include "combat/MapEventShots.h"
#include "combat/Projectile.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "fields/MarkBehavior.h"
#include "fields/NaturesWrathBehavior.h"
#include "fields/TetherBehavior.h"
#include "forms/FlameAura.h"
#include "forms/FormsInstall.h"
#include "presentation/DecoyLook.h"
#include "presentation/FleetingPiecesView.h"
#include "presentation/FlameLooks.h"
#include "presentation/GiantClouds.h"
#include "presentation/MinionLook.h"
#include "presentation/ShotPiecesView.h"
#include "presentation/WendrelLook.h"
#include "spells/SpellBehaviours.h"
#include "spells/arcane/ArcanePortal.h"
#include "spells/arcane/GlyphRing.h"
#include "units/Creature.h"
#include "units/MinionMaker.h"
#include "units/Player.h"

namespace qel {
namespace {

// Plays each planned match twice through run_match, first undrawn and then drawn, and compares
// state hashes and trace lines. What a plan places before a tick happens at the same ticks in both
// runs, while its frame hook is called in the drawn run alone and records what was seen. Those
// records matter: equal hashes would prove little if the pieces in question had never been drawn.
// SetUp puts the content in place before it resets the catalogue, since the tests look spells up
// by id and by path.
class DrawnMatchesTest : public test::HudFolder {
protected:
    void SetUp() override {
        test::HudFolder::SetUp();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
        Loadout::reset_catalog();
        SpellBehaviours::register_all();
    }
};

// Takes ids 12 to 23, twelve spells at most. A missing id is left out instead of added as null, so
// the caller can tell an incomplete catalogue by a size below 12.
SpellList flame_book() {
    SpellList book;
    for (int id = 12; id <= 23; ++id)
        if (SpellPtr s = Loadout::by_id(id)) book.push_back(s);
    return book;
}

// Makes a shot that starts at rest where it is put: the velocity is zeroed after setup, which is
// given a direction. Each call has a Spell of its own, so setting the movement flag cannot touch a
// catalogue spell or another shot.
Projectile* still_shot(Combat& c, Point2 at, const UnitRef& owner, bool moved_by_behaviour = false) {
    auto spell = std::make_shared<Spell>();
    spell->behavior_owns_movement = moved_by_behaviour;
    Projectile* p = c._make_projectile(at);
    p->setup_with_spell(spell, Point2{1, 0}, 0, nullptr, owner);
    p->vel_x = 0.0;
    p->vel_y = 0.0;
    return p;
}

TEST_F(DrawnMatchesTest, AFlameFormMatchHashesTheSameDrawnAndNot) {
    FormsInstall::install();
    if (flame_book().size() != 12) GTEST_SKIP() << "no spell catalogue in this run";
    bool lord_dressed = false;
    test::DrawnMatch plan;
    plan.settings = nlohmann::json{{"players", 2}, {"sim_seed", 31}, {"turn_time", 2.0}};
    plan.prepare = [](Game& g) {
        // Seat 1 gets both the staff flag and the flame book, seat 0 neither; the frame hook below
        // looks at seat 1 for that reason.
        g.state().staff_flags = {false, true};
        g.state().player_loadouts = {SpellList{}, flame_book()};
    };
    plan.drawn_frame = [&](const LastingPiecesView&, const MatchLooks& looks, int) {
        const WendrelLook* lord = looks.wendrel(1);
        if (lord && lord->find_child(FlameAura::NAME)) lord_dressed = true;
    };
    // The aura's shader: any handle will do where nothing is put on a screen.
    plan.flame_aura_shader = [] { return ShaderHandle{7}; };
    const test::DrawnRun plain = test::run_match(plan, false);
    const test::DrawnRun shown = test::run_match(plan, true);
    // Two empty runs would also compare equal, so the length is checked first; 1500 is the plan's
    // default tick count.
    ASSERT_EQ(plain.hashes.size(), 1500u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(plain.trace, shown.trace);
    EXPECT_TRUE(lord_dressed) << "the lord's figure wore its fire";
}

TEST_F(DrawnMatchesTest, AMatchOfUnitEffectsHashesTheSameDrawnAndNot) {
    const SpellPtr decoy = SpellLoader::fetch("Spells/Book of Smoke/Spells/decoy");
    const SpellPtr giant = SpellLoader::fetch("Spells/Book of Frost/Spells/summon_frost_giant");
    ASSERT_TRUE(decoy && giant);
    struct Seen {
        bool decoy_copied = false, giant_cloud = false, ring = false, tether = false, leaves = false;
    } seen;
    // Both runs write this at their own tick 60, the drawn one replacing the undrawn one's decoy,
    // and the frame hook tests get() before it looks for a figure.
    ObjectRef<Creature> the_decoy;
    test::DrawnMatch plan;
    plan.settings = nlohmann::json{{"players", 2}, {"sim_seed", 77}, {"turn_time", 2.0}};
    plan.before_tick = [&](Game& g, Combat& combat, int tick) {
        Player& first = *g.player(0);
        Player& second = *g.player(1);
        const Point2 home = Point2::of(first.position);
        // The positions are taken from where the wendrels stand at this tick, so they agree
        // between the two runs only while drawing leaves the match alone.
        if (tick == 60) {
            the_decoy = MinionMaker::summon(g, g, decoy, 0, Vec2{first.position.x + 60, first.position.y - 30});
            EXPECT_NE(the_decoy.get(), nullptr);
            EXPECT_NE(MinionMaker::summon(g, g, giant, 1, Vec2{second.position.x - 80, second.position.y - 60}),
                      nullptr);
            GlyphRing::cast(combat, UnitRef(&second));
            ArcanePortal::cast(combat, UnitRef(&second), Point2{second.position.x - 200.0, 100.0});
        }
        if (tick == 70) {
            // A mark over the second wendrel, a tether between the two and a
            // column of leaves, each as its behaviour makes it.
            Projectile* mark = still_shot(combat, Point2::of(second.position), UnitRef(&first));
            mark->aim_target_pos = Point2::of(second.position);
            MarkBehavior().tick(*mark, 1.0 / 50.0);
            Projectile* tie = still_shot(combat, Point2::of(second.position), UnitRef(&first));
            TetherBehavior().on_explode(*tie, Point2::of(second.position), 30.0);
            tie->remove_silently();
            Projectile* column = still_shot(combat, Point2{home.x + 150.0, home.y - 100.0}, UnitRef(&first), true);
            // Unlike the two temporaries above, this behaviour has to outlive the hook, so the
            // shot owns it; it is installed first and then set up through that pointer.
            column->behavior_node = std::make_unique<NaturesWrathBehavior>();
            column->behavior_node->setup(*column);
        }
    };
    plan.drawn_frame = [&](const LastingPiecesView& view, const MatchLooks& looks, int) {
        // All of this must hold in one frame: the decoy still exists, it has a look with the copy
        // attached, at least one piece is copied and the look's own figure is hidden.
        if (const Creature* d = the_decoy.get())
            if (const MinionLook* look = looks.minion_look(d))
                if (const auto* copy = dynamic_cast<const DecoyLook*>(look->find_child(DecoyLook::NAME)))
                    seen.decoy_copied |= copy->copied_pieces() > 0 && look->own_look_hidden;
        seen.giant_cloud |= !view.giant_clouds().clouds().empty();
        for (const Node* n : view.fleeting().drawn()) {
            seen.ring |= n->name() == "MarkRing";
            seen.tether |= n->name() == "TetherLine";
            seen.leaves |= n->name() == "LeafField" && view.fleeting().leaves_of(*n) > 0;
        }
    };
    const test::DrawnRun plain = test::run_match(plan, false);
    const test::DrawnRun shown = test::run_match(plan, true);
    ASSERT_EQ(plain.hashes.size(), 1500u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(plain.trace, shown.trace);
    EXPECT_TRUE(seen.decoy_copied) << "the decoy wore its seat's figure";
    EXPECT_TRUE(seen.giant_cloud) << "a cloud bank over the frost giant";
    EXPECT_TRUE(seen.ring) << "the mark's ring";
    EXPECT_TRUE(seen.tether) << "the tether's line";
    EXPECT_TRUE(seen.leaves) << "the column's leaves";
}

TEST_F(DrawnMatchesTest, AMatchOfShotPiecesHashesTheSameDrawnAndNot) {
    // Spells whose shots carry drawn children or leave drawing-only pieces
    // loose in the container: clouds and rain, spray, sparks and a beam, a
    // hook's chain, the cuckoo's bird, a stick of dynamite, waves.
    const char* records[] = {"Book of Storm/Spells/storm",    "Book of Seas/Spells/monsoon",
                             "Book of Seas/Spells/maelstrom", "Book of Overlight/Spells/sky_ray",
                             "Book of Void/Spells/void_hook", "Book of Cogs/Spells/cuckoo_clock",
                             "Book of Stone/Spells/kablam",   "Book of Seas/Spells/oceans_fury"};
    std::vector<SpellPtr> spells;
    for (const char* r : records) {
        const std::string path = std::string("Spells/") + r;
        if (SpellLoader::exists(path)) spells.push_back(SpellLoader::fetch(path));
    }
    // Up to two of the eight records may be absent; with fewer than six the test is skipped, not
    // failed.
    if (spells.size() < 6) GTEST_SKIP() << "no spell catalogue in this run";
    size_t most_mirrored = 0;
    bool a_loose_piece = false;
    test::DrawnMatch plan;
    plan.settings = nlohmann::json{{"players", 2}, {"sim_seed", 41}, {"turn_time", 2.0}};
    plan.before_tick = [&](Game& g, Combat& combat, int tick) {
        if (tick != 60 && tick != 400) return;
        Player& first = *g.player(0);
        for (size_t i = 0; i < spells.size(); ++i) {
            // Shots start 40 units apart and 120 above the first wendrel: with all eight, from 120
            // to its left to 160 to its right. The index counts the spells found, so an absent
            // record moves the later ones left.
            const Point2 at{first.position.x - 120.0 + 40.0 * static_cast<double>(i), first.position.y - 120.0};
            MapEventShots::projectile(combat, spells[i], UnitRef(&first), 0, at, Point2{0.3, -1.0}, 300.0);
        }
    };
    plan.drawn_frame = [&](const LastingPiecesView& view, const MatchLooks&, int) {
        // Keeps the largest number seen in a single frame, not a sum over frames.
        most_mirrored = std::max(most_mirrored, view.shot_pieces().mirrored().size());
        // A loose piece hangs directly under the container, so the parent's name tells it from a
        // child carried by a shot.
        for (const CanvasItem* item : view.shot_pieces().mirrored())
            a_loose_piece |=
                item->parent() && ShotPiecesView::is_loose_piece(*item) && item->parent()->name() == "Projectiles";
    };
    const test::DrawnRun plain = test::run_match(plan, false);
    const test::DrawnRun shown = test::run_match(plan, true);
    ASSERT_EQ(plain.hashes.size(), 1500u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(plain.trace, shown.trace);
    EXPECT_GE(most_mirrored, 4u) << "the shots' children and loose pieces were drawn";
    EXPECT_TRUE(a_loose_piece) << "a piece lying loose in the container was drawn";
}

}  // namespace
}  // namespace qel
