/*
 * Runs arcane shots step by step in a test arena and checks when they end, where they blast and
 * with what numbers. A watched shot reports its blast through the exploded signal into a list on
 * the fixture, while a step counter ticks the shot until it ends, so a test reads timing from the
 * count and damage from the list. The list is shared by the watched shots of one test and grows
 * until it is cleared, so a test with several shots must allow for earlier entries.
 */
#include "core/DetMath.h"
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "spells/arcane/ArcaneFlashBehavior.h"
#include "spells/arcane/ImpSelfDestructBehavior.h"
#include "SpellsFixture.h"
#include "units/AimMeter.h"
#include "units/CreatureFixture.h"

namespace qel::test {
namespace {

class Arcane : public SpellsTest {
protected:
    // The record's numbers are copied out during the signal, so a test can read them after the
    // shot has ended without holding on to the record.
    struct Blast {
        Point2 at;
        double radius = 0.0;
        int dmax = 0, dmin = 0;
        double knockback = 0.0;
        bool spares_self = false;
    };
    Projectile* watched(const SpellPtr& record, Point2 at, Point2 v, UnitRef owner) {
        Projectile* p = shot(record, at, v, owner);
        p->exploded.connect([this](Point2 pos, double r, const Spell* s, UnitRef, Point2) {
            blasts.push_back({pos, r, s->damage_max, s->damage_min, s->knockback_force, s->exclude_self_from_damage});
        });
        return p;
    }
    // Steps the shot through the host until it ends or `limit` steps ran.
    int steps_until_ended(Projectile* p, int limit) {
        // Gives 0 for a shot that has already ended and `limit` for one that never does, so the
        // limit must lie above the expected count.
        int n = 0;
        while (!p->has_exploded && n < limit) {
            p->tick();
            ++n;
        }
        return n;
    }
    std::vector<Blast> blasts;
};

SpellPtr imp_blast_record() {
    auto s = std::make_shared<Spell>(*blast_spell(1, 1.0));
    s->behavior_script.name = "imp_self_destruct_behavior";
    s->behavior_owns_movement = true;
    return s;
}

TEST_F(Arcane, AnImpLaunchersFirstAgeReachesItsArrowCarrier) {
    SpellPtr launcher = content_record(Placements::ARCANE_ARROW_LAUNCHER);
    ASSERT_TRUE(launcher);
    Projectile* p = shot(launcher, {300, 200}, {0.0, -0.625});
    auto* carrier = dynamic_cast<ArcaneArrowCarrier*>(p->behavior_node.get());
    ASSERT_NE(carrier, nullptr);
    // Each age differs from the one before, so a call that changed nothing would be caught; -5
    // must arrive unclamped.
    for (const int age : {15, 0, -5}) {
        arena.combat()._set_launcher_start_age(*p, age);
        EXPECT_EQ(carrier->start_age, age);
    }
    // A plain shot without a carrier is left alone.
    Projectile* plain = shot(blast_spell(0, 0.0), {300, 200});
    arena.combat()._set_launcher_start_age(*plain, 15);
    EXPECT_EQ(plain->behavior_node, nullptr);
}

TEST_F(Arcane, AnImpOfFortyHealthAndSizeTwentyFourBlowsAtItsFeetOnItsFortiethStep) {
    Creature* imp = arena.m.summon(minion_spell("Imp", 11, 40, 24), 0, Vec2{300, 250});
    ASSERT_NE(imp, nullptr);
    imp->set_hp(40);
    // The position is the body's centre and y grows downward, so the feet lie half the size, 24 /
    // 2 = 12, below it.
    const Point2 feet{imp->position.x, imp->position.y + 12};
    // The shot starts far from the imp and with a speed of its own, so a blast at the imp's x can
    // only have been placed from the owner.
    Projectile* p = watched(imp_blast_record(), {100, 100}, {3, 0}, UnitRef(imp));
    EXPECT_EQ(steps_until_ended(p, 100), 40);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].dmax, 40);
    EXPECT_EQ(blasts[0].dmin, 20);
    EXPECT_EQ(blasts[0].knockback, 64.0);
    EXPECT_EQ(blasts[0].radius, 104.0);
    EXPECT_TRUE(blasts[0].spares_self);
    EXPECT_EQ(blasts[0].at.x, feet.x);
    EXPECT_EQ(imp->creature_hp, 0) << "spent; the match removes it next tick";
}

