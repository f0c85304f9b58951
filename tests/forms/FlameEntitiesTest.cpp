// The flame shield and wall: their cones, the bend in binary64, the melt,
// the spent age, the wall's fall and burst, and their lifetimes.

#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "combat/Sanctuary.h"
#include "core/BehaviorRegistry.h"
#include "forms/FlameBend.h"
#include "forms/FlameShieldEntity.h"
#include "forms/FlameWallEntity.h"

namespace qel {
namespace {

// Flat ground from row 300 down, with columns 500 to 599 cleared to full transparency through the
// bottom row, so that nothing in the pit can catch a falling wall.
std::shared_ptr<Image> ground_with_pit() {
    auto img = test::ground_at(800, 400, 300);
    for (int y = 300; y < 400; ++y)
        for (int x = 500; x < 600; ++x) img->set_pixel(x, y, Color8{0, 0, 0, 0});
    return img;
}

// The shield is a plain member and is stepped by hand. It is declared after the arena, so it is
// destroyed while the combat and the owner it refers to still exist.
struct ShieldArena {
    test::FormArena a;
    Player* owner = nullptr;
    FlameShieldEntity shield;
    explicit ShieldArena(int turns = 2) {
        owner = &a.seat(400, 300);  // feet at 300, 32 px tall
        auto record = std::make_shared<Spell>();
        record->deflection_duration_turns = turns;
        shield.setup(record, UnitRef(owner), 0, a.combat());
    }
};

TEST(FlameShield, AShotFallingStraightDownLosesTwoPixelsAStepAndDriftsLeft) {
    ShieldArena s;
    ASSERT_EQ(s.shield.position, (Point2{400, 300}));
    Projectile* p = test::shot_at(s.a.combat(), Point2{400, 200}, Point2{0, 5});
    s.shield.step();
    // The shot is straight above, so the whole pull is vertical: 2 * 100 * -100 / 10000 = -2. With
    // no sideways offset the nudge of 5/16 goes left.
    EXPECT_EQ(p->vel_y, 5.0 - 2.0);
    EXPECT_EQ(p->vel_x, -5.0 / 16.0);
    EXPECT_EQ(s.shield._age, 1);
    // The shot still falls at 3, so it is bent again. The first step left the age at 1 for the
    // bend alone; from then on the step itself counts too, giving 1 + 1 + 1 = 3.
    s.shield.step();
    EXPECT_EQ(s.shield._age, 3) << "one for the step, one for the bend";
}

TEST(FlameShield, TheConeIsAboveTheHeadAndSteeperThan45Degrees) {
    struct Case {
        const char* what;
        Point2 at, vel;
        bool bent;
    };
    // Distances are taken from the feet at 400, 300, and the head line is 32 px higher, at 268.
    // All the limits are strict: 268 itself, equal offsets of 100 and 100, and 300 - 44 = 256 px
    // are left alone.
    const Case cases[] = {
        {"straight above the head", {400, 200}, {0, 5}, true},
        {"level with the body", {300, 290}, {5, 0}, false},
        {"just above the head line", {400, 267.9}, {0, 5}, true},
        {"at the head line", {400, 268}, {0, 5}, false},
        {"exactly 45 degrees", {300, 200}, {1, 1}, false},
        {"just inside 45 degrees", {300.5, 200}, {1, 1}, true},
        {"moving away", {400, 200}, {0, -5}, false},
        {"exactly 256 px", {400, 44}, {0, 5}, false},
        {"just inside 256 px", {400, 44.5}, {0, 5}, true},
    };
    for (const Case& k : cases) {
        ShieldArena s;
        Projectile* p = test::shot_at(s.a.combat(), k.at, k.vel);
        s.shield.step();
        // A change in either component counts as a bend; the amount is checked by the other tests.
        EXPECT_EQ(p->vel_x != k.vel.x || p->vel_y != k.vel.y, k.bent) << k.what;
    }
}

TEST(FlameBend, ANudgeAwayFromTheCentreLineAndImmuneShotsPass) {
    struct Case {
        double h, v, vx, vy, want_vx, want_vy;
    };
    // vel += (2 h|h| / r², 2 |v| v / r²) then ±5/16, in this order.
    const Case cases[] = {
        {30, -40, 0, 4, 2.0 * 30 * 30 / 2500 + 5.0 / 16, 4 + 2.0 * 40 * -40 / 2500},
        {-30, -40, 0, 4, 2.0 * -30 * 30 / 2500 - 5.0 / 16, 4 + 2.0 * 40 * -40 / 2500},
    };
    for (const Case& k : cases) {
        test::FormArena a;
        Projectile* p = test::shot_at(a.combat(), Point2{100 + k.h, 200 + k.v}, Point2{k.vx, k.vy});
        EXPECT_EQ(FlameBend::bend_all(a.combat(), Point2{100, 200}, 0.0), 1);
        // Compared exactly, so a change in the order of the additions can fail this through
        // rounding alone.
        EXPECT_EQ(p->vel_x, k.want_vx);
        EXPECT_EQ(p->vel_y, k.want_vy);
    }
    test::FormArena a;
    auto immune = test::blast_spell();
    immune->deflection_immune = true;
    Projectile* p = test::shot_at(a.combat(), Point2{100, 100}, Point2{0, 4}, immune);
    // The return value counts the shots bent, and an immune one is not among them.
    EXPECT_EQ(FlameBend::bend_all(a.combat(), Point2{100, 200}, 0.0), 0);
    EXPECT_EQ(p->vel_y, 4.0);
}

TEST(FlameBend, AFrostShardMeltsWithoutABlast) {
    test::FormArena a;
    auto shard = test::blast_spell();
    shard->original_particle_type = FlameBend::FROST_SHARD_TYPE;
    Projectile* frost = test::shot_at(a.combat(), Point2{100, 100}, Point2{0, 4}, shard);
    Projectile* plain = test::shot_at(a.combat(), Point2{110, 100}, Point2{0, 4});
    // The frost shard is bent before it melts, so it counts along with the plain shot.
    EXPECT_EQ(FlameBend::bend_all(a.combat(), Point2{100, 200}, 0.0), 2);
    EXPECT_TRUE(frost->due_free());
    EXPECT_TRUE(frost->has_exploded);
    EXPECT_FALSE(plain->due_free());
    ASSERT_EQ(a.m.answers.views.frost_puffs.size(), 1u);
    // The puff drifts on with the shard's velocity after the bend, in sixteenths of a pixel per step.
    ASSERT_EQ(a.m.answers.views.frost_puff_velocities.size(), 1u);
    const Point2 drift = a.m.answers.views.frost_puff_velocities[0];
    EXPECT_EQ(drift.x, frost->vel_x * 16.0);
    EXPECT_EQ(drift.y, frost->vel_y * 16.0);
    EXPECT_NE(drift.y, 0.0);
    // The shard is marked exploded and due to be freed, yet it must not dig: melting bypasses the
    // blast.
    EXPECT_TRUE(a.rec->digs.empty());
}

TEST(FlameShield, IsSpentAfterItsAgeAndWakesAtItsOwnersTurn) {
    ShieldArena s(2);
    // Falling at only 0.5, the shot is turned to -1.5 by the first bend and then moves away. It is
    // bent once and adds no further age, which keeps the step count below predictable.
    test::shot_at(s.a.combat(), Point2{400, 200}, Point2{0, 0.5});
    s.shield.step();
    int steps = 1;
    // The limit ends the loop if the shield never becomes spent.
    while (!s.shield.spent() && steps < 1000) {
        s.shield.step();
        ++steps;
    }
    s.shield.step();
    EXPECT_TRUE(s.shield.spent());
    EXPECT_FALSE(s.shield.deflection_active);
    EXPECT_EQ(s.shield.alpha(), FlameShieldEntity::SPENT_ALPHA);
    EXPECT_EQ(steps, FlameShieldEntity::SPENT_AGE) << "one bend, then one a step";
    // The owner's turn start resets the age, so a spent shield works again as long as its turns
    // last.
    s.shield.tick_turn();
    EXPECT_EQ(s.shield._age, 0);
    EXPECT_TRUE(s.shield.deflection_active);
    EXPECT_FALSE(s.shield.expired);
    s.shield.tick_turn();
    EXPECT_TRUE(s.shield.expired) << "removed at the second turn start after the cast";
    ShieldArena lasting(0);
    for (int i = 0; i < 10; ++i) lasting.shield.tick_turn();
    EXPECT_FALSE(lasting.shield.expired) << "0 turns lasts until its owner dies";
}

TEST(FlameShield, StepsOnTheFieldsClock) {
    ShieldArena s;
    std::vector<int> counts;
    for (int tick = 0; tick < 12; ++tick) {
        const int before = s.shield._counter;
        s.shield.frame_step(1.0 / 60.0);
        // The counter wraps at 16. Adding 16 before the remainder keeps the difference positive:
        // from 15 to 0 is (0 - 15 + 16) % 16 = 1.
        counts.push_back((s.shield._counter - before + 16) % 16);
    }
    // Frames come faster than steps, so some frames only gather time: 12 frames hold 9 steps, and
    // no frame runs two.
    EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0}));
}

