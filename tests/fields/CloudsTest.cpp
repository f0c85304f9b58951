/*
 * Checks the two lasting clouds, gas that bites at turn starts and smoke that covers a disc, from
 * the rim of their reach to the turn that ends them. Each cloud is handed to the combat container,
 * which owns it, while the test keeps a raw pointer to read. Time passes through turn starts
 * delivered by hand. No frame step runs here, and it is a frame step that frees an ended field, so
 * a cloud can still be read after it has ended.
 */
#include <gtest/gtest.h>

#include "fields/ChokeBallBehavior.h"
#include "fields/ChokeCloud.h"
#include "fields/FieldsFixture.h"
#include "fields/SmokeBombBehavior.h"
#include "fields/SmokeCloud.h"
#include "rules/StandardRules.h"

namespace qel::test {
namespace {

// Owner and centre are set before the cloud moves into the container; the returned pointer is
// borrowed. An owner of -1 stands for no owner.
ChokeCloud* choke_at(Arena& a, Point2 at, int owner) {
    auto c = std::make_unique<ChokeCloud>();
    c->owner_index = owner;
    c->place(at);
    return add_field(a.combat(), std::move(c));
}

TEST(ChokeCloudBite, TwoSeatsAreBittenFiveTimesAndTheOwnersThirdTurnEndsIt) {
    Arena a;
    Player& owner = a.seat(100, 300);
    Player& other = a.seat(600, 300);
    ChokeCloud* c = choke_at(a, Point2::of(other.position), 0);
    const int start = other.hp;
    // The cast is in the owner's turn; then the other, the owner, ...
    int turns = 0;
    // A unit in the cloud is bitten whichever seat's turn opens, so the openings 1, 0, 1, 0, 1
    // give five bites. The sixth opening is the owner's third: it ends the cloud without a bite,
    // and the seventh entry is left unused by the break.
    for (int seat : {1, 0, 1, 0, 1, 0, 1}) {
        if (c->field_gone()) break;
        turn_start(a.combat(), seat);
        ++turns;
    }
    EXPECT_TRUE(c->field_gone());
    EXPECT_EQ(turns, 6);
    EXPECT_EQ(start - other.hp, 5 * ChokeCloud::DAMAGE);
    (void)owner;
}

TEST(ChokeCloudBite, TheRimIsInsideAndTheBiteHasNoCaster) {
    // The rim belongs to the cloud: a centre 80.0 px away bites and one 80.01 px away does not.
    // Owner -1 shows that a bite needs no caster.
    for (const auto& [dx, bitten] : {std::pair{80.0, true}, std::pair{80.01, false}}) {
        Arena a;
        Player& w = a.seat(400, 300);
        const int start = w.hp;
        choke_at(a, Point2{w.position.x - dx, static_cast<double>(w.position.y)}, -1);
        turn_start(a.combat(), 0);
        EXPECT_EQ(start - w.hp, bitten ? ChokeCloud::DAMAGE : 0) << dx;
    }
}

TEST(ChokeCloudBite, AnOwnerlessCloudNeverCountsATurn) {
    Arena a;
    Player& w = a.seat(400, 300);
    ChokeCloud* c = choke_at(a, Point2::of(w.position), -1);
    for (int i = 0; i < 8; ++i) turn_start(a.combat(), i % 2);
    EXPECT_FALSE(c->field_gone());
    EXPECT_EQ(c->_turns_seen, 0);
}

TEST(ChokeCloudBite, TheRecordIsTheGasOfTheAchievements) {
    const Spell s = ChokeCloud::bite_record();
    EXPECT_EQ(s.damage_min, 5);
    EXPECT_EQ(s.damage_max, 5);
    EXPECT_FALSE(s.terrain_damage);
    EXPECT_EQ(s.spell_name, "Choking Gas");
    EXPECT_EQ(s.tags.at("ach_spell"), 198);
    EXPECT_EQ(s.tags.at("gas"), 1);
}

TEST(ChokeCloudDispel, TheSanctuaryReachesCentresCloserThanItsReachPlusTheRadius) {
    Arena a(nullptr);
    ChokeCloud* near = choke_at(a, Point2{100 + 207.9, 100}, 0);
    ChokeCloud* rim = choke_at(a, Point2{100, 100 + 208.0}, 0);
    // Reach 128 plus the cloud's radius of 80 gives 208, compared strictly: the centre at 207.9 is
    // dispelled, the one at exactly 208 stays. The return value counts the dispelled clouds.
    EXPECT_EQ(a.combat()._sanctuary_dispel_clouds(Point2{100, 100}, 128.0), 1);
    EXPECT_TRUE(near->field_gone());
    EXPECT_FALSE(rim->field_gone());
}

TEST(ChokeCloudLayout, TheSameCentreLaysOutTheSamePuffs) {
    Arena a(nullptr);
    // Both centres share the whole parts 300 and 200, while rounding would tell them apart.
    // Neither the fraction nor the owner may change where the puffs sit.
    ChokeCloud* one = choke_at(a, Point2{300.2, 200.7}, 0);
    ChokeCloud* two = choke_at(a, Point2{300.9, 200.1}, 1);
    ASSERT_EQ(one->puffs.size(), 22u);
    EXPECT_EQ(one->bubbles.size(), 13u);
    for (size_t i = 0; i < one->puffs.size(); ++i) EXPECT_EQ(one->puffs[i].home_x, two->puffs[i].home_x);
}

TEST(SmokeCloudRules, HoldsItsDiscAndEndsAtTheOwnersSecondTurn) {
    Arena a(nullptr);
    fields::SmokeCloud* c = fields::SmokeCloud::make(a.combat(), Point2{200, 200}, 0, 96.0, 2);
    fields::SmokeCloud* later = fields::SmokeCloud::make(a.combat(), Point2{220, 200}, 1, 72.0, 3);
    EXPECT_LT(c->born, later->born);
    EXPECT_EQ(c->puffs.size(), 22u);
    EXPECT_EQ(later->puffs.size(), 14u);
    EXPECT_TRUE(c->holds(Point2{296, 200}));
    EXPECT_FALSE(c->holds(Point2{296.01, 200}));
    EXPECT_EQ(fields::SmokeCloud::live(a.combat()).size(), 2u);
    // Turn starts of the other seat do not age a cloud. Seat 0 opens twice, which uses up the
    // first cloud's 2 turns; seat 1 has also opened twice, which leaves the second cloud one of
    // its 3.
    turn_start(a.combat(), 1);
    turn_start(a.combat(), 0);
    EXPECT_FALSE(c->field_gone());
    turn_start(a.combat(), 1);
    turn_start(a.combat(), 0);
    EXPECT_TRUE(c->field_gone());
    EXPECT_FALSE(c->holds(Point2{200, 200}));
    const auto live = fields::SmokeCloud::live(a.combat());
    ASSERT_EQ(live.size(), 1u);
    EXPECT_TRUE(live[0].holds(EventPoint{220, 200}));
}

TEST(SmokeCloudLook, ThinsWhileAWatchedUnitIsInside) {
    Arena a(nullptr);
    fields::SmokeCloud* c = fields::SmokeCloud::make(a.combat(), Point2{200, 200}, 0, 96.0, 2);
    bool inside = true;
    c->seen_inside = [&](const fields::SmokeCloud&) { return inside; };
    // The callback reads the local flag by reference, so flipping it later moves the unit out.
    // Eighteen ticks, 0.3 s, are enough to reach the thin value; one tick outside then gives back
    // 0.05, a rate of 3 per second.
    for (int i = 0; i < 18; ++i) c->hold_tick(1.0 / 60.0);
    EXPECT_NEAR(c->_see, fields::SmokeCloud::THIN, 1e-9);
    inside = false;
    c->hold_tick(1.0 / 60.0);
    EXPECT_NEAR(c->_see, fields::SmokeCloud::THIN + 0.05, 1e-9);
}

TEST(CloudMakers, BlastsAndSmokeStepLeaveTheirClouds) {
    Arena a{StandardRules::build()};
    Player& w = a.seat(300, 300);
    Projectile* ball = still_shot(a.combat(), Point2{100, 100});
    ball->owner_player = UnitRef(&w);
    ChokeBallBehavior().on_explode(*ball, Point2{150, 120}, 40.0);
    SmokeBombBehavior().on_explode(*ball, Point2{150, 120}, 40.0);
    a.combat()._smoke_cloud(Point2{400, 100}, 0, 72.0, 2);
    const auto list = a.combat().lasting_entities();
    ASSERT_EQ(list.size(), 3u);
    auto* gas = dynamic_cast<ChokeCloud*>(list[0]);
    auto* bomb = dynamic_cast<fields::SmokeCloud*>(list[1]);
    auto* step = dynamic_cast<fields::SmokeCloud*>(list[2]);
    ASSERT_TRUE(gas && bomb && step);
    // The gas settles 24 px above the blast point (120 - 24 = 96). The smoke bomb's radius is its
    // own 96, not the blast's 40.
    EXPECT_EQ(gas->centre, (Point2{150, 96}));
    EXPECT_EQ(gas->owner_index, 0);
    EXPECT_EQ(bomb->radius, 96.0);
    EXPECT_EQ(step->radius, 72.0);
    EXPECT_EQ(step->centre, (Point2{400, 100}));
}

}  // namespace
}  // namespace qel::test
