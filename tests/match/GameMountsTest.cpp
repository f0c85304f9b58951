// Riding in a running match: who a mount wants, when the wanted rider is
// seated or set down, and the bodies that pass through each other meanwhile.

#include <gtest/gtest.h>

#include "MatchRig.h"
#include "core/MountRules.h"
#include "core/PixelMover.h"
#include "combat/Combat.h"
#include "combat/UnitRef.h"
#include "units/MinionMaker.h"

namespace qel {
namespace {

using json = nlohmann::json;
using test::MatchRig;

// Builds the summon spell in code, so the tests set each value the mount rules look at. Only
// flying differs between tests, and the spell's name is what the hit log prints for the creature.
SpellPtr mount_spell(bool flying) {
    auto s = std::make_shared<Spell>();
    s->spell_id = 1001;
    s->spell_name = "Pegasus";
    s->summon_creature = true;
    s->creature_type_id = MountRules::PEGASUS;
    s->creature_hp = 60;
    s->creature_size = 48;
    s->creature_is_mountable = true;
    s->creature_is_flying = flying;
    return s;
}

// Not marked as mountable: this creature serves as a rival rider for the pegasus, never as a
// second mount.
SpellPtr paladin_spell() {
    auto s = std::make_shared<Spell>();
    s->spell_id = 1002;
    s->spell_name = "Paladin";
    s->summon_creature = true;
    s->creature_type_id = MountRules::PALADIN;
    s->creature_hp = 60;
    s->creature_size = 32;
    return s;
}

// Places a unit's body and its simulated position together.
void put(Player& p, Vec2 at) {
    p.mover->set_position(at.x, at.y);
    p.position = at;
}
void put(Creature& c, Vec2 at) {
    c.mover->set_position(at.x, at.y);
    c.position = at;
}

// Leaves the unit airborne, unfrozen and without speed. A test that wants it moving or grounded
// must set that after this call, or it is overwritten here.
void hover(Creature& c, Vec2 at) {
    put(c, at);
    c.mover->vel_x = c.mover->vel_y = 0.0;
    c.mover->frozen = false;
    c.mover->on_ground = false;
}

// A two-seat match seen from seat 0. Creatures are summoned for seat 0 too, so rider and mount
// have the same owner. The pointers are null until start() has succeeded.
struct Duel {
    MatchRig rig{json{{"players", 2}, {"seed", 7}, {"turn_time", 0}}};
    Game* g = nullptr;
    Player* me = nullptr;
    bool start() {
        if (!rig.start()) return false;
        g = rig.game;
        me = g->player(0);
        // Also fails when the player has no body, so the tests may use me->mover without checking
        // it again.
        return me && me->mover;
    }
    Creature* summon(const SpellPtr& spell, Vec2 at) { return MinionMaker::summon(*g, *g, spell, 0, at); }
};

// Covers the whole path of a jump through a mount: nothing may happen while the wendrel rises
// through the pegasus, and the fall back onto it must seat it.
TEST(GameMounts, AWendrelJumpingUpPastItsPegasusIsSeatedOnTheWayDown) {
    Duel d;
    ASSERT_TRUE(d.start());
    Creature* peg = d.summon(mount_spell(true), d.me->position);
    ASSERT_NE(peg, nullptr);
    const Vec2 feet = MountRules::feet(d.me->riding());
    // Y grows downwards, so taking 64 from the feet puts the pegasus above the wendrel, in the way
    // of its jump.
    hover(*peg, DetMath::make(d.me->position.x, feet.y - 64.0));
    // Straight up and far: the body passes through the hovering pegasus.
    d.me->mover->jump(0.0, 9.0);
    bool seated_rising = false, ever_seated = false;
    for (int i = 0; i < 240 && !ever_seated; ++i) {
        // Repeated before each tick to take away any speed the last one gave the pegasus, so that
        // it does not fall while the wendrel is in the air.
        hover(*peg, peg->position);
        // Read before the tick, because the tick that seats the rider may change its speed as
        // well.
        const bool rising = d.me->mover->vel_y < 0.0;
        d.rig.tick();
        ever_seated = d.me->is_mounted;
        if (ever_seated && rising) seated_rising = true;
    }
    EXPECT_TRUE(ever_seated) << "the falling wendrel lands in the saddle";
    EXPECT_FALSE(seated_rising) << "never seated on the way up";
    // Seating links both sides, and each must point at the other.
    EXPECT_EQ(d.me->mount(), &peg->riding());
    EXPECT_EQ(peg->rider(), &d.me->riding());
}

// Three cases: a flyer at speed 0 is not mounted from the ground, the same flyer at speed 1 is,
// and a mount that does not fly is taken even at rest.
TEST(GameMounts, AGroundedUnitMountsAStillFlyerOnlyOnceItMoves) {
    struct Case {
        bool flying;
        double speed;
        bool seated;
    };
    for (const Case k : {Case{true, 0.0, false}, Case{true, 1.0, true}, Case{false, 0.0, true}}) {
        Duel d;
        ASSERT_TRUE(d.start());
        Creature* peg = d.summon(mount_spell(k.flying), d.me->position);
        ASSERT_NE(peg, nullptr);
        d.me->mover->on_ground = true;
        hover(*peg, DetMath::make(d.me->position.x + 10.0, d.me->position.y));
        // Must follow hover(), which sets the speed to zero.
        peg->mover->vel_x = k.speed;
        // Steps the mount rules alone. A full match tick would also move the bodies and could
        // change the speed and ground contact just set up.
        d.g->mounts().tick();
        EXPECT_EQ(d.me->is_mounted, k.seated) << "flying " << k.flying << " speed " << k.speed;
        // The mount always passes through its wanted rider; a grounded rider blocks it back.
        ASSERT_EQ(peg->mover->ignored_movers.size(), 1u);
        EXPECT_EQ(peg->mover->ignored_movers[0], d.me->mover.get());
        EXPECT_EQ(d.me->mover->ignored_movers.empty(), !k.seated);
    }
}

// The wendrel starts out seated, so the test also shows that holding the saddle gives no priority:
// the nearer feet win, and one step both sets down the old rider and seats the new one.
TEST(GameMounts, TheRiderWhoseFeetAreNearerTheMountIsWantedAndTheOtherSetDown) {
    Duel d;
    ASSERT_TRUE(d.start());
    Creature* peg = d.summon(mount_spell(false), d.me->position);
    Creature* pal = d.summon(paladin_spell(), d.me->position);
    ASSERT_NE(peg, nullptr);
    ASSERT_NE(pal, nullptr);
    const Vec2 at = DetMath::make(d.me->position.x, d.me->position.y);
    hover(*peg, at);
    // Seats directly, without the choice of a wanted rider, to get a known starting point.
    MountRules::seat(d.me->riding(), peg->riding());
    ASSERT_TRUE(d.me->is_mounted);
    // The paladin's feet on the pegasus's centre: nearer than the seated wendrel's.
    hover(*pal, DetMath::make(at.x, at.y - MountRules::size_of(pal->riding()) / 2));
    // hover() has just cleared this. A grounded unit may take this mount at rest because it does
    // not fly.
    pal->mover->on_ground = true;
    d.g->mounts().tick();
    EXPECT_FALSE(d.me->is_mounted) << "the wendrel is no longer the wanted rider";
    EXPECT_TRUE(d.me->mover->ignored_movers.empty()) << "a rider no mount wants passes through nobody";
    EXPECT_TRUE(pal->is_mounted);
    EXPECT_EQ(peg->rider(), &pal->riding());
}

// Each case seats the rider, spoils one condition and runs a single step of the mount rules. Game
// over is the exception: the step then leaves the rider where it is.
TEST(GameMounts, RidersAreSetDownWhenTheyMayNoLongerRideOrTheMountFails) {
    enum class Why { TOWER, MOUNT_DEAD, MOUNT_SINKING, APART, GAME_OVER };
    struct Case {
        Why why;
        bool still_mounted;
    };
    for (const Case k : {Case{Why::TOWER, false}, Case{Why::MOUNT_DEAD, false}, Case{Why::MOUNT_SINKING, false},
                         Case{Why::APART, false}, Case{Why::GAME_OVER, true}}) {
        Duel d;
        ASSERT_TRUE(d.start());
        Creature* peg = d.summon(mount_spell(false), d.me->position);
        ASSERT_NE(peg, nullptr);
        hover(*peg, d.me->position);
        MountRules::seat(d.me->riding(), peg->riding());
        ASSERT_TRUE(d.me->is_mounted);
        switch (k.why) {
            case Why::TOWER: d.me->is_in_tower = true; break;
            case Why::MOUNT_DEAD: peg->creature_hp = 0; break;
            case Why::MOUNT_SINKING: peg->sinking = true; break;
            // Moves body and position together, 200 to the side, so that both agree that the rider
            // has left its mount.
            case Why::APART: put(*d.me, DetMath::make(d.me->position.x + 200.0, d.me->position.y)); break;
            case Why::GAME_OVER: d.g->state().game_over = true; break;
        }
        d.g->mounts().tick();
        EXPECT_EQ(d.me->is_mounted, k.still_mounted) << static_cast<int>(k.why);
        // A dead or sinking mount wants no rider, so it must also stop passing through the one it
        // had.
        if (k.why == Why::MOUNT_DEAD || k.why == Why::MOUNT_SINKING) {
            EXPECT_TRUE(peg->mover->ignored_movers.empty());
        }
    }
}

TEST(GameMounts, ARiderKeepsPassingThroughItsMountWhileSeated) {
    Duel d;
    ASSERT_TRUE(d.start());
    Creature* peg = d.summon(mount_spell(false), d.me->position);
    ASSERT_NE(peg, nullptr);
    hover(*peg, d.me->position);
    MountRules::seat(d.me->riding(), peg->riding());
    // Full match ticks this time, so the seat and the pass-through must survive the movement of
    // both bodies as well.
    d.rig.tick(5);
    ASSERT_TRUE(d.me->is_mounted);
    ASSERT_EQ(d.me->mover->ignored_movers.size(), 1u);
    EXPECT_EQ(d.me->mover->ignored_movers[0], peg->mover.get());
    // The list holds the seated rider alone, with no entry for the mount.
    ASSERT_EQ(d.g->mounts().ignorers().size(), 1u);
    EXPECT_EQ(d.g->mounts().ignorers()[0].face, &d.me->riding());
}

TEST(GameMounts, TheHitLogNamesSeatsTowersAndMinionsByTheirSummons) {
    Duel d;
    ASSERT_TRUE(d.start());
    Creature* peg = d.summon(mount_spell(true), d.me->position);
    ASSERT_NE(peg, nullptr);
    // An empty reference still gets a printable name.
    EXPECT_EQ(Combat::_who(UnitRef()), "-");
    EXPECT_EQ(Combat::_who(UnitRef(d.me)), "seat 0");
    EXPECT_EQ(Combat::_who(UnitRef(peg)), "Pegasus of seat 0");
    auto tower = std::make_shared<Spell>();
    tower->spell_name = "Stone Tower";
    d.me->tower_spell = tower;
    // The tower's name comes from the player's tower spell, so the test sets both the spell and
    // the flag.
    d.me->is_in_tower = true;
    EXPECT_EQ(Combat::_who(UnitRef(d.me)), "seat 0 (in Stone Tower)");
    // Without its summon spell the creature falls back to its own name, still followed by its
    // owner's seat.
    peg->summon_spell.reset();
    EXPECT_EQ(Combat::_who(UnitRef(peg)), peg->name() + " of seat 0");
}

}  // namespace
}  // namespace qel
