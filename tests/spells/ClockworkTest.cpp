/*
 * Drives the mechanical arrow's behaviour one step at a time and checks the CuckooBird picture and
 * its motion. The fixture builds an arrow record whose secondary spell is the bit. arrow()
 * launches it and connects listeners that collect its children and count its explosions. at_age()
 * then sets the step counter by hand and runs the behaviour once, so a test can look at any age
 * without flying the arrow there. The CuckooBird tests stand apart and use no arena.
 */
#include "core/DetMath.h"
#include "spells/SpellAngles.h"
#include "spells/cogs/CuckooBird.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

class Clockwork : public SpellsTest {
protected:
    void SetUp() override {
        SpellsTest::SetUp();
        bit = blast_spell(0, 8.0);
        bit->spell_name = "Bit";
        // A copy, because the fields set below would otherwise change the record that blast_spell
        // handed out.
        arrow_record = std::make_shared<Spell>(*blast_spell(60, 30.0));
        arrow_record->damage_min = 30;
        arrow_record->behavior_script.name = "mechanical_arrow_behavior";
        arrow_record->secondary_spell = bit;
    }
    Projectile* arrow() {
        Projectile* p = shot(arrow_record, {300, 100}, {6.0, -2.0});
        p->child_projectile_spawned.connect([this](Projectile* k) { announced.push_back(k); });
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
        return p;
    }
    // One step of the behaviour at a given age.
    void at_age(Projectile* p, int64_t age) {
        // The counter is written rather than advanced, so ages may be skipped. The arrow itself is
        // not ticked, which keeps its velocity at the launch value.
        p->tick_count = age;
        p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    }
    SpellPtr bit;
    SpellPtr arrow_record;
    std::vector<Projectile*> announced;
    int blasts = 0;
};

TEST_F(Clockwork, TheArrowDropsABitEveryFiftyStepsUpToTwoHundred) {
    Projectile* p = arrow();
    // The range holds five multiples of fifty, 0 and 200 included, yet four bits are expected: one
    // end of the range drops nothing.
    for (int64_t age = 0; age <= 200; ++age) at_age(p, age);
    ASSERT_EQ(announced.size(), 4u);
    // A bit inherits half the arrow's velocity: (6, -2) becomes (3, -1).
    EXPECT_EQ(announced[0]->vel_x, 3.0);
    EXPECT_EQ(announced[0]->vel_y, -1.0);
    EXPECT_EQ(announced[0]->spell, bit);
    EXPECT_EQ(p->spell->damage_max, 60) << "at 200 it still flies with the record as launched";
}

struct WeakCase {
    int64_t age;
    int max, min;
};

TEST_F(Clockwork, AfterTwoHundredTheArrowWeakensOnItsOwnCopy) {
    // Maximum damage is 250 minus the age, and minimum is half of that rounded down: at 225 that
    // gives 25 and 12, at 249 it gives 1 and 0.
    for (const WeakCase c : {WeakCase{201, 49, 24}, {225, 25, 12}, {249, 1, 0}}) {
        Projectile* p = arrow();
        at_age(p, c.age);
        // The launch record is shared through a pointer, so the weakening must land on a private
        // copy, or every arrow with this record would weaken too.
        EXPECT_NE(p->spell, arrow_record);
        EXPECT_EQ(p->spell->damage_max, c.max) << c.age;
        EXPECT_EQ(p->spell->damage_min, c.min) << c.age;
    }
    EXPECT_EQ(arrow_record->damage_max, 60);
}

TEST_F(Clockwork, AtTwoHundredFiftyItFallsApartWithoutItsBlast) {
    Player& near = arena.seat(320, 300);
    const Point2 before = UnitRef(&near).position();
    Projectile* p = arrow();
    p->position = {320, 260};
    at_age(p, 250);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(blasts, 0) << "no exploded event";
    ASSERT_EQ(announced.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        // The bits leave in an ellipse shifted upwards: i = 0 gives (0, 2 - 4) = (0, -2), and the
        // vertical speed stays between -6 and -2, so none starts downwards.
        const double a = SpellAngles::TWO_PI * i / 15;
        EXPECT_EQ(announced[i]->vel_x, DetMath::sin(a) * 4.0);
        EXPECT_EQ(announced[i]->vel_y, DetMath::cos(a) * 2.0 - 4.0);
    }
    EXPECT_EQ(near.hp, Player::DEFAULT_MAX_HP) << "the knockback blast deals nothing";
    (void)before;
}

TEST_F(Clockwork, AnArrowWithoutABitRecordOnlyFallsApart) {
    arrow_record->secondary_spell = nullptr;
    Projectile* p = arrow();
    at_age(p, 50);
    at_age(p, 250);
    EXPECT_TRUE(announced.empty());
    EXPECT_TRUE(p->has_exploded);
}

struct IconCase {
    const char* arena;
    int icon;
};

TEST(CuckooBird, TheIconFollowsTheArenaName) {
    // The first two names differ in letter case and in the apostrophe but give the same icon, so
    // neither counts in the match.
    for (const IconCase c : {IconCase{"Rod'Or Areririd", 85},
                             {"rodor areririd", 85},
                             {"Ashen Shrines", 65},
                             {"GRASSY HILLS", 66},
                             {"Redur'o Dudizera", 6},
                             {"", 65}})
        EXPECT_EQ(CuckooBird::icon_for(c.arena), c.icon) << c.arena;
}

TEST(CuckooBird, ItSwaysAndRisesFasterLate) {
    CuckooBird bird;
    bird.start(100.0, 50.0, "Graveyard");
    EXPECT_EQ(bird.icon, 95);
    // Positions are kept in sixteenths of a pixel: 100.0 * 16 = 1600.
    EXPECT_EQ(bird.fx, 1600);
    int most = 0;
    for (int i = 0; i < 100; ++i) {
        bird.step();
        most = std::max(most, bird.vx);
    }
    EXPECT_EQ(most, 21) << "the step that starts swaying back adds one and takes one";
    EXPECT_EQ(bird.vy, -2) << "step 100 lowers it by one";
    // Continues from the 100 steps already taken, so the bird has made 2501 steps when its rise is
    // read again.
    for (int i = 100; i < 2501; ++i) bird.step();
    EXPECT_EQ(bird.vy, -4);
}

}  // namespace
}  // namespace qel::test
