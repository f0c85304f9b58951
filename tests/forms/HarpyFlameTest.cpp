// The Harpy's boost in whole numbers, always on a copy.

#include <gtest/gtest.h>

#include "FormsFixture.h"
#include "forms/HarpyFlame.h"

namespace qel {
namespace {

// Builds spell records by hand and checks how the Harpy's charge turns into a wider, harder blast.
// The owner's charge gives a number of steps, the steps scale a copy of the record, and an
// explosion then digs with that copy. The earlier tests take one or two links of this chain at a
// time; the last runs it from charge to crater. The helper makes a fresh record at each call.
SpellPtr fire(int id, double radius, double offset, int dmax, int dmin, int type = 0) {
    auto s = std::make_shared<Spell>();
    s->spell_id = id;
    s->explosion_radius = radius;
    s->blast_offset_y = offset;
    s->damage_max = dmax;
    s->damage_min = dmin;
    s->original_particle_type = type;
    // Set here so that finding it false after a boost proves that the boost cleared it.
    s->full_terrain_radius = true;
    return s;
}

// The rows fit a fifth more reach and a tenth more damage per step, with fractions cut. With
// radius 40, offset 10 and 5 steps, only the 30 beyond the offset doubles: 60 + 10 = 70, and two
// thirds of that 60 make the crater 40. A minimum of 25 becomes 37.5 and is cut to 37.
TEST(HarpyFlame, BoostsRadiusCraterAndDamageInWholeNumbers) {
    struct Case {
        const char* what;
        double radius, offset;
        int dmax, dmin, n;
        double boosted_radius;
        int crater, boosted_max, boosted_min;
    };
    const Case cases[] = {
        {"full charge", 40, 0, 50, 25, 5, 80, 53, 75, 37},
        {"charge 40", 40, 0, 50, 25, 2, 56, 37, 60, 30},
        {"minimum equals maximum", 40, 0, 50, 50, 5, 80, 53, 75, 75},
        {"minimum of another shape", 40, 0, 50, 10, 5, 80, 53, 75, 15},
        {"a real radius is cut first", 40.9, 0, 50, 25, 5, 80, 53, 75, 37},
        {"an offset blast", 40, 10, 50, 25, 5, 70, 40, 75, 37},
        {"a small crater stays 16", 10, 0, 20, 10, 1, 12, 16, 22, 11},
    };
    for (const Case& k : cases) {
        const SpellPtr record = fire(12, k.radius, k.offset, k.dmax, k.dmin);
        const SpellPtr copy = HarpyFlame::boost(*record, k.n);
        ASSERT_NE(copy, nullptr) << k.what;
        EXPECT_NE(copy.get(), record.get()) << k.what;
        EXPECT_EQ(copy->explosion_radius, k.boosted_radius) << k.what;
        // The dig scale is relative to the widened radius, so the crater is their product;
        // rounding removes what the fraction loses in floating point.
        EXPECT_EQ(static_cast<int>(std::lround(copy->explosion_radius * copy->terrain_dig_scale)), k.crater) << k.what;
        EXPECT_FALSE(copy->full_terrain_radius) << k.what;
        EXPECT_EQ(copy->damage_max, k.boosted_max) << k.what;
        EXPECT_EQ(copy->damage_min, k.boosted_min) << k.what;
        // The record itself never changes.
        EXPECT_EQ(record->explosion_radius, k.radius) << k.what;
        EXPECT_EQ(record->damage_max, k.dmax) << k.what;
        EXPECT_TRUE(record->full_terrain_radius) << k.what;
    }
}

// In these rows a listed id counts with type 0 or -1 and fails with type 3, while type 14 is
// enough under an unlisted id.
TEST(HarpyFlame, AppliesToListedFireSpellsAndMagmaFragments) {
    struct Case {
        const char* what;
        int id, type;
        bool applies;
    };
    const Case cases[] = {
        {"fireball", 12, 0, true},
        {"listed, no type", 19, -1, true},
        {"listed with a type", 12, 3, false},
        {"flame shield is not listed", 16, 0, false},
        {"a magma fragment of any id", 200, 14, true},
        {"another book", 40, 0, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(HarpyFlame::applies(fire(k.id, 40, 0, 50, 25, k.type).get()), k.applies) << k.what;
    EXPECT_FALSE(HarpyFlame::applies(nullptr));
}

// Twenty points of charge make one step and the remainder is dropped: 19 gives 0, 59 gives 2.
// Without a step boosted() returns null, which means the record is used as it stands.
TEST(HarpyFlame, StepsFollowTheSidesChargeAndAnUnchargedHarpyKeepsTheRecord) {
    test::FormArena a;
    Player& p = a.seat(200, 300);
    Creature* m = a.minion(0, Vec2{300, 284});
    const SpellPtr record = fire(13, 40, 0, 50, 25);
    a.rec->familiars = true;
    // Only the first pair names its type; the braced ones after it take theirs from it.
    for (const auto& [charge, n] : {std::pair{0, 0}, {19, 0}, {20, 1}, {59, 2}, {100, 5}}) {
        a.rec->harpy = charge;
        EXPECT_EQ(HarpyFlame::steps(&a.combat(), UnitRef(&p)), n) << charge;
        // A minion's shot takes its owner's Harpy.
        EXPECT_EQ(HarpyFlame::steps(&a.combat(), UnitRef(m)), n) << charge;
        EXPECT_EQ(HarpyFlame::boosted(*record, &a.combat(), UnitRef(&p)) != nullptr, n > 0) << charge;
    }
    // The charge is still 100 from the loop, so the 0 below comes from this switch alone.
    a.rec->familiars = false;
    EXPECT_EQ(HarpyFlame::steps(&a.combat(), UnitRef(&p)), 0);
    EXPECT_EQ(HarpyFlame::steps(nullptr, UnitRef(&p)), 0);
}

TEST(HarpyFlame, ARecordWithoutABlastToWidenStaysUnboosted) {
    EXPECT_EQ(HarpyFlame::boost(*fire(12, 0, 0, 50, 25), 5), nullptr);
    // An offset of 40 swallows a radius of 10, so no reach is left to widen.
    EXPECT_EQ(HarpyFlame::boost(*fire(12, 10, 40, 50, 25), 5), nullptr);
    EXPECT_EQ(HarpyFlame::boost(*fire(12, 40, 0, 50, 25), 0), nullptr);
}

TEST(HarpyFlame, TheBlastUsesTheWidenedCopyForItsCrater) {
    test::FormArena a;
    Player& p = a.seat(200, 300);
    a.rec->familiars = true;
    a.rec->harpy = 100;
    SpellPtr record = fire(12, 40, 0, 50, 25);
    record->terrain_damage = true;
    Projectile* shot = test::shot_at(a.combat(), Point2{500, 200}, Point2{0, 1}, record);
    shot->owner_player = UnitRef(&p);
    a.combat().ach_projectile = shot;
    // The call gets the plain radius 40 and the plain record, so a dig of 53 can only come from
    // the boosted copy: radius 80 at 5 steps, scaled down to its crater.
    a.combat()._apply_explosion(Point2{500, 200}, 40.0, record.get(), {});
    ASSERT_EQ(a.rec->digs.size(), 1u);
    EXPECT_NEAR(a.rec->digs[0], 53.0, 1e-9);
    EXPECT_EQ(record->explosion_radius, 40.0);
}

}  // namespace
}  // namespace qel