TEST_F(Arcane, AnImpHurtMeanwhileGoesOffSoonerAndADeadImpEndsSilently) {
    Creature* imp = arena.m.summon(minion_spell("Imp", 11, 40, 24), 0, Vec2{300, 250});
    imp->set_hp(40);
    Projectile* p = watched(imp_blast_record(), {100, 100}, {}, UnitRef(imp));
    for (int i = 0; i < 10; ++i) p->tick();
    imp->set_hp(12);
    // Ten steps have run and 10 + 2 = 12, the new health: the fuse follows the health as it
    // stands, not the 40 it began with.
    EXPECT_EQ(steps_until_ended(p, 100), 2);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].dmax, 12);

    Creature* dead = arena.m.summon(minion_spell("Imp", 11, 40, 24), 0, Vec2{500, 250});
    Projectile* q = watched(imp_blast_record(), {100, 100}, {}, UnitRef(dead));
    // Killed after the shot was made, so it is the shot's first step that finds its owner dead.
    dead->set_hp(0);
    q->tick();
    EXPECT_TRUE(q->has_exploded);
    EXPECT_TRUE(q->due_free());
    // Still only the first imp's blast.
    EXPECT_EQ(blasts.size(), 1u);
}

TEST_F(Arcane, TheFlashFormsAtTheCastingReachAndGoesOffOnStepTwentyFive) {
    const SpellPtr flash = content_record("Spells/Book of Arcane/Spells/arcane_flash");
    ASSERT_NE(flash, nullptr);
    Player& caster = arena.seat(200, 300);
    const Vec2 o = AimMeter::origin(caster.aim_body());
    const int64_t reach = static_cast<int64_t>(AimMeter::launch_distance(caster.aim_body(), 10));

    struct Case {
        std::optional<Vec2> aimed;
        bool far;
        Point2 want;
    };
    const double ox = std::floor(o.x), oy = std::floor(o.y);
    // The lower bound of 1 keeps the divisions below from dividing by zero. They are integer
    // divisions, so the offset truncates toward zero before it is added to the floored origin.
    const int64_t n = std::max<int64_t>(1, DetMath::hypot16(30, -40));
    // No aim and an aim on the origin itself both give no direction and fall back to full reach on
    // the right. The third case scales (30, -40) to the reach, and the far flag puts an aim only 3
    // px away at full reach as well.
    for (const Case& c : {Case{std::nullopt, false, {ox + reach, oy}},
                          Case{Vec2{static_cast<float>(ox), static_cast<float>(oy)}, false, {ox + reach, oy}},
                          Case{Vec2{static_cast<float>(ox + 30), static_cast<float>(oy - 40)},
                               false,
                               {ox + static_cast<double>(reach * 30 / n), oy + static_cast<double>(reach * -40 / n)}},
                          Case{Vec2{static_cast<float>(ox + 3), static_cast<float>(oy)}, true, {ox + reach, oy}}}) {
        caster.fire_point = c.aimed;
        caster.fire_far = c.far;
        blasts.clear();
        Projectile* p = watched(flash, {o.x, o.y}, {5.0, 0.0}, UnitRef(&caster));
        p->tick();
        EXPECT_EQ(p->position, c.want);
        // One step ran above, so 24 more make 25.
        EXPECT_EQ(steps_until_ended(p, 100), 24);
        ASSERT_EQ(blasts.size(), 1u);
    }
}

TEST_F(Arcane, AFlashCastAtAUnitNeverExplodesOnItsOverlap) {
    const SpellPtr flash = content_record("Spells/Book of Arcane/Spells/arcane_flash");
    Player& caster = arena.seat(200, 300);
    Player& target = arena.seat(260, 300);
    const Vec2 at = target.position;
    Projectile* p = watched(flash, {at.x, at.y}, {}, UnitRef(&caster));
    // Twelve steps stay below the 25 of the fuse, so a blast here could only come from touching
    // the target.
    for (int i = 0; i < 12; ++i) p->frame_step();
    EXPECT_TRUE(blasts.empty());
    EXPECT_FALSE(p->has_exploded);
}

}  // namespace
}  // namespace qel::test
