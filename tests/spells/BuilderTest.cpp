// Terrain built over time: the ice ring's orb schedule and its hold on the
// resolve, the vine bridge's walk, refund, sags and segments.

#include "spells/frost/IceShieldBuilder.h"
#include "spells/nature/VineBridgeBehavior.h"
#include "SpellsFixture.h"
#include "rules/StandardRules.h"

namespace qel::test {
namespace {

class Builders : public SpellsTest {};

// The orbs stand about 2 px apart: 2 * pi * 64 / 2 is about 201, and the ring has 202. Orb 0 is
// the top and orb 201 the bottom, which leaves 100 full pairs between them and makes the bottom
// pair 101.
TEST_F(Builders, ARadius64RingHas202OrbsAndBringsPairs50And51OutTogether) {
    IceShieldBuilder b;
    b.setup({400, 200}, 64.0, 26, 100, nullptr, 1.0, arena.m.terrain(), &arena.combat());
    const auto& orbs = b.orbs();
    ASSERT_EQ(orbs.size(), 202u);
    EXPECT_EQ(b.largest_pair(), 101);
    EXPECT_NEAR(orbs[0].position.y, 200.0 - 64.0, 1e-9) << "the top first";
    // Pair m sits at schedule places 2m - 1 and 2m.
    EXPECT_EQ(orbs[99].due, 50);
    EXPECT_EQ(orbs[101].due, 50);
    EXPECT_EQ(orbs.back().due, 100) << "the bottom orb, alone in its pair";
    EXPECT_NEAR(orbs.back().position.y, 264.0, 1e-9);
    int stamping = 0;
    for (const auto& o : orbs) stamping += o.stamps ? 1 : 0;
    EXPECT_EQ(stamping, 26) << "every target its own orb";
    EXPECT_TRUE(orbs[0].stamps);
    EXPECT_TRUE(b.is_in_group("resolve_holders"));
}

TEST_F(Builders, TheBuilderHoldsTheResolveForBPlusOnePlus32Steps) {
    auto b = std::make_unique<IceShieldBuilder>();
    b->setup({400, 200}, 64.0, 26, 100, nullptr, 1.0, arena.m.terrain(), &arena.combat());
    int steps = 0;
    // The cap of 500 ends the test with a failed count should the builder never leave the group.
    while (b->is_in_group("resolve_holders") && steps < 500) {
        b->step();
        ++steps;
    }
    // Due steps run from 0 to 100, which takes 101 steps, and the hold lasts 32 steps beyond the
    // last orb.
    EXPECT_EQ(steps, 100 + 1 + 32);
    EXPECT_EQ(b->puffs, 202);
    EXPECT_EQ(b->stamps, 0) << "no picture, no stamps";
}

TEST_F(Builders, AnOrbBlockedAtSetUpNeverComesOutAndRadiusZeroHasTwo) {
    Arena a{StandardRules::build()};
    // A wendrel standing on the top of the ring: the controller's own test
    // blocks the orbs its box overlaps.
    Player& w = a.seat(400, 152);
    // The seat takes the feet, so the centre lies 16 px higher at 152 - 16 = 136, which is exactly
    // the ring's top at 200 - 64.
    ASSERT_NEAR(w.position.y, 136.0, 1e-9);
    auto picture = std::make_shared<Image>(4, 4);
    // The picture is opaque throughout, so a stamped orb leaves solid terrain that is_solid can
    // find.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture->set_pixel(x, y, Color8{200, 230, 255, 255});
    IceShieldBuilder b;
    b.setup({400, 200}, 64.0, 26, 0, picture, 1.0, a.m.terrain(), &a.combat());
    EXPECT_TRUE(b.orbs()[0].blocked);
    EXPECT_FALSE(b.orbs().back().blocked);
    b.step();
    EXPECT_FALSE(a.m.terrain()->is_solid(400, 136)) << "the top orb was blocked";
    EXPECT_TRUE(a.m.terrain()->is_solid(400, 264)) << "every orb comes out in the first step with B = 0";
    // 26 orbs were chosen to stamp, the top one among them, and a blocked orb gives up its stamp
    // instead of passing it on.
    EXPECT_LT(b.stamps, 26);
    Combat& combat = a.combat();
    IceShieldBuilder zero;
    // With no radius the top and the bottom orb remain, both at the centre, and the bottom one
    // still waits the full 40 steps.
    zero.setup({100, 100}, 0.0, 1, 40, nullptr, 1.0, a.m.terrain(), &combat);
    ASSERT_EQ(zero.orbs().size(), 2u);
    EXPECT_EQ(zero.orbs()[1].due, 40);
    IceShieldBuilder huge;
    // The radius is cut to MAX_RADIUS before the orbs are counted, so an absurd record cannot ask
    // for an unbounded list. The bound checked is one orb per 2 px of that circle plus the two
    // ends.
    huge.setup({100, 100}, 1e9, 100000, 5, nullptr, 1.0, a.m.terrain(), &combat);
    EXPECT_LE(huge.orbs().size(), static_cast<size_t>(2 * 3.1416 * IceShieldBuilder::MAX_RADIUS / 2 + 2));
}

TEST_F(Builders, BridgeSagsFollowTheParabolaAndTheCastersRamp) {
    std::vector<int> six, ten;
    // The sag starts at half of the 32 passed in and ends at 3 for both lengths. Ten segments hold
    // 16 for the first four places before they drop, while six fall from the start. The results
    // are whole pixels, so the rounding is pinned as well.
    for (int i = 0; i < 6; ++i) six.push_back(VineBridgeBehavior::sag(i, 6, 32));
    for (int i = 0; i < 10; ++i) ten.push_back(VineBridgeBehavior::sag(i, 10, 32));
    EXPECT_EQ(six, (std::vector<int>{16, 14, 12, 10, 7, 3}));
    EXPECT_EQ(ten, (std::vector<int>{16, 16, 16, 16, 15, 14, 12, 9, 7, 3}));
}

struct WallCase {
    double wall_x;
    bool builds;
};

TEST_F(Builders, AShortOrLongWalkRefundsAndAFitOneLaysSegments) {
    auto record = std::make_shared<Spell>(*blast_spell(0, 0.0));
    record->behavior_script.name = "vine_bridge_behavior";
    record->behavior_owns_movement = true;
    // Cooldowns are kept under the resource path, so the copied record needs one for the refund to
    // find its entry.
    record->resource_path = "Spells/Book of Nature/Spells/vine_bridge";
    Player& caster = arena.seat(100, 300);
    const double y = caster.position.y;
    for (const WallCase c : {WallCase{100.0 + 3 * 5.0, false}, WallCase{100.0 + 5 * 10.0 + 3.0, true}}) {
        // The rectangle is given by its centre and is 40 px wide, so its near face stands at
        // wall_x: 15 px from the caster's seat in the first case and 53 px in the second.
        arena.m.terrain()->create_rectangle(Vec2{static_cast<float>(c.wall_x + 20.0), static_cast<float>(y)}, 40, 200,
                                            ColorF{0.4f, 0.6f, 0.3f, 1.0f});
        // Planted by hand, because the shot is made directly here. A refund erases the entry and a
        // built bridge leaves it.
        arena.combat().seat_tables.spell_cooldowns[0][record->resource_path] = 3;
        Projectile* p = shot(record, {caster.position.x, y}, {20.0, 0.0}, UnitRef(&caster));
        auto& bridge = dynamic_cast<VineBridgeBehavior&>(*p->behavior_node);
        // The whole walk, with its refund or its segments, happens within this single tick.
        p->behavior_node->tick(*p, Projectile::TICK_DELTA);
        EXPECT_TRUE(p->has_exploded);
        EXPECT_EQ(bridge.refunded, !c.builds) << c.wall_x;
        EXPECT_EQ(arena.combat().seat_tables.spell_cooldowns[0].count(record->resource_path), c.builds ? 1u : 0u);
        if (c.builds) {
            EXPECT_EQ(bridge.segments, bridge.walked);
        }
        // Opens the path again at the walking height; otherwise the first, nearer wall would stop
        // the second walk too.
        arena.m.terrain()->destroy_circle(Vec2{static_cast<float>(c.wall_x + 20.0), static_cast<float>(y)}, 60);
    }
    // Into the open: nothing met in 25 steps.
    Projectile* open = shot(record, {caster.position.x, y - 60.0}, {0.0, -20.0}, UnitRef(&caster));
    open->behavior_node->tick(*open, Projectile::TICK_DELTA);
    EXPECT_TRUE(dynamic_cast<VineBridgeBehavior&>(*open->behavior_node).refunded);
}

TEST_F(Builders, ASegmentWaitsSinksAndStampsUnlessAUnitStandsThere) {
    auto pic = std::make_shared<Image>(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) pic->set_pixel(x, y, Color8{60, 140, 40, 255});
    Segment s(2, 3, pic, arena.m.terrain(), &arena.combat());
    s.set_position({500, 200});
    EXPECT_TRUE(s.is_in_group("resolve_holders"));
    // The delay of 2 and the droop of 3 add up to 5, so four steps must still leave it unplaced
    // and holding the resolve.
    for (int i = 0; i < 4; ++i) s.step();
    EXPECT_FALSE(s.stamped);
    s.step();
    EXPECT_TRUE(s.stamped) << "delay 2, then droop 3: placed on its fifth tick";
    EXPECT_TRUE(arena.m.terrain()->is_solid(500, 200));
    EXPECT_FALSE(s.is_in_group("resolve_holders"));

    Player& w = arena.seat(300, 300);
    Segment gap(0, 1, pic, arena.m.terrain(), &arena.combat());
    // The centres are 20 px apart, inside the limit of 8 + 16 = 24.
    gap.set_position({static_cast<float>(w.position.x + 20.0), static_cast<float>(w.position.y)});
    // With no delay and a droop of 1 it would be placed on this step, so only the unit can have
    // kept it out.
    gap.step();
    EXPECT_FALSE(gap.stamped) << "a unit within 8 px plus its half size";
}

}  // namespace
}  // namespace qel::test
