/*
 * Exercises fields and shots that pull units and projectiles toward a centre. Each test seats
 * units in a fresh arena, places a field through void_field or hands a shot to a behaviour, then
 * advances it with a turn start, a field frame or a tick. Results are read from mover and shot
 * velocities, turn counters and the recorded digs. The black hole's core spell is set through a
 * static call, so it outlives an arena and tests clear it themselves.
 */
#include <gtest/gtest.h>

#include "core/PixelMover.h"
#include "fields/BlackHoleBehavior.h"
#include "fields/BlackHoleField.h"
#include "fields/FieldsFixture.h"
#include "fields/Hop.h"
#include "fields/VoidBombCollapse.h"
#include "fields/WellField.h"

namespace qel::test {
namespace {

// The combat takes ownership in add_field, so the returned pointer is valid only while the combat
// keeps the field. Owner and place are set before the handover.
template <class F>
F* void_field(Arena& a, Player& owner, Point2 at) {
    auto f = std::make_unique<F>();
    f->owner_player = UnitRef(&owner);
    f->place(at);
    return add_field(a.combat(), std::move(f));
}

Point2 mover_velocity(const Player& p) { return Point2{p.mover->vel_x, p.mover->vel_y}; }

// The hop a unit got, recovered from its start velocity over `steps`.
double hop_length(const Player& p, double steps) {
    // Undoes the ballistic arc. Over n steps the height changes by v.y * n + g * n * n / 2, so a
    // unit launched upward at a level target still yields a vertical part near 0. The square root
    // drops the direction, which callers must check themselves.
    const Point2 v = mover_velocity(p);
    const double sx = v.x * steps;
    const double sy = (v.y + Hop::UNIT_GRAVITY * steps / 2.0) * steps;
    return std::sqrt(sx * sx + sy * sy);
}

TEST(VoidPullHops, TheHopIsCutToTheDistanceLessEightAndNoneInsideTwelve) {
    struct Case {
        const char* name;
        double dist;
        int orb;
        double hole_hop;  // -1: not pulled
        double well_hop;
    };
    // The wanted hop is the distance less 8, cut to a cap. At 20 px that is 12 for both fields; at
    // 150 px the hole stops at 96 and the well at 40. With the orb at 100 the caps are 144 and 60,
    // so 150 px gives 142 from the hole, still under its cap, while 200 px gives 144.
    const Case cases[] = {
        {"inside 12 px", 11.9, 0, -1, -1},       {"at 20 px", 20.0, 0, 12.0, 12.0},
        {"far", 150.0, 0, 96.0, 40.0},           {"far with the orb", 150.0, 100, 142.0, 60.0},
        {"beyond the well", 170.0, 0, 96.0, -1}, {"beyond the well with the orb", 200.0, 100, 144.0, -1},
    };
    for (const Case& c : cases) {
        for (bool hole : {true, false}) {
            Arena a;
            a.rec->familiars = c.orb > 0;
            a.rec->void_orb = c.orb;
            Player& owner = a.seat(700, 300);
            Player& target = a.seat(300, 300);
            const Point2 at{target.position.x + c.dist, static_cast<double>(target.position.y)};
            if (hole) {
                BlackHoleField::set_core_spell(nullptr);
                void_field<BlackHoleField>(a, owner, at);
            } else {
                void_field<WellField>(a, owner, at);
            }
            // Seat 1 is the target, seated second; the hop is handed out at its turn start.
            turn_start(a.combat(), 1);
            const double want = hole ? c.hole_hop : c.well_hop;
            const double steps = hole ? BlackHoleField::HOP_TICKS : WellField::HOP_TICKS;
            if (want < 0) {
                EXPECT_EQ(mover_velocity(target), (Point2{0, 0})) << c.name << (hole ? " hole" : " well");
            } else {
                EXPECT_NEAR(hop_length(target, steps), want, 1e-3) << c.name << (hole ? " hole" : " well");
                // The field lies to the right of the target, so a push the wrong way shows up here
                // though its length would match.
                EXPECT_GT(target.mover->vel_x, 0.0) << c.name;
            }
        }
    }
}

TEST(VoidPullBend, ShotsBendTowardTheCentreInsideTheReachOnly) {
    struct Case {
        double dist;
        bool stuck;
        bool mine;
        bool bent;
    };
    // The reach includes 4.0 and excludes 384.0. The last two cases stand well inside it, so it is
    // the stuck or mine flag that stops the bend.
    for (const Case& c :
         {Case{3.9, false, false, false}, Case{4.0, false, false, true}, Case{383.9, false, false, true},
          Case{384.0, false, false, false}, Case{50, true, false, false}, Case{50, false, true, false}}) {
        Arena a(nullptr);
        Player& owner = a.seat(700, 300);
        BlackHoleField* f = void_field<BlackHoleField>(a, owner, Point2{500, 100});
        Projectile* p = still_shot(a.combat(), Point2{500 - c.dist, 100});
        p->is_stuck = c.stuck;
        p->is_mine = c.mine;
        f->field_frame(LastingField::TICK);
        if (c.bent) {
            // The pull fades linearly: at 4 px the factor is 1 - 4 / 384, about 0.99, and at 383.9
            // px about 0.00026. The tight tolerance keeps that tiny value distinct from no pull.
            EXPECT_NEAR(p->vel_x, BlackHoleField::PULL * (1.0 - c.dist / 384.0), 1e-12) << c.dist;
        } else {
            EXPECT_EQ(p->vel_x, 0.0) << c.dist;
        }
        EXPECT_EQ(p->vel_y, 0.0);
    }
}

TEST(BlackHoleTurns, TwoSeatsAreBittenFiveTimesAndTheCoreGrows) {
    Arena a;
    Player& owner = a.seat(100, 300);
    Player& other = a.seat(600, 300);
    auto core = blast_spell(10, 40.0);
    core->splash_damage = true;
    BlackHoleField::set_core_spell(core);
    Projectile* shot = still_shot(a.combat(), Point2{400, 100});
    shot->owner_player = UnitRef(&owner);
    BlackHoleBehavior().on_explode(*shot, Point2{400, 100}, 40.0);
    auto* f = dynamic_cast<BlackHoleField*>(a.combat().lasting_entities().at(0));
    ASSERT_NE(f, nullptr);
    int bites = 0;
    // Turn starts of both seats count. Six are sent and the differences summed, so one that leaves
    // turns_seen alone adds nothing. The field is read again after the last one, so a gone field
    // must not be freed inside turn_start.
    for (int seat : {1, 0, 1, 0, 1, 0}) {
        const int before = f->turns_seen;
        turn_start(a.combat(), seat);
        bites += f->turns_seen - before;
    }
    EXPECT_EQ(bites, 5);
    EXPECT_TRUE(f->field_gone());
    // The dig grows by 16 up to 64: 24, 40, 56, then 72 is cut to 64.
    EXPECT_EQ(a.rec->digs, (std::vector<double>{24, 40, 56, 64, 64, 64}));
    (void)other;
    BlackHoleField::set_core_spell(nullptr);
}

TEST(BlackHoleTurns, AGoneOwnerEndsItAtTheNextTurnStart) {
    Arena a;
    a.seat(100, 300);
    Creature* caster = minion_of(a, 0, Vec2{300, 280});
    auto f = std::make_unique<BlackHoleField>();
    f->owner_player = UnitRef(caster);
    f->place(Point2{400, 100});
    BlackHoleField* field = add_field(a.combat(), std::move(f));
    // The owner is removed before any turn start, so the field must notice the lost reference
    // first and end without counting a turn.
    a.m.remove_creature(*caster);
    turn_start(a.combat(), 1);
    EXPECT_TRUE(field->field_gone());
    EXPECT_EQ(field->turns_seen, 0);
}

TEST(VoidBombCollapse, CollapsesOnceAtThirtyStepsAndHoldsTheBomb) {
    Arena a;
    Player& w = a.seat(300, 300);
    Projectile* bomb = still_shot(a.combat(), Point2{w.position.x + 100.0, static_cast<double>(w.position.y)});
    bomb->vel_x = 2.0;
    // One frame above the threshold: the tick must leave the unit at rest. The fuse is set by hand
    // to hit both sides of the limit exactly.
    bomb->fuse_frames_remaining = 31;
    VoidBombCollapse beh;
    beh.tick(*bomb, LastingField::TICK);
    EXPECT_FALSE(beh._collapsed);
    EXPECT_EQ(mover_velocity(w), (Point2{0, 0}));
    bomb->fuse_frames_remaining = 30;
    beh.tick(*bomb, LastingField::TICK);
    EXPECT_TRUE(beh._collapsed);
    EXPECT_EQ(bomb->vel_x, 0.0);
    // The full 100 px offset is used here, without the 8 px the fields take off.
    const Point2 v = Hop::velocity(Point2{100, 0}, VoidBombCollapse::ARRIVE_TICKS);
    EXPECT_NEAR(w.mover->vel_x, v.x, 1e-5);
    EXPECT_NEAR(w.mover->vel_y, v.y, 1e-5);
    ASSERT_NE(beh._ring.get(), nullptr);
    const Point2 first = mover_velocity(w);
    // A second pull would restart the hop, so once collapsed the bomb must leave the unit's
    // velocity alone.
    beh.stuck_tick(*bomb);
    EXPECT_EQ(mover_velocity(w), first);
}

}  // namespace
}  // namespace qel::test