// The owner stands at x 100, away from the walls the tests drop at 300 or 550, so he does not set
// one off by accident. Tests that need other terrain pass their own picture.
struct WallArena {
    test::FormArena a;
    Player* owner = nullptr;
    FlameWallEntity wall;
    explicit WallArena(std::shared_ptr<Image> picture = test::ground_at(800, 400, 300)) : a(std::move(picture)) {
        owner = &a.seat(100, 300);
        wall.setup(test::shipped("flame_wall"), UnitRef(owner), 0, a.combat());
    }
};

TEST(FlameWall, DropsOntoAMinionAndBurstsInThatStep) {
    WallArena w;
    Creature* m = w.a.minion(1, Vec2{300, 284});
    const int hp = m->creature_hp;
    // The fraction is dropped on placing, so the fall starts from a whole pixel.
    w.wall.deploy_on_terrain(Point2{300.7, 50.2}, 99);
    EXPECT_EQ(w.wall.position, (Point2{300, 50}));
    // A single step covers the entire fall, and meeting the minion on the way bursts the wall
    // before that step returns.
    w.wall.step();
    EXPECT_EQ(w.wall.bursts, 1);
    EXPECT_LT(m->creature_hp, hp);
    EXPECT_TRUE(w.wall.spent());
    EXPECT_FALSE(w.wall.deflection_active);
    ASSERT_EQ(w.a.rec->digs.size(), 1u);
    // 32 * 2 / 3 is 21.33, cut to 21, which is above the floor of 16.
    EXPECT_EQ(w.a.rec->digs[0], 21.0) << "max(16, 32 × 2 ÷ 3)";
    // Faint, bends nothing until its owner's next turn.
    Projectile* p = test::shot_at(w.a.combat(), Point2{300, 150}, Point2{0, 4});
    // The shot is straight above and falling, which an active wall would bend; a spent one must
    // also not burst a second time on the minion.
    w.wall.step();
    EXPECT_EQ(p->vel_y, 4.0);
    EXPECT_EQ(w.wall.bursts, 1);
    w.wall.tick_turn();
    EXPECT_TRUE(w.wall.deflection_active);
}

