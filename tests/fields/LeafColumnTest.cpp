/*
 * Exercises the leaf column: where it finds its foot, how it pushes shots and players away from
 * its axis, and what ends it. A test builds a shot with its behaviour attached and then calls tick
 * by hand. The first tick plants the column and takes its shot off the live list; later ticks act
 * on whatever has been placed around it. The leaves are a separate field that outlasts the column
 * until they have played out.
 */
#include <gtest/gtest.h>

#include "core/PixelMover.h"
#include "fields/FieldsFixture.h"
#include "fields/LeafField.h"
#include "fields/NaturesWrathBehavior.h"

namespace qel::test {
namespace {

// Both pointers are borrowed: the shot owns its behaviour through behavior_node, so beh is valid
// no longer than the shot.
struct Column {
    Projectile* shot;
    NaturesWrathBehavior* beh;
};

// Hangs the shot at y = 50, above the ground, and runs setup without a tick, so the caller decides
// when the column lands.
Column column(Arena& a, Player& caster, double x) {
    auto spell = blast_spell();
    spell->behavior_owns_movement = true;
    Projectile* p = still_shot(a.combat(), Point2{x, 50}, spell);
    p->owner_player = UnitRef(&caster);
    p->behavior_node = std::make_unique<NaturesWrathBehavior>();
    auto* beh = static_cast<NaturesWrathBehavior*>(p->behavior_node.get());
    beh->setup(*p);
    return {p, beh};
}

TEST(LeafColumn, StandsOnTheFirstSolidPixelAndLeavesTheLiveShots) {
    Arena a;  // ground from y = 300
    Player& w = a.seat(100, 300);
    Column c = column(a, w, 500.7);
    c.beh->tick(*c.shot, LastingField::TICK);
    // The column's x drops its fraction, 500.7 to 500, and its foot is the first ground row below.
    EXPECT_EQ(c.beh->_base, (Point2{500, 300}));
    EXPECT_EQ(c.shot->position, c.beh->_base);
    EXPECT_TRUE(a.combat().active_projectiles.empty());
    ASSERT_NE(c.beh->_field.get(), nullptr);
    // One leaf per 32 px from -400 up to the foot, then one at the foot.
    EXPECT_EQ(c.beh->_field->leaves.size(), static_cast<size_t>((300 + 400) / 32 + 1 + 1));
}

TEST(LeafColumn, AColumnOverNoLandStandsOnTheBottomRow) {
    Arena a(ground_at(800, 400, 400));
    Player& w = a.seat(100, 380);
    Column c = column(a, w, 500);
    c.beh->tick(*c.shot, LastingField::TICK);
    // The ground starts at the map's height of 400, so there is no solid pixel to find and the
    // foot falls back to that row.
    EXPECT_EQ(c.beh->_base.y, 400.0);
}

TEST(LeafColumn, ShotsAboveTheFootAndInsideTheReachAreLiftedAndPushedOut) {
    struct Case {
        double dx, dy;
        bool pushed;
    };
    for (const Case& k : {Case{127, -10, true}, Case{-127, -10, true}, Case{128, -10, false}, Case{10, 0, false}}) {
        Arena a;
        Player& w = a.seat(100, 300);
        Column c = column(a, w, 500);
        c.beh->tick(*c.shot, LastingField::TICK);
        // The shot appears after the column stands, so its velocity comes from a single tick. It
        // is pushed when less than 128 px from the axis and above the foot: -127 px gives -0.25
        // sideways and -0.3125 upwards, while 128 px or the foot's own height gives nothing.
        Projectile* q = still_shot(a.combat(), Point2{500 + k.dx, 300 + k.dy});
        c.beh->tick(*c.shot, LastingField::TICK);
        EXPECT_EQ(q->vel_y, k.pushed ? -5.0 / 16.0 : 0.0) << k.dx << "," << k.dy;
        EXPECT_EQ(q->vel_x, k.pushed ? (k.dx >= 0 ? 0.25 : -0.25) : 0.0) << k.dx;
    }
}

TEST(LeafColumn, FlyersTowardTheAxisAreThrownBackOrBraked) {
    struct Case {
        const char* name;
        double dx;
        double vx;
        bool on_ground;
        bool flight;
        double after;
    };
    const Case cases[] = {
        {"slow from the left", -50, 1.0, false, false, -60.0 / 16.0},
        {"fast from the left", -50, 2.0, false, false, 1.5},
        {"slow from the right", 50, -1.0, false, false, 60.0 / 16.0},
        {"moving away keeps its speed", 50, 1.0, false, false, 1.0},
        {"standing on the ground", -50, 1.0, true, false, 1.0},
        {"in flight mode on the ground", -50, 1.0, true, true, -60.0 / 16.0},
    };
    for (const Case& k : cases) {
        Arena a;
        Player& caster = a.seat(100, 300);
        Player& flyer = a.seat(400, 200);
        Column c = column(a, caster, 500);
        c.beh->tick(*c.shot, LastingField::TICK);
        // The flyer is moved beside the axis after the landing tick, so one tick acts on the
        // chosen speed. Towards the axis, 1.0 is replaced by 3.75 outwards, while 2.0 is merely
        // braked by 0.5 to 1.5.
        flyer.position.x = static_cast<float>(500 + k.dx);
        flyer.position.y = 200.0f;
        flyer.mover->vel_x = k.vx;
        flyer.mover->on_ground = k.on_ground;
        flyer.mover->flight_mode = k.flight;
        flyer.mover->frozen = true;
        c.beh->tick(*c.shot, LastingField::TICK);
        EXPECT_DOUBLE_EQ(flyer.mover->vel_x, k.after) << k.name;
        // Being in the air or in flight mode is what thaws the mover, even when its speed is left
        // alone, as in the moving-away case. A walker on the ground stays frozen.
        EXPECT_EQ(flyer.mover->frozen, k.on_ground && !k.flight) << k.name;
    }
}

TEST(LeafColumn, ANewColumnEndsTheStandingOneAndItsLeavesPlayOut) {
    Arena a;
    Player& w = a.seat(100, 300);
    Player& rival = a.seat(700, 300);
    Column first = column(a, w, 300);
    first.beh->tick(*first.shot, LastingField::TICK);
    // Taken before the second column lands, because the leaves belong to the container and live on
    // when the first column ends.
    LeafField* leaves = first.beh->_field.get();
    Column second = column(a, rival, 600);
    second.beh->tick(*second.shot, LastingField::TICK);
    EXPECT_TRUE(first.shot->has_exploded);
    EXPECT_TRUE(first.shot->due_free());
    EXPECT_FALSE(second.shot->has_exploded);
    ASSERT_NE(leaves, nullptr);
    EXPECT_TRUE(leaves->emitter_gone);
    // Calls step directly, past the clock, so the 41 calls are 41 whole steps.
    for (int i = 0; i < 8 * 5 + 1; ++i) leaves->step();
    EXPECT_TRUE(leaves->leaves.empty());
}

TEST(LeafColumn, ACasterWithoutHealthEndsIt) {
    Arena a;
    Player& w = a.seat(100, 300);
    Column c = column(a, w, 300);
    c.beh->tick(*c.shot, LastingField::TICK);
    // Health is read at the column's next tick, with no win check or turn start in between.
    w.hp = 0;
    c.beh->tick(*c.shot, LastingField::TICK);
    EXPECT_TRUE(c.shot->has_exploded);
}

}  // namespace
}  // namespace qel::test
