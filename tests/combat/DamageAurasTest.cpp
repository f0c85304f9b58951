// Decay auras, storm shields and the lich's lifesteal on fixture arenas.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"

namespace qel::test {
namespace {

// The defaults set the numbers used below: 5 damage per strike, a radius of 40 and a life of two
// owner turns.
SpellPtr decay_aura(int damage = 5, double radius = 40.0, int turns = 2) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Decay";
    s->is_damage_aura = true;
    s->aura_is_decay = true;
    s->aura_radius = radius;
    s->aura_damage_per_turn = damage;
    s->aura_duration_turns = turns;
    return s;
}

// Leaves aura_is_decay at its default, which sets this record apart from decay_aura though both
// are damage auras.
SpellPtr storm_shield() {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Storm";
    s->is_damage_aura = true;
    s->aura_damage_per_turn = 1;
    s->damage_max = 50;
    return s;
}

SpellPtr minion(int hp, int type = 3) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = 32;
    return s;
}

// The first part checks the edge of the reach: at exactly 56 nothing happens, at 55.9 the aura
// strikes. The second part follows its life through the turns.
TEST(DecayAura, StrictReachStrikesOnceThenReadiesAtTheOwnersTurn) {
    // A wendrel's reach size is 32: reach = 40 + 16.
    struct Case {
        double offset;
        bool struck;
    };
    for (const Case c : {Case{56.0, false}, {55.9, true}, {0.0, true}}) {
        Arena a;
        a.seat(100, 300);
        Player& w = a.seat(400, 300);
        DamageAuras& auras = a.combat().damage_auras;
        auras._plant_damage_aura(0, Point2{w.position.x - c.offset, w.position.y}, decay_aura());
        // The contact check runs twice on purpose. The first strike marks the aura as spent, so
        // the total stays at 5 instead of 10.
        a.combat()._check_aura_contacts();
        a.combat()._check_aura_contacts();
        EXPECT_EQ(w.MAX_HP - w.hp, c.struck ? 5 : 0) << c.offset;
        EXPECT_EQ(auras.active_damage_auras[0].spent, c.struck);
    }
    Arena a;
    a.seat(100, 300);
    Player& w = a.seat(400, 300);
    DamageAuras& auras = a.combat().damage_auras;
    auras._plant_damage_aura(0, Point2::of(w.position), decay_aura(5, 40.0, 2));
    a.combat()._check_aura_contacts();
    a.combat()._tick_damage_auras(1);  // not the owner's turn: still spent
    a.combat()._check_aura_contacts();
    EXPECT_EQ(w.MAX_HP - w.hp, 5);
    // The owner's turn clears the spent mark, so the same aura strikes again and the total rises
    // to 10. This also uses up the first of its two turns.
    a.combat()._tick_damage_auras(0);
    a.combat()._check_aura_contacts();
    EXPECT_EQ(w.MAX_HP - w.hp, 10);
    a.combat()._tick_damage_auras(0);  // second owner turn start: gone
    EXPECT_TRUE(auras.active_damage_auras.empty());
}

// The 5 damage would kill the minion with 3 health, so it changes sides instead. The one that is
// already undead gains the 5, going from 10 to 15, which is more than it was summoned with.
TEST(DecayAura, RaisesAMinionItWouldKillAsTheOwnersZombieAndHealsTheUndead) {
    Arena a;
    a.seat(100, 300);
    a.seat(700, 300);
    a.m.give_control(1);
    // Both minions belong to seat 1 and stand 10 pixels either side of the aura's centre, so one
    // check reaches both and the change of owner to seat 0 is visible.
    Creature* c = a.m.summon(minion(3), 1, Vec2{400, 280});
    Creature* undead = a.m.summon(minion(10), 1, Vec2{420, 280});
    ASSERT_TRUE(c && undead);
    undead->is_undead = true;
    auto s = decay_aura(5);
    s->raise_dead = true;
    a.combat().damage_auras._plant_damage_aura(0, Point2{410, 280}, s);
    a.combat()._check_aura_contacts();
    EXPECT_TRUE(c->is_undead);
    EXPECT_EQ(c->owner_player_index, 0);
    EXPECT_EQ(c->creature_hp, 1);  // raised at a quarter, no damage taken
    EXPECT_EQ(undead->creature_hp, 15);
}

// The neighbour stands 30 pixels away, inside the reach of 56, and is hurt although it belongs to
// the aura's own seat. The bearer is exempt as the carrier, not as a friend.
TEST(DecayAura, ACarriedAuraSparesItsBearerAndEndsWithIt) {
    Arena a;
    a.seat(100, 300);
    a.m.give_control(0);
    Creature* bearer = a.m.summon(minion(20), 0, Vec2{400, 280});
    Creature* near = a.m.summon(minion(20), 0, Vec2{430, 280});
    ASSERT_TRUE(bearer && near);
    a.combat()._attach_damage_aura_to(*bearer, *decay_aura(), 0);
    a.combat()._check_aura_contacts();
    EXPECT_EQ(bearer->creature_hp, 20);
    EXPECT_EQ(near->creature_hp, 15);
    // Health is set to zero by hand, then the removal call has to take the carried aura along with
    // its bearer. The bearer pointer is not used after this.
    bearer->creature_hp = 0;
    a.combat()._remove_dead_creatures({bearer});
    EXPECT_TRUE(a.combat().damage_auras.active_damage_auras.empty());
}