TEST(FlameWall, TheHarpyWidensTheBurst) {
    struct Case {
        int charge, crater;
    };
    // The first case has familiars on with no charge and still gives the plain 21. A full charge
    // doubles it to 42, and 40 lands between: 21 * 1.4 = 29.4, cut to 29.
    for (const Case& k : {Case{0, 21}, Case{40, 29}, Case{100, 42}}) {
        WallArena w;
        w.a.rec->familiars = true;
        w.a.rec->harpy = k.charge;
        w.a.minion(1, Vec2{300, 284});
        w.wall.deploy_on_terrain(Point2{300, 100}, 0);
        w.wall.step();
        ASSERT_EQ(w.a.rec->digs.size(), 1u) << k.charge;
        EXPECT_EQ(w.a.rec->digs[0], k.crater) << k.charge;
    }
}

TEST(FlameWall, OverAPitItFallsToTheFloorLineUnburst) {
    WallArena w(ground_with_pit());
    // Column 550 is inside the pit, so the fall meets no ground. The wall then expires without a
    // burst or a dig.
    w.wall.deploy_on_terrain(Point2{550, 100}, 0);
    w.wall.step();
    EXPECT_TRUE(w.wall.expired);
    EXPECT_EQ(w.wall.bursts, 0);
    EXPECT_TRUE(w.a.rec->digs.empty());
}

