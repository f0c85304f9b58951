// Lightning marched along a line: the thundershock's stream of bolts and
// strikes, the sky strike, and the storm dragon's breath, on the small
// arena (ground from row 300).

#include "spells/storm/ChainLightningBehavior.h"
#include "spells/storm/ThundershockBehavior.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

constexpr const char* SHOCK = "Spells/Book of Storm/Spells/thundershock";

class Marches : public SpellsTest {
protected:
    // Tags go on before setup_with_spell because the set-up needs them: a sky strike's origin and
    // step are already worked out when launch returns. Children are collected from here on, in the
    // order they spawn.
    Projectile* launch(const SpellPtr& record, Point2 at, Point2 direction, UnitRef owner = {},
                       const nlohmann::json& tags = nlohmann::json::object()) {
        Projectile* p = arena.combat()._make_projectile(at);
        for (const auto& [k, v] : tags.items()) p->set_tag(k, v);
        p->setup_with_spell(record, direction, 1.0, arena.m.terrain(), owner);
        p->game_ref = &arena.combat();
        arena.combat()._on_carpet_bomb_dropped(p);
        p->child_projectile_spawned.connect([this](Projectile* k) { kids.push_back(k); });
        return p;
    }
    static ThundershockBehavior& shock(Projectile* p) { return dynamic_cast<ThundershockBehavior&>(*p->behavior_node); }
    std::vector<Projectile*> kids;
};

TEST_F(Marches, ADiagonalAimMarchesInHalfPixelSteps) {
    const double d = 1.0 / std::sqrt(2.0);
    Projectile* p = launch(content_record(SHOCK), {200, 100}, {d, d});
    // The rounding has to come before the halving. 24 / sqrt 2 is 16.97, which gives 17 and then
    // 8.5, while halving first would give 8.49 and round to 8.
    EXPECT_EQ(shock(p).march_step, (Point2{8.5, 8.5})) << "24 / sqrt 2 rounded to 17, halved";
}

TEST_F(Marches, ASkyStrikeFiresOneBoltOnItsFifthStepAndEndsOnItsTenth) {
    Projectile* p =
        launch(content_record(SHOCK), {300, 100}, {0, 1}, {}, {{"sky_strike", true}, {"strike_velocity16", {0, 64}}});
    // The tag holds the speed in sixteenths, so 64 means 4 px. The march step is half of that, 2,
    // and the origin lies one full 4 px beyond the launch point, at 104.
    EXPECT_EQ(shock(p).march_step, (Point2{0, 2}));
    EXPECT_EQ(shock(p).origin, (Point2{300, 104}));
    int ended = -1;
    for (int step = 1; step <= 20 && ended < 0; ++step) {
        p->tick();
        if (p->has_exploded) ended = step;
    }
    EXPECT_EQ(ended, 10);
    ASSERT_EQ(shock(p).bolts.size(), 1u);
    EXPECT_TRUE(shock(p).bolts[0].hit);
    // The bolt has to run down to the ground at row 300, give or take a few pixels.
    EXPECT_GE(shock(p).bolts[0].to.y, 296.0);
    // An ownerless strike leaves its strike and a chain ball about to end.
    ASSERT_EQ(kids.size(), 2u);
    auto* ball = dynamic_cast<ChainLightningBehavior*>(kids[1]->behavior_node.get());
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->age, 950);
    // A tag of the wrong form counts as absent.
    Projectile* q = launch(content_record(SHOCK), {300, 100}, {0, 1}, {},
                           {{"sky_strike", true}, {"strike_velocity16", "fast"}, {"bolts_already_fired", "x"}});
    // With no usable tags, bolts_fired falls back to 9 and the origin stays on the launch point,
    // with no 4 px added.
    EXPECT_EQ(shock(q).bolts_fired, 9);
    EXPECT_EQ(shock(q).origin, (Point2{300, 100}));
}

TEST_F(Marches, AStreamStopsWhenItsCasterIsHurtAndBoltsIntoTheSkyStrikeNothing) {
    Player& caster = arena.seat(200, 300);
    Projectile* p = launch(content_record(SHOCK), {caster.position.x, caster.position.y}, {0, -1}, UnitRef(&caster));
    for (int i = 0; i < 5; ++i) p->tick();
    ASSERT_EQ(shock(p).bolts.size(), 1u);
    EXPECT_FALSE(shock(p).bolts[0].hit);
    // Aimed straight up, the bolt meets no land, so it runs its full length far past the top of
    // the arena. With nothing struck, no strike or chain ball is spawned.
    EXPECT_LT(shock(p).bolts[0].to.y, -480.0 + 12.5);
    EXPECT_TRUE(kids.empty());
    // A single lost point is enough. The stream ends on the next tick, and the bolt count shows
    // that it fires nothing more on the way out.
    caster.hp -= 1;
    p->tick();
    EXPECT_TRUE(p->has_exploded) << "ends at its next step";
    EXPECT_EQ(shock(p).bolts.size(), 1u);
}

TEST_F(Marches, TheDragonBreathFiresOnItsTwentiethStepAndEndsOnItsThirtyFirst) {
    // Works on a copy of the blast spell, so the behaviour name and the movement flag are changed
    // on this record alone.
    auto record = std::make_shared<Spell>(*blast_spell(10, 20.0));
    record->behavior_script.name = "storm_dragon_breath_behavior";
    record->behavior_owns_movement = true;
    Player& target = arena.seat(500, 300);
    const int hp = target.hp;
    // Launched level with the target's own row, so a breath going straight right meets it 200 px
    // along.
    Projectile* p = launch(record, {300, target.position.y}, {1, 0});
    auto& breath = dynamic_cast<StormDragonBreathBehavior&>(*p->behavior_node);
    int ended = -1;
    for (int step = 1; step <= 40 && ended < 0; ++step) {
        p->tick();
        // Checked at every step, so firing early fails as surely as firing late, and the flag has
        // to stay set to the end.
        EXPECT_EQ(breath.fired, step >= 20) << step;
        if (p->has_exploded) ended = step;
    }
    EXPECT_EQ(ended, 31);
    EXPECT_TRUE(breath.hit);
    EXPECT_LT(target.hp, hp);
}

}  // namespace
}  // namespace qel::test