// Two foes stand 30 pixels either side of the owner, with a third unit 300 away that must stay
// unhurt. The aura hits foes around the owner and spares the owner itself.
TEST(StormShield, ClockStepsFiveTicksInSixAndTwoFoesAtFourZapsLeaveSix) {
    Arena a;
    Player& owner = a.seat(400, 300);
    Player& f1 = a.seat(430, 300);
    Player& f2 = a.seat(370, 300);
    Player& far = a.seat(700, 300);
    DamageAuras& auras = a.combat().damage_auras;
    auras._spawn_damage_aura(0, UnitRef(&owner), storm_shield(), Point2{});
    ASSERT_EQ(auras.active_damage_auras.size(), 1u);
    // Starting the count at four lets a single step reach the end of the charge: two foes make 4 +
    // 2 = 6, and the shield is spent.
    auras.active_damage_auras[0].zaps = 4;
    a.combat()._check_aura_contacts();  // first tick: 50, no step
    EXPECT_EQ(auras.zaps_total, 0);
    a.combat()._check_aura_contacts();
    EXPECT_EQ(auras.zaps_total, 2);
    EXPECT_EQ(auras.active_damage_auras[0].zaps, 6);
    EXPECT_TRUE(auras.active_damage_auras[0].spent);
    EXPECT_LT(f1.hp, f1.MAX_HP);
    EXPECT_LT(f2.hp, f2.MAX_HP);
    EXPECT_EQ(far.hp, far.MAX_HP);
    EXPECT_EQ(owner.hp, owner.MAX_HP);
    // A recast of the same spell makes no second shield.
    auras._spawn_damage_aura(0, UnitRef(&owner), auras.active_damage_auras[0].spell, Point2{});
    EXPECT_EQ(auras.active_damage_auras.size(), 1u);
    // Ends at its owner's fifth turn start.
    for (int t = 1; t < DamageAuras::STORM_SHIELD_TURNS; ++t) a.combat()._tick_damage_auras(0);
    EXPECT_EQ(auras.active_damage_auras.size(), 1u);
    EXPECT_FALSE(auras.active_damage_auras[0].spent);
    a.combat()._tick_damage_auras(0);
    EXPECT_TRUE(auras.active_damage_auras.empty());
}

// With one foe in reach, one step makes one zap. The number of draws it takes is fixed, because
// later users of the shared sequence depend on it.
TEST(StormShield, EachZapTakesTwentySharedDrawsBeforeItsDamage) {
    Arena a;
    Player& owner = a.seat(400, 300);
    a.seat(430, 300);
    DamageAuras& auras = a.combat().damage_auras;
    auras._spawn_damage_aura(0, UnitRef(&owner), storm_shield(), Point2{});
    SharedSequence& seq = a.m.world().shared_random();
    a.combat()._check_aura_contacts();
    // The first check advances the clock without a step. Reseeding after it means that the draws
    // counted are those of the zap.
    seq.reseed(9);
    a.combat()._check_aura_contacts();
    ASSERT_EQ(auras.zaps_total, 1);
    SharedSequence ref;
    ref.reseed(9);
    for (int i = 0; i < 20; ++i) ref.randf();
    // Comparing the 21st number of both sequences fails if the zap took more or fewer than 20
    // draws.
    EXPECT_EQ(seq.randf(), ref.randf());
}

// The hit is credited to the lich although its minion dealt it: 7 halves to 3.5, the fraction is
// dropped, and health goes from 100 to 103.
TEST(LichLifesteal, HalfTheDamageOfTheLichsMinionRemainderDropped) {
    Arena a;
    Player& lich = a.seat(100, 300);
    Player& foe = a.seat(600, 300);
    a.m.give_control(0);
    lich.is_lich = true;
    lich.hp = 100;
    Creature* c = a.m.summon(minion(20), 0, Vec2{300, 280});
    ASSERT_TRUE(c);
    a.combat().damage_auras._apply_lich_lifesteal(UnitRef(&foe), 7, UnitRef(c));
    EXPECT_EQ(lich.hp, 103);
    // A hit of 8 by the lich itself on a minion of type 11 gives nothing back: health stays at
    // 103, where half the damage would have made it 107.
    Creature* imp = a.m.summon(minion(20, 11), 1, Vec2{500, 280});
    ASSERT_TRUE(imp);
    a.combat().damage_auras._apply_lich_lifesteal(UnitRef(imp), 8, UnitRef(&lich));
    EXPECT_EQ(lich.hp, 103);
}

}  // namespace
}  // namespace qel::test
