// The short-lived pictures a cast leaves among the shots (the collapse ring,
// the mark's ring, the tether's line, a column's leaves) are drawn for their
// lifetime by the view's own ages, while the pieces, their container and
// the rules stay exactly as the headless match keeps them.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fields/CollapseRing.h"
#include "fields/FieldsFixture.h"
#include "fields/LeafField.h"
#include "fields/MarkBehavior.h"
#include "fields/MarkRing.h"
#include "fields/NaturesWrathBehavior.h"
#include "fields/TetherBehavior.h"
#include "fields/TetherLine.h"
#include "fields/VoidBombCollapse.h"
#include "spells/frost/FrostGiantBehavior.h"
#include "presentation/CloudBank.h"
#include "presentation/FleetingPiecesView.h"
#include "presentation/GiantClouds.h"
#include "presentation/LastingPiecesView.h"

namespace qel::test {
namespace {

// Finds the piece of type T that a behaviour put in the combat's container, or null when there is
// none. With several of the type the last one wins, so the tests keep to one per arena. The
// pointer is borrowed: the piece may be freed while a test still holds it.
template <class T>
T* only_child(Combat& c) {
    T* found = nullptr;
    const Node& container = c.container_node();
    for (size_t i = 0; i < container.child_count(); ++i)
        if (auto* t = dynamic_cast<T*>(container.child(i))) found = t;
    return found;
}

// Matches by address alone, so the piece itself is not read.
bool drawn(const LastingPiecesView& view, const Node* piece) {
    for (const Node* n : view.fleeting().drawn())
        if (n == piece) return true;
    return false;
}

// Runs `seconds` of display time in frames of 1/60 s, each built.
void play(LastingPiecesView& view, double seconds) {
    // The 1e-9 slack absorbs rounding in the summed t, which could otherwise add a frame: 0.1 s
    // has to give six frames and 1/60 s exactly one.
    for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) {
        view.animate(1.0 / 60.0, false);
        view.sync();
    }
}

// Every picture the view shows has drawing commands.
size_t pictures_with_commands(LastingPiecesView& view) {
    size_t n = 0;
    for (const auto& child : view.fleeting().children())
        if (auto* item = dynamic_cast<CanvasItem*>(child.get()); item && item->is_visible()) {
            // The commands are read only after this call, so that they show the picture's present
            // state.
            item->update_drawing();
            n += item->commands().empty() ? 0 : 1;
        }
    return n;
}

// Both rings go through one timeline: half the life, the other half plus 0.05 s (three frames),
// then one more second. The ring stays in the container throughout, so the view has to remember by
// itself that the ring is spent.
TEST(FleetingPieces, RingsAreDrawnForTheirLifetimeAndTheContainerKeepsThem) {
    struct Case {
        const char* name;
        double life;
    };
    // The collapse ring's life is counted in steps, 50 to the second, so it is divided into
    // seconds; the mark ring's life is used as it stands.
    for (const Case& k : {Case{"mark ring", MarkRing::LIFE}, Case{"collapse ring", CollapseRing::LIFE_STEPS / 50.0}}) {
        Arena a;
        Player& w = a.seat(400, 300);
        LastingPiecesView view(a.combat());
        Node* ring = nullptr;
        if (std::string(k.name) == "mark ring") {
            Projectile* p = still_shot(a.combat(), Point2{w.position.x, w.position.y - 40.0});
            p->owner_player = UnitRef(&w);
            // A single tick by hand spawns the ring. The behaviour is a temporary and is gone
            // after this statement, while the ring stays in the container.
            MarkBehavior().tick(*p, LastingField::TICK);
            ring = only_child<MarkRing>(a.combat());
        } else {
            Projectile* bomb = still_shot(a.combat(), Point2{w.position.x + 100.0, static_cast<double>(w.position.y)});
            bomb->fuse_frames_remaining = 10;
            VoidBombCollapse().tick(*bomb, LastingField::TICK);
            ring = only_child<CollapseRing>(a.combat());
        }
        ASSERT_NE(ring, nullptr) << k.name;
        // Counted after the ring was added and before the first frame, so a later difference could
        // only come from playing the view.
        const size_t children = a.combat().container_node().child_count();
        play(view, k.life / 2);
        EXPECT_TRUE(drawn(view, ring)) << k.name << " drawn through its life";
        EXPECT_EQ(pictures_with_commands(view), 1u) << k.name;
        play(view, k.life / 2 + 0.05);
        EXPECT_FALSE(drawn(view, ring)) << k.name << " no longer drawn after its life";
        play(view, 1.0);
        EXPECT_FALSE(drawn(view, ring)) << k.name << " not taken in again";
        // The piece and its container are as the rules left them.
        EXPECT_EQ(a.combat().container_node().child_count(), children) << k.name;
        // The cast picks the check that fits the case. A clock still at zero shows that the view
        // counted the ring's age on its own side.
        if (auto* mark = dynamic_cast<MarkRing*>(ring)) {
            EXPECT_EQ(mark->_t, 0.0);
        }
        if (auto* collapse = dynamic_cast<CollapseRing*>(ring)) {
            EXPECT_EQ(collapse->age(), 0.0);
        }
    }
}

TEST(FleetingPieces, ACollapseRingFreedByItsBombIsDroppedAtOnce) {
    Arena a;
    Player& w = a.seat(400, 300);
    LastingPiecesView view(a.combat());
    Projectile* bomb = still_shot(a.combat(), Point2{w.position.x + 100.0, static_cast<double>(w.position.y)});
    bomb->fuse_frames_remaining = 10;
    // A named variable here, because the instance that spawned the ring must also be the one that
    // explodes.
    VoidBombCollapse beh;
    beh.tick(*bomb, LastingField::TICK);
    play(view, 0.1);
    ASSERT_EQ(view.fleeting().drawn().size(), 1u);
    beh.on_explode(*bomb, bomb->position, 40.0);
    play(view, 1.0 / 60.0);
    // Two lists have to empty: the pieces being drawn, and the picture nodes made for them.
    EXPECT_TRUE(view.fleeting().drawn().empty());
    EXPECT_TRUE(view.fleeting().children().empty()) << "the picture of a freed ring is forgotten";
}

TEST(FleetingPieces, TheTetherLineIsDrawnWhileTheTetherHolds) {
    Arena a;
    Player& caster = a.seat(300, 300);
    Player& other = a.seat(420, 300);
    LastingPiecesView view(a.combat());
    Projectile* p = still_shot(a.combat(), Point2::of(other.position));
    p->owner_player = UnitRef(&caster);
    // The caster stands 120 px from this blast of radius 30, so only the other player is within
    // its reach.
    TetherBehavior().on_explode(*p, Point2::of(other.position), 30.0);
    auto* line = only_child<_TetherLine>(a.combat());
    ASSERT_NE(line, nullptr);
    ASSERT_GT(caster.tether_turns, 0);
    play(view, 2.0);
    EXPECT_TRUE(drawn(view, line)) << "the line has no lifetime of its own";
    EXPECT_EQ(pictures_with_commands(view), 1u);
    // The line hangs on the caster's turn count, not on elapsed time, so zero turns must drop it
    // within one frame.
    caster.tether_turns = 0;
    play(view, 1.0 / 60.0);
    EXPECT_FALSE(drawn(view, line));
    caster.tether_turns = 2;  // a line that has ended stays ended
    play(view, 1.0 / 60.0);
    EXPECT_FALSE(drawn(view, line));
    EXPECT_EQ(line->_t, 0.0);
}

TEST(FleetingPieces, AColumnsLeavesArePlayedFromACopyAndOutliveTheColumn) {
    Arena a;  // ground from y = 300
    Player& w = a.seat(100, 300);
    auto spell = blast_spell();
    spell->behavior_owns_movement = true;
    Projectile* shot = still_shot(a.combat(), Point2{500, 50}, spell);
    shot->owner_player = UnitRef(&w);
    shot->behavior_node = std::make_unique<NaturesWrathBehavior>();
    // The shot owns the behaviour and beh only borrows it. The cast holds because the line above
    // created exactly this type.
    auto* beh = static_cast<NaturesWrathBehavior*>(shot->behavior_node.get());
    beh->setup(*shot);
    LastingPiecesView view(a.combat());
    beh->tick(*shot, LastingField::TICK);
    beh->tick(*shot, LastingField::TICK);
    LeafField* field = beh->_field.get();
    ASSERT_NE(field, nullptr);
    // Two ticks have emitted two equal columns, so half the leaves make up one.
    const size_t column = field->leaves.size() / 2;
    // Copied by value, so neither later ticks nor the view can alter what the final loop compares
    // with.
    const std::vector<LeafField::Leaf> kept = field->leaves;
    view.animate(1.0 / 60.0, false);
    view.sync();
    EXPECT_EQ(view.fleeting().leaves_of(*field), 2 * column) << "both columns taken in";
    EXPECT_TRUE(drawn(view, field));
    // The view already has two columns and the field now holds three. Taking in the whole field
    // again would give five columns' worth instead of three.
    beh->tick(*shot, LastingField::TICK);
    view.animate(1.0 / 60.0, false);
    EXPECT_EQ(view.fleeting().leaves_of(*field), 3 * column) << "only the new column is added";
    // The column ends; the leaves play their eight frames and are gone.
    beh->_end(*shot);
    play(view, 0.5);
    EXPECT_GT(view.fleeting().leaves_of(*field), 0u);
    play(view, 0.5);
    EXPECT_EQ(view.fleeting().leaves_of(*field), 0u);
    EXPECT_FALSE(drawn(view, field));
    // The field's own leaves were never stepped.
    ASSERT_GE(field->leaves.size(), kept.size());
    // The copy holds two columns and the field three, so only the shared front part is compared.
    // This relies on new leaves being appended behind the old ones.
    for (size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(field->leaves[i].pos, kept[i].pos);
        EXPECT_EQ(field->leaves[i].age, 0);
    }
}

TEST(FleetingPieces, AnUnsteppedFieldKeepsOnlyItsNewestColumns) {
    Arena a;
    Player& w = a.seat(100, 300);
    auto spell = blast_spell();
    spell->behavior_owns_movement = true;
    Projectile* shot = still_shot(a.combat(), Point2{500, 50}, spell);
    shot->owner_player = UnitRef(&w);
    shot->behavior_node = std::make_unique<NaturesWrathBehavior>();
    auto* beh = static_cast<NaturesWrathBehavior*>(shot->behavior_node.get());
    beh->setup(*shot);
    beh->tick(*shot, LastingField::TICK);
    const size_t column = beh->_field->leaves.size();
    // With the tick above this makes 101 columns. Nothing steps the field, so no leaf dies and
    // only the KEPT_COLUMNS bound limits the list, while emitted() goes on counting the dropped
    // leaves too.
    for (int i = 0; i < 100; ++i) beh->tick(*shot, LastingField::TICK);
    EXPECT_EQ(beh->_field->leaves.size(), LeafField::KEPT_COLUMNS * column);
    EXPECT_EQ(beh->_field->emitted(), 101 * column);
    // A stepped field never reaches the bound: its leaves die first.
    LeafField stepped;
    stepped.emit_column(a.combat(), Point2{500, 300}, 0, 400.0);
    const size_t per = stepped.leaves.size();
    // Column 0 was emitted before the loop, so 99 passes bring the total to 100. Stepping ahead of
    // each emission lets the older columns age and die.
    for (int i = 1; i < 100; ++i) {
        stepped.step();
        stepped.emit_column(a.combat(), Point2{500, 300}, i, 400.0);
    }
    EXPECT_LT(stepped.leaves.size(), LeafField::KEPT_COLUMNS * per);
    EXPECT_EQ(stepped.emitted(), 100 * per);
}

// A frost giant's cloud bank sinks from 200 px higher into place above it,
// a step of k a frame at 60 frames a second, follows its x and leaves with
// it; a minion without the giant's behaviour has none.
TEST(GiantClouds, TheBankSinksIntoPlaceOverTheGiantAndLeavesWithIt) {
    Arena a;
    Creature* giant = minion_of(a, 0, Vec2{300, 280});
    Creature* other = minion_of(a, 0, Vec2{500, 280});
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(other, nullptr);
    giant->add(std::make_unique<FrostGiantBehavior>());
    LastingPiecesView view(a.combat());
    // A reference, so the later size and index checks see the live list.
    const auto& clouds = view.giant_clouds().clouds();
    view.animate(1.0 / 60.0, false);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0].giant.get(), giant);
    EXPECT_EQ(clouds[0].bank->style, CloudBank::Style::GIANT);
    EXPECT_EQ(clouds[0].bank->z_index(), GiantClouds::Z);
    // The resting height is -240 and the start 200 px above it, at 2 px a step. One frame has
    // taken one of the 100 steps, which leaves 99: -240 - 198 = -438.
    EXPECT_EQ(clouds[0].bank->position(), (Vector2{300, static_cast<float>(-240 - 2 * 99)}));
    for (int i = 0; i < 150; ++i) view.animate(1.0 / 60.0, true);
    EXPECT_EQ(clouds[0].k, GiantClouds::SETTLED) << "and no further";
    giant->position.x = 340;
    view.animate(1.0 / 60.0, false);
    EXPECT_EQ(clouds[0].bank->position(), (Vector2{340, -240}));
    // A long frame sinks it by its duration x 50, rounded.
    Creature* second = minion_of(a, 1, Vec2{600, 280});
    second->add(std::make_unique<FrostGiantBehavior>());
    // 0.1 s x 50 gives 5 steps at once, where a 1/60 s frame gives 0.83, rounded to 1.
    view.animate(0.1, false);
    ASSERT_EQ(clouds.size(), 2u);
    EXPECT_EQ(clouds[1].k, 5);
    // Zero health alone takes the bank away on the next frame. The second giant's bank then moves
    // up to index 0.
    giant->creature_hp = 0;
    view.animate(1.0 / 60.0, false);
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0].giant.get(), second);
}

}  // namespace
}  // namespace qel::test
