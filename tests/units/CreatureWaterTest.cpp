/*
 * Drops minions into the sea of the shore arena and checks which float, freeze, sink or drown,
 * then covers flight pushes and riding. Sea supplies the arena, and Riding a seated pair with the
 * rider selected. The tests let the match tick and read the results from the creature, its mover
 * and the terrain. They hold raw Creature pointers while the match does the freeing, so the number
 * of ticks between a death and its checks matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/MountRules.h"
#include "units/CreatureFixture.h"
#include "units/MinionMaker.h"

namespace qel {

using test::minion_spell;
using test::Sample;

namespace {

// The shore: ground left of x = 120, the sea beyond; surface 208, floor 240.
struct Sea : test::MinionWorld {
    Sea() : MinionWorld(test::shore()) {}
    Creature* drop(int type, int hp, Vec2 at, int size = 32) {
        return make(minion_spell("Summon Minion", type, hp, size), at);
    }
    // The condition is tested before each tick, so one already met costs none, and the world is
    // left just after the tick that met it. Running out of ticks is no failure by itself and
    // returns limit + 1, so callers check the condition again.
    int until(const std::function<bool()>& done, int limit = 2000) {
        int n = 0;
        while (!done() && n++ < limit) m.tick(test::idle());
        return n;
    }
};

}  // namespace

TEST(CreatureWater, AFrostGiantFreezesOnceKeepsThreeThenSinksUnlessItsIceHolds) {
    test::white_ice_sheet();
    Sea s;
    Creature* giant = s.drop(CreatureTypes::FROST_GIANT, 8, Vec2{300.0f, 150.0f});
    s.run(200);
    // The freeze drains 8 down to 3 and leaves it there while the ice carries the giant.
    EXPECT_EQ(giant->creature_hp, 3);
    EXPECT_FALSE(giant->sinking);
    EXPECT_FALSE(giant->skids());
    EXPECT_TRUE(s.m.terrain()->is_solid(300, 208));
    // Without its ice the water takes it.
    s.m.terrain()->destroy_circle(Vec2{300.0f, 215.0f}, 30.0);
    // The ice was cut out directly, so the mover is told to look at its footing again. At 3 points
    // the giant freezes nothing more, and starting to sink costs no hit points.
    giant->mover->check_should_fall();
    s.until([&] { return giant->sinking; }, 300);
    EXPECT_TRUE(giant->sinking);
    EXPECT_EQ(giant->creature_hp, 3);
}

TEST(CreatureWater, IceWithinThreePixelsStopsTheFreezeAndTheDrain) {
    test::white_ice_sheet();
    Sea s;
    // The strip lies exactly three pixels under the surface of 208, near enough to count as ice
    // already there, so the giant keeps its 8 points.
    for (int x = 260; x < 340; ++x) s.m.terrain()->terrain_image->set_pixel(x, 211, Color8{200, 220, 255, 255});
    s.m.terrain()->init_from_image(s.m.terrain()->terrain_image);
    Creature* giant = s.drop(CreatureTypes::FROST_GIANT, 8, Vec2{300.0f, 150.0f});
    s.run(200);
    EXPECT_EQ(giant->creature_hp, 8);
    EXPECT_FALSE(s.m.terrain()->is_solid(300, 208));
}

TEST(CreatureWater, ATrollBeyondTheSideFallsAndFarOutDrownsSwimming) {
    Sea s;
    Creature* troll = s.drop(CreatureTypes::WATER_TROLL, 50, Vec2{300.0f, 150.0f});
    s.run(200);
    EXPECT_TRUE(troll->is_floating());
    EXPECT_NEAR(troll->mover->pos_y + troll->mover->radius, 224.0, 0.01);
    // The picture is 600 wide, so at 605 there is no water floor to hold the troll and it starts
    // to fall.
    troll->mover->set_position(605.0, troll->mover->pos_y);
    s.run(3);
    EXPECT_TRUE(std::isinf(troll->mover->water_floor_y));
    EXPECT_FALSE(troll->mover->on_ground);
    EXPECT_FALSE(troll->is_floating());

    Creature* far = s.drop(CreatureTypes::WATER_TROLL, 50, Vec2{300.0f, 150.0f});
    s.run(200);
    far->mover->set_position(600.0 + 640.0 + 17.0, far->mover->pos_y);
    // Drowned in this tick; the match frees it at the start of the next.
    s.run(1);
    EXPECT_EQ(far->creature_hp, 0);
    EXPECT_TRUE(far->has_tag("drowned"));
}

TEST(CreatureWater, TheTreeDrownsOnTheTickItsCentrePassesTheSurface) {
    Sea s;
    Creature* tree = s.m.plant_seed(minion_spell("Plant Seed", 0, 60, 48), 0, Vec2{300.0f, 100.0f});
    ASSERT_NE(tree, nullptr);
    int guard = 0;
    while (tree->creature_hp > 0 && guard++ < 600) {
        // The height is read before the tick because the drowning check judges that position, not
        // the one after moving: with y up to 208 the tree lives through the tick, beyond 208 it
        // dies in it.
        const double before = tree->mover->get_visual_y();
        s.m.tick(test::idle());
        if (tree->creature_hp > 0) {
            EXPECT_LE(before, 208.0);
        } else {
            EXPECT_GT(before, 208.0);
        }
    }
    EXPECT_EQ(tree->creature_hp, 0);
    EXPECT_FALSE(tree->sinking);
    EXPECT_EQ(s.m.drowned.size(), 1u);
}

TEST(CreatureWater, TheGolemSinksAtFiftyPixelsASecondAndDrownsBelowTheFloor) {
    Sea s;
    Creature* golem = s.drop(CreatureTypes::ROCK_GOLEM, 80, Vec2{300.0f, 150.0f});
    s.until([&] { return golem->sinking; });
    ASSERT_TRUE(golem->sinking);
    const double y0 = golem->position.y;
    // Six ticks of 1/60 s are 0.1 s, and 50 pixels a second makes that 5.
    s.run(6);
    EXPECT_NEAR(golem->position.y - y0, 5.0, 1e-3);
    s.until([&] { return golem->creature_hp <= 0; });
    EXPECT_EQ(golem->creature_hp, 0);
    // The body drowns once its bottom reaches 240 + 128 = 368. A tick sinks it by about 0.83, so
    // it cannot be a whole pixel further.
    EXPECT_GE(golem->position.y + golem->mover->radius, 240.0 + 128.0);
    EXPECT_LT(golem->position.y + golem->mover->radius, 240.0 + 128.0 + 1.0);
    EXPECT_TRUE(golem->has_tag("drowned"));
    s.run(1);
    EXPECT_TRUE(s.m.creatures().empty());
}

TEST(CreatureWater, AFlierPushesTwoThenSix) {
    Sea s;
    SpellPtr sp = minion_spell("Summon Flier", 4);
    sp->creature_is_flying = true;
    Creature* f = s.make(sp, Vec2{60.0f, 60.0f});
    ASSERT_TRUE(f->mover->flight_mode);
    f->facing_right = false;
    s.m.tick(Sample().hold("move_right"));
    // The tick may already have pushed the flier, so speed and timer are cleared to start from
    // rest; the held key stays in force for the direct calls.
    f->mover->vel_x = 0.0;
    f->mover->vel_y = 0.0;
    f->_fly_rearm_timer = 0.0;
    f->fly_move(1.0 / 60.0);
    EXPECT_EQ(f->mover->vel_x, 2.0);
    EXPECT_TRUE(f->facing_right);
    EXPECT_EQ(f->_fly_rearm_timer, 0.4);
    // The timer was just set to 0.4 s and one tick does not run it down, so this call gives no
    // push.
    f->mover->vel_x = 0.0;
    f->fly_move(1.0 / 60.0);
    EXPECT_EQ(f->mover->vel_x, 0.0);
    f->_fly_rearm_timer = 0.0;
    // From rest a push adds 2; with 0.4 already on it adds 6, giving 6.4.
    f->mover->vel_x = 0.4;
    f->fly_move(1.0 / 60.0);
    EXPECT_EQ(f->mover->vel_x, 6.4);
    f->_fly_rearm_timer = 0.0;
    f->mover->vel_x = 0.0;
    f->mover->vel_y = 0.0;
    for (int i = 0; i < 4; ++i) f->fly_move(1.0 / 60.0);
    EXPECT_LE(f->mover->vel_x, Creature::FLIGHT_MAX_SPEED);
}

namespace {

struct Riding : test::MinionWorld {
    Riding() {
        SpellPtr peg = minion_spell("Summon Pegasus", CreatureTypes::PEGASUS, 80, 48);
        peg->creature_is_mountable = true;
        mount = make(peg, Vec2{200.0f, 150.0f});
        // The mount is settled before the rider is made, so that the rider is seated on a mount
        // that stands still.
        settle(mount);
        rider = make(minion_spell("Recall Device", CreatureTypes::RECALL_DEVICE, 30, 24), Vec2{200.0f, 100.0f});
        MountRules::seat(rider->riding(), mount->riding());
        // The match's mounts pass lets the two bodies pass through each other.
        mount->mover->ignored_movers.push_back(rider->mover.get());
        rider->mover->ignored_movers.push_back(mount->mover.get());
        m.select(rider);
        run(2);
    }
    Creature* mount = nullptr;
    Creature* rider = nullptr;
};

}  // namespace

TEST(CreatureRiding, TheRiderSitsOnTheSeatAndTurnsOnlyWhenTheMountMoved) {
    Riding r;
    ASSERT_TRUE(r.rider->is_mounted);
    EXPECT_EQ(r.rider->mount(), &r.mount->riding());
    EXPECT_EQ(r.mount->rider(), &r.rider->riding());
    EXPECT_EQ(r.rider->position, MountRules::seat_centre(r.mount->riding(), r.rider->riding()));
    // A still mount lets the rider face where it likes.
    r.m.tick(Sample().hold("move_left"));
    EXPECT_FALSE(r.rider->facing_right);
    r.run(3);
    EXPECT_FALSE(r.rider->facing_right);
    // A moving mount turns it its way.
    r.mount->set_move_intent(1.0);
    r.run(3);
    EXPECT_TRUE(r.rider->facing_right);
}

TEST(CreatureRiding, ARecallDeviceJumpsOffHighAndLongButNotWhileStunned) {
    {
        Riding r;
        r.m.tick(Sample().press("high_jump"));
        EXPECT_FALSE(r.rider->is_mounted);
        EXPECT_EQ(r.mount->rider(), nullptr);
        EXPECT_TRUE(r.rider->is_jumping);
        EXPECT_EQ(r.rider->mover->vel_x, 2.0);
        // Up is negative. Gravity may already have slowed the launch within the tick, so the
        // vertical speed is checked against a bound and not an exact value.
        EXPECT_LE(r.rider->mover->vel_y, -7.5);
    }
    {
        Riding r;
        r.m.tick(Sample().press("turn_around"));
        ASSERT_FALSE(r.rider->facing_right);
        r.m.tick(Sample().press("long_jump"));
        EXPECT_FALSE(r.rider->is_mounted);
        EXPECT_EQ(r.rider->mover->vel_x, -4.0);
        EXPECT_LE(r.rider->mover->vel_y, -3.5);
        EXPECT_GE(r.rider->mover->vel_y, -4.0);
    }
    {
        Riding r;
        r.rider->set_stunned(true);
        r.m.tick(Sample().press("high_jump"));
        EXPECT_TRUE(r.rider->is_mounted);
    }
}

TEST(CreatureRiding, ASinkingMountDropsItsRiderOnItsFirstSinkingTick) {
    Sea s;
    SpellPtr peg = minion_spell("Summon Pegasus", CreatureTypes::PEGASUS, 80, 48);
    peg->creature_is_mountable = true;
    Creature* mount = s.make(peg, Vec2{300.0f, 150.0f});
    Creature* rider = s.make(minion_spell("Recall Device", CreatureTypes::RECALL_DEVICE, 30, 24), Vec2{300.0f, 100.0f});
    MountRules::seat(rider->riding(), mount->riding());
    // The wait ends right after the first sinking tick, so the rider must have been dropped and
    // unfrozen within that same tick.
    s.until([&] { return mount->sinking; });
    ASSERT_TRUE(mount->sinking);
    EXPECT_FALSE(rider->is_mounted);
    EXPECT_EQ(mount->rider(), nullptr);
    EXPECT_FALSE(rider->mover->frozen);
}

TEST(CreatureRiding, AFreedMountOrRiderIsDroppedWithoutACrash) {
    Riding r;
    Creature* mount = r.mount;
    // The creature is taken off the match's list first, or the next tick would still reach it; the
    // cast is needed because creatures() gives a read-only view. After remove_child the local
    // pointer must not be used.
    std::erase(const_cast<std::vector<Creature*>&>(r.m.creatures()), mount);
    mount->release_mover();
    mount->parent()->remove_child(mount);
    r.run(2);
    EXPECT_FALSE(r.rider->is_mounted);
    EXPECT_EQ(r.rider->mount(), nullptr);

    Riding q;
    Creature* rider = q.rider;
    std::erase(const_cast<std::vector<Creature*>&>(q.m.creatures()), rider);
    rider->release_mover();
    rider->parent()->remove_child(rider);
    q.run(2);
    EXPECT_EQ(q.mount->rider(), nullptr);
    EXPECT_EQ(q.mount->dismount_rider(), nullptr);
}

TEST(CreatureRiding, AReplayedMinionWithoutAMoverOnlyRedraws) {
    test::MinionWorld w;
    MinionMaker::ReplayFields f;
    f.creature_type_id = CreatureTypes::DWARF;
    f.summon_spell = minion_spell("Summon Dwarf", 1);
    f.position = Vec2{50.0f, 50.0f};
    Creature* c = MinionMaker::replay(w.m, w.m, f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mover, nullptr);
    EXPECT_EQ(c->creature_type, "dwarf");
    // None of these calls has a mover to act on, so each must return without effect; the later
    // ticks keep the replayed position as well.
    c->apply_knockback(Vec2{1.0f, 0.0f}, 5.0);
    c->set_move_intent(1.0);
    c->fly_move(1.0 / 60.0);
    w.run(3);
    EXPECT_EQ(c->position, (Vec2{50.0f, 50.0f}));
    EXPECT_FALSE(c->is_floating());
}

}  // namespace qel