TEST(FlameWall, RestsOnLandBendsShotsAndItsCasterSetsItOff) {
    WallArena w;
    w.wall.deploy_on_terrain(Point2{300, 100}, 0);
    w.wall.step();
    EXPECT_FALSE(w.wall.expired);
    EXPECT_EQ(w.wall.position.y, 300.0 - 7.0) << "the ring of radius 7 meets the ground";
    Projectile* p = test::shot_at(w.a.combat(), Point2{300, 200}, Point2{0, 4});
    w.wall.step();
    // Straight above the wall the loss is 2 at any height within reach, since the vertical offset
    // cancels out of the formula.
    EXPECT_EQ(p->vel_y, 4.0 - 2.0);
    const int hp = w.owner->hp;
    // Moving the caster onto the resting wall is enough to trigger it on the next step; he gets no
    // exemption as its owner.
    w.owner->position = Vec2{300, 280};
    w.wall.step();
    EXPECT_EQ(w.wall.bursts, 1);
    EXPECT_LT(w.owner->hp, hp) << "the burst spares nobody, the caster included";
}

TEST(FlameWall, StandsFiveOwnerTurnsAndTheSanctuarySparesIt) {
    WallArena w;
    for (int t = 1; t <= 4; ++t) {
        w.wall.tick_turn();
        EXPECT_FALSE(w.wall.expired) << t;
    }
    // The fifth turn start is the one that removes it, so four full rounds must pass with the wall
    // standing.
    w.wall.tick_turn();
    EXPECT_TRUE(w.wall.expired);
    EXPECT_TRUE(w.wall.spared_by_sanctuary());
    // This shield was never set up, so its answer must not depend on an owner or a record.
    FlameShieldEntity shield;
    EXPECT_FALSE(shield.spared_by_sanctuary());
}

// Both entities share one behaviour kind and are told apart by name. The casts give null if the
// registry falls back to another class, and the last check takes the route a real cast uses, from
// a shipped record through the deflector list.
TEST(FlameEntities, TheRecordsNamesMakeThem) {
    test::FormArena a;
    auto shield = BehaviorRegistry::create(BehaviorKind::DEFLECTION, FlameShieldEntity::NAME);
    auto wall = BehaviorRegistry::create(BehaviorKind::DEFLECTION, FlameWallEntity::NAME);
    EXPECT_NE(dynamic_cast<FlameShieldEntity*>(shield.get()), nullptr);
    EXPECT_NE(dynamic_cast<FlameWallEntity*>(wall.get()), nullptr);
    Player& p = a.seat(200, 300);
    DeflectionEntity* e = a.combat().deflectors._spawn_deflection_shield(0, UnitRef(&p), test::shipped("flame_shield"));
    EXPECT_NE(dynamic_cast<FlameShieldEntity*>(e), nullptr);
}

// Holding animates the wall while the game state stands still. Whatever hold_tick changes must
// therefore stay out of hash_into, or the two hashes would differ; the hold counter and the cell
// do change and are left out.
TEST(FlameEntities, HoldTicksMoveOnlyThePicture) {
    WallArena w;
    w.wall.deploy_on_terrain(Point2{300, 100}, 0);
    w.wall.step();
    std::vector<int64_t> before;
    w.wall.hash_into(before);
    const int cell = w.wall.cell();
    for (int i = 0; i < 5; ++i) w.wall.hold_tick(0.02);
    std::vector<int64_t> after;
    w.wall.hash_into(after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(w.wall._hold_ticks, 5);
    EXPECT_NE(w.wall.cell(), cell);
}

}  // namespace
}  // namespace qel
