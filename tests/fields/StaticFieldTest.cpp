/*
 * Tests the static field, which hangs shots in the air and later lets them fly on. A field step
 * takes shots from the container's live list into the field's own held list; release puts them
 * back with their speed and ends the field. The owner matters throughout: its health keeps the
 * field up, its turn starts count towards the end, and a carried field follows its position. Most
 * tests call field_frame with one whole step, which avoids the uneven frame clock, and the others
 * run real frames where the container's order matters.
 */
#include <gtest/gtest.h>

#include "fields/FieldsFixture.h"
#include "fields/StaticBallBehavior.h"
#include "fields/StaticField.h"
#include "fields/StaticShieldBehavior.h"

namespace qel::test {
namespace {

// Owner, follow flag, turn count and place are set before the container takes the field over. The
// returned pointer is borrowed and dies with the first frame step after a release.
StaticField* field_at(Arena& a, Player& owner, Point2 at, bool follow = false, int count = 1) {
    auto f = std::make_unique<StaticField>();
    f->owner_player = UnitRef(&owner);
    f->follow_owner = follow;
    f->turn_count = count;
    f->place(at);
    return add_field(a.combat(), std::move(f));
}

// Compares identity, not content. A held shot is missing from this list, which is what keeps the
// container from moving it.
bool listed(const Combat& c, const Projectile* p) {
    for (const auto& r : c.active_projectiles)
        if (r.get() == p) return true;
    return false;
}

TEST(StaticFieldFreeze, TheRimIsOutsideAndEveryKindIsJudged) {
    struct Case {
        const char* name;
        double dx;
        bool mine;
        bool owns_movement;
        bool freezable_behaviour;
        bool frozen;
    };
    // The distance test is strict, so exactly 128 px is outside. Mines are left alone, and so are
    // shots moved by their behaviour, unless that behaviour declares itself freezable.
    const Case cases[] = {
        {"exactly 128 px", 128.0, false, false, false, false},
        {"127.9 px", 127.9, false, false, false, true},
        {"a mine", 10.0, true, false, false, false},
        {"behaviour-moved", 10.0, false, true, false, false},
        {"behaviour-moved but freezable", 10.0, false, true, true, true},
    };
    for (const Case& c : cases) {
        Arena a(nullptr);
        Player& w = a.seat(600, 300);
        StaticField* f = field_at(a, w, Point2{200, 100});
        auto spell = blast_spell();
        spell->behavior_owns_movement = c.owns_movement;
        Projectile* p = still_shot(a.combat(), Point2{200 + c.dx, 100}, spell);
        p->is_mine = c.mine;
        if (c.freezable_behaviour) {
            // The flag sits on the behaviour node, so this case needs one; the other cases leave
            // the flag unset.
            p->behavior_node = std::make_unique<ProjectileBehavior>();
            p->behavior_node->static_freezable = true;
        }
        f->field_frame(LastingField::TICK);
        EXPECT_EQ(p->static_frozen, c.frozen) << c.name;
        EXPECT_EQ(listed(a.combat(), p), !c.frozen) << c.name;
        EXPECT_EQ(f->_held.size(), c.frozen ? 1u : 0u) << c.name;
    }
}

TEST(StaticFieldFreeze, AHeldShotTakesNoStepsAndFliesOnWithItsSpeed) {
    Arena a(nullptr);
    Player& w = a.seat(600, 300);
    Projectile* p = still_shot(a.combat(), Point2{200, 100});
    p->vel_x = 3.0;
    StaticField* f = field_at(a, w, Point2{210, 100});
    // The field's clock gives no step on its first frame and one on the second, so the shot flies
    // freely for a while before it is caught. That is why its hanging place is read afterwards and
    // not assumed.
    a.combat().frame_step();  // the shot moves first, the field has not stepped yet
    a.combat().frame_step();
    ASSERT_TRUE(p->static_frozen);
    const Point2 hung = p->position;
    const int64_t ticks = p->tick_count;
    for (int i = 0; i < 30; ++i) a.combat().frame_step();
    EXPECT_EQ(p->position, hung);
    EXPECT_EQ(p->tick_count, ticks);
    // No time may gather while the shot hangs; otherwise it would leap ahead by the saved steps on
    // release.
    EXPECT_EQ(p->accumulator(), 0.0);
    f->_release();
    EXPECT_TRUE(f->_released);
    EXPECT_FALSE(p->static_frozen);
    EXPECT_TRUE(listed(a.combat(), p));
    EXPECT_EQ(p->vel_x, 3.0);
    // Release only marks the field as finished; this frame removes it, and f must not be used
    // afterwards.
    a.combat().frame_step();
    EXPECT_TRUE(a.combat().lasting_entities().empty());
}

TEST(StaticFieldFreeze, TheSecondOfTwoFieldsTakesAShotOnlyOnceTheFirstLetsGo) {
    Arena a(nullptr);
    Player& w = a.seat(600, 300);
    StaticField* first = field_at(a, w, Point2{200, 100});
    StaticField* second = field_at(a, w, Point2{260, 100});
    Projectile* p = still_shot(a.combat(), Point2{230, 100});
    // The shot is 30 px from both centres, so the order of these two calls decides who gets it.
    // Once held it is off the live list, where the second field cannot find it until the first one
    // releases it.
    first->field_frame(LastingField::TICK);
    second->field_frame(LastingField::TICK);
    EXPECT_EQ(first->_held.size(), 1u);
    EXPECT_TRUE(second->_held.empty());
    first->_release();
    second->field_frame(LastingField::TICK);
    EXPECT_EQ(second->_held.size(), 1u);
    EXPECT_TRUE(p->static_frozen);
}

TEST(StaticFieldOwner, NoHealthLeftLetsEverythingGoAtTheNextStep) {
    Arena a(nullptr);
    Player& w = a.seat(600, 300);
    StaticField* f = field_at(a, w, Point2{200, 100});
    Projectile* p = still_shot(a.combat(), Point2{200, 100});
    f->field_frame(LastingField::TICK);
    ASSERT_TRUE(p->static_frozen);
    // Setting health to 0 does nothing by itself; the field notices at its next step.
    w.hp = 0;
    f->field_frame(LastingField::TICK);
    EXPECT_TRUE(f->_released);
    EXPECT_FALSE(p->static_frozen);
}

TEST(StaticFieldOwner, AMinionOwnerIsJudgedByItsCreatureHealth) {
    Arena a(nullptr);
    a.seat(600, 300);
    Creature* c = minion_of(a, 0, Vec2{300, 280});
    ASSERT_NE(c, nullptr);
    auto f = std::make_unique<StaticField>();
    f->owner_player = UnitRef(c);
    f->place(Point2{200, 100});
    StaticField* field = add_field(a.combat(), std::move(f));
    field->field_frame(LastingField::TICK);
    EXPECT_FALSE(field->_released);
    // A minion keeps its health in creature_hp, so the field must read that when its owner is a
    // creature. The step before this line shows that a healthy minion keeps the field up.
    c->creature_hp = 0;
    field->field_frame(LastingField::TICK);
    EXPECT_TRUE(field->_released);
}

TEST(StaticFieldTurns, TheBallEndsAtTheSecondOwnerTurnAndTheShieldAtTheThird) {
    // The count rises by one at each owner turn and the field ends when it gets to 3: from 1 it
    // goes 2, 3, from 0 it goes 1, 2, 3. If the other seat's openings counted too, a start of 1
    // would already end in the first round.
    for (const auto& [start, ends_after] : {std::pair{1, 2}, std::pair{0, 3}}) {
        Arena a(nullptr);
        Player& w = a.seat(100, 300);
        a.seat(600, 300);
        StaticField* f = field_at(a, w, Point2{200, 100}, false, start);
        int owner_turns = 0;
        // The limit of five rounds keeps a field that fails to end from hanging the test.
        while (!f->_released && owner_turns < 5) {
            turn_start(a.combat(), 1);
            turn_start(a.combat(), 0);
            ++owner_turns;
        }
        EXPECT_EQ(owner_turns, ends_after) << "start " << start;
    }
}

TEST(StaticFieldShield, TheCasterCarriesTheFieldAndWhatItHolds) {
    Arena a(nullptr);
    Player& w = a.seat(200, 300);
    StaticField* f = field_at(a, w, Point2::of(w.position), true, 0);
    Projectile* p = still_shot(a.combat(), Point2{w.position.x + 50.0, static_cast<double>(w.position.y)});
    f->field_frame(LastingField::TICK);
    ASSERT_TRUE(p->static_frozen);
    const Point2 before = p->position;
    w.position.x += 40;
    // A following field first finds its owner 40 px further on and then moves the held shot by the
    // same 40 px, so the shot keeps its place within the field.
    f->field_frame(LastingField::TICK);
    EXPECT_EQ(f->centre, Point2::of(w.position));
    EXPECT_EQ(p->position.x, before.x + 40);
    EXPECT_EQ(p->position.y, before.y);
}

TEST(StaticFieldSanctuary, TheCleanseReleasesFieldsInsideItsReachOnly) {
    Arena a(nullptr);
    Player& w = a.seat(600, 300);
    StaticField* near = field_at(a, w, Point2{200, 100});
    StaticField* far = field_at(a, w, Point2{328, 100});
    // The reach is passed squared. The far field's centre is exactly 128 px away and stays, so the
    // comparison is strict; the result counts the released fields.
    EXPECT_EQ(a.combat()._sanctuary_release_fields(Point2{200, 100}, 128.0 * 128.0), 1);
    EXPECT_TRUE(near->_released);
    EXPECT_FALSE(far->_released);
}

TEST(StaticFieldHold, AFreezeTurnsTheAuraButNotTheCounter) {
    Arena a(nullptr);
    Player& w = a.seat(600, 300);
    StaticField* f = field_at(a, w, Point2{200, 100});
    f->field_frame(LastingField::TICK);
    EXPECT_EQ(f->_counter, 28);
    EXPECT_EQ(f->aura_frame(), 0);
    // A freeze step moves the picture's own count and leaves _counter at 28. One field step and
    // two freeze steps make 3 * 28 = 84, and 8 * 84 / 256 is 2 in whole numbers; after the first
    // step alone, 8 * 28 / 256 is still 0.
    f->hold_tick(LastingField::TICK);
    f->hold_tick(LastingField::TICK);
    EXPECT_EQ(f->_counter, 28);
    EXPECT_EQ(f->aura_frame(), 8 * 84 / 256);
}

TEST(StaticBehaviours, TheBallLeavesAStandingFieldAndTheShieldOneOnItsCaster) {
    Arena a(nullptr);
    Player& w = a.seat(300, 300);
    Projectile* ball = still_shot(a.combat(), Point2{100, 100});
    ball->owner_player = UnitRef(&w);
    StaticBallBehavior().on_explode(*ball, Point2{120, 90}, 40.0);
    Projectile* orphan = still_shot(a.combat(), Point2{100, 100});
    // A ball without an owner leaves no field, which is why just two are found below.
    StaticBallBehavior().on_explode(*orphan, Point2{120, 90}, 40.0);

    // The shield shot hangs at a point of its own, so the check on the carried field's centre
    // shows that it comes from the caster and not from the shot.
    Projectile* shield = still_shot(a.combat(), Point2{300, 280});
    shield->owner_player = UnitRef(&w);
    StaticShieldBehavior beh;
    beh.setup(*shield);
    EXPECT_FALSE(shield->monitoring);
    // One tick is the shield shot's whole life: it puts the field on the caster, counts as
    // exploded and is due to be freed.
    beh.tick(*shield, LastingField::TICK);
    EXPECT_TRUE(shield->has_exploded);
    EXPECT_TRUE(shield->due_free());

    const auto fields = a.combat().lasting_entities();
    ASSERT_EQ(fields.size(), 2u);
    auto* standing = dynamic_cast<StaticField*>(fields[0]);
    auto* carried = dynamic_cast<StaticField*>(fields[1]);
    ASSERT_TRUE(standing && carried);
    EXPECT_EQ(standing->centre, (Point2{120, 90}));
    EXPECT_EQ(standing->turn_count, 1);
    EXPECT_FALSE(standing->follow_owner);
    EXPECT_EQ(carried->centre, Point2::of(w.position));
    EXPECT_EQ(carried->turn_count, 0);
    EXPECT_TRUE(carried->follow_owner);
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

TEST(StaticFieldRelease, AShotLetGoInsideAUnitHitsItAtTheEndOfTheFrame) {
    Arena a;
    Player& owner = a.seat(100, 300);
    Player& target = a.seat(500, 300);
    auto f = std::make_unique<StaticField>();
    f->owner_player = UnitRef(&owner);
    f->place(Point2::of(target.position));
    StaticField* field = add_field(a.combat(), std::move(f));
    Projectile* p = still_shot(a.combat(), Point2::of(target.position));
    field->field_frame(LastingField::TICK);
    ASSERT_TRUE(p->static_frozen);
    // The shot hangs right on the target, yet release does not strike it at once. The hit is
    // queued and lands when the deferred calls run, so code that releases a field must not expect
    // the damage to be there on return.
    field->_release();
    EXPECT_FALSE(p->has_exploded);
    a.combat().run_deferred();
    EXPECT_TRUE(p->has_exploded);
}

}  // namespace
}  // namespace qel::test
