/*
 * Checks how energiser buffs turn a spell record into a stronger copy. boosted_by works from a
 * plain buff count, while boosted takes the combat and a caster instead. Both hand back the very
 * pointer they were given when there is nothing to add, so the tests compare pointers as well as
 * numbers: a new pointer means a boost, the same one means none.
 */
#include "combat/CombatFixture.h"
#include "spells/effects/Energiser.h"
#include "units/CreatureFixture.h"

namespace qel::test {
namespace {

struct BoostCase {
    int dmin, dmax, n;
    int want_min, want_max;
};

TEST(Energiser, EachBuffAddsFiveAndTheMinimumGrowsInProportion) {
    // The maximum gains 5 a buff, and the minimum is scaled by new over old maximum and cut to a
    // whole number: 15 * 55 / 50 = 16.5 gives 16. A maximum of 0 offers nothing to divide by, and
    // there the minimum stays 0.
    for (const BoostCase c : {BoostCase{15, 50, 1, 16, 55}, {15, 50, 2, 18, 60}, {7, 9, 1, 10, 14}, {0, 0, 1, 0, 5}}) {
        auto s = std::make_shared<Spell>();
        s->damage_min = c.dmin;
        s->damage_max = c.dmax;
        s->explosion_radius = 40.0;
        s->knockback_force = 100.0;
        const SpellPtr b = Energiser::boosted_by(s, c.n);
        ASSERT_NE(b, s) << "a copy every time";
        EXPECT_EQ(b->damage_min, c.want_min) << c.dmin << "-" << c.dmax << " x" << c.n;
        EXPECT_EQ(b->damage_max, c.want_max);
        EXPECT_EQ(b->explosion_radius, 40.0 + 5 * c.n);
        EXPECT_EQ(b->knockback_force, 100.0 + 16 * c.n);
        EXPECT_EQ(s->damage_max, c.dmax) << "the record itself is untouched";
        EXPECT_NE(Energiser::boosted_by(s, c.n), b);
    }
}

TEST(Energiser, NoBuffGivesTheVeryRecord) {
    auto s = std::make_shared<Spell>();
    EXPECT_EQ(Energiser::boosted_by(s, 0), s);
    EXPECT_EQ(Energiser::boosted_by(s, -3), s);
    EXPECT_EQ(Energiser::boosted_by(nullptr, 2), nullptr);
}

TEST(Energiser, OnlyAWendrelWithBuffsIsBoosted) {
    FakeCombatPorts ports;
    CombatMatch m(ground_at(800, 400, 300), 5);
    auto c = std::make_unique<RecordingCombat>(m, ports.ports());
    RecordingCombat* combat = c.get();
    m.set_combat(std::move(c));
    ports.rules.buffs[{0, "energiser"}] = 2;
    Player& wendrel = m.add_player(Vec2{100, 300});
    auto s = std::make_shared<Spell>();
    // Two buffs of 5 reach 60 because a new Spell's damage_max starts at 50.
    EXPECT_EQ(Energiser::boosted(s, combat, UnitRef(&wendrel))->damage_max, 60);
    EXPECT_EQ(Energiser::boosted(s, nullptr, UnitRef(&wendrel)), s);
    EXPECT_EQ(Energiser::boosted(s, combat, UnitRef()), s);
    Creature* imp = m.summon(minion_spell("Imp", 11), 0, Vec2{300, 280});
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(Energiser::boosted(s, combat, UnitRef(imp)), s) << "a minion is never boosted";
    ports.rules.buffs.clear();
    EXPECT_EQ(Energiser::boosted(s, combat, UnitRef(&wendrel)), s);
}

}  // namespace
}  // namespace qel::test
