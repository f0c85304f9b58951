// The sky ray, the homing arcane arrow and the thrown star on the small
// arena (ground from row 300).

#include "core/DetMath.h"
#include "spells/arcane/ArcaneArrowFlight.h"
#include "spells/overlight/SkyBeam.h"
#include "spells/overlight/SkyRayBehavior.h"
#include "spells/smoke/ShurikenSpin.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

constexpr const char* RAY = "Spells/Book of Overlight/Spells/sky_ray_drop";
constexpr const char* ARROW = "Spells/Book of Arcane/Spells/arcane_arrow_bolt";

class Sky : public SpellsTest {
protected:
    // Launches a record with the combat attached and notes each explosion. Inside the lambda, at
    // is the point carried by the signal and hides the launch point of the same name.
    Projectile* fly(const SpellPtr& record, Point2 at, Point2 v = {}, UnitRef owner = {}) {
        Projectile* p = shot(record, at, v, owner);
        p->game_ref = &arena.combat();
        p->exploded.connect([this](Point2 at, double, const Spell*, UnitRef, Point2) {
            ++blasts;
            blast_at = at;
        });
        return p;
    }
    int blasts = 0;
    Point2 blast_at;
};

TEST_F(Sky, TheRaySinksOntoTheGroundShinesAndBurstsAtAge128) {
    Projectile* p = fly(content_record(RAY), {400, 0});
    auto& ray = dynamic_cast<SkyRayBehavior&>(*p->behavior_node);
    // Taken before the flight, to be compared with the sequence afterwards. Equal next draws mean
    // the ray took none from the shared generator.
    const Pcg32 shared = sequence();
    int steps = 0;
    double at_118 = -1.0;
    while (!p->has_exploded && steps < 200) {
        p->tick();
        ++steps;
        // The count has already moved on when tick() returns, so 119 here means the step just made
        // was at age 118. In the same way the burst at age 128 falls on step 129, as the first
        // step has age 0.
        if (p->tick_count == 119) at_118 = ray.beam_intensity();
    }
    EXPECT_EQ(steps, 129) << "the burst on its 129th step";
    EXPECT_EQ(at_118, 236.0);
    EXPECT_EQ(blasts, 1);
    // It rests where its disc (lowest pixel centre 6.5 below) last clears
    // the ground of row 300.
    EXPECT_EQ(p->position.y, 293.0);
    EXPECT_EQ(blast_at.x, 400.0);
    Pcg32 a = shared, b = sequence();
    EXPECT_EQ(a.next_u32(), b.next_u32()) << "sparks come from a private generator";
    ASSERT_NE(ray.sparks(), nullptr);
    EXPECT_GT(ray.sparks()->count(), 0u);
}

TEST_F(Sky, TheBeamFadesOverItsLastTenSteps) {
    EXPECT_EQ(SkyRayBehavior::intensity(0), 0.0);
    EXPECT_EQ(SkyRayBehavior::intensity(118), 236.0);
    // The intensity is twice the age up to 118, then loses a tenth of 236 with each step: 236
    // times 0.9 is 212.4 at 119, and nothing is left at 128.
    EXPECT_NEAR(SkyRayBehavior::intensity(119), 212.4, 1e-9);
    EXPECT_EQ(SkyRayBehavior::intensity(128), 0.0);
    SkyBeam beam;
    beam.show_at({100, 200}, -480, 50);
    const auto blobs = beam.blob_centres();
    ASSERT_FALSE(blobs.empty());
    EXPECT_EQ(blobs.front().y, -480.0f);
    // The lowest blob stays about 16 px above the end point at 200; the extra half pixel is
    // tolerance.
    EXPECT_LT(blobs.back().y, 200.0f - 16.0f + 0.5f);
    // The same beam with its last argument at 1 instead of 50 has no blobs at all.
    beam.show_at({100, 200}, -480, 1);
    EXPECT_TRUE(beam.blob_centres().empty());
}

TEST_F(Sky, ARaySinkingOntoAUnitStopsAboveItsBody) {
    Player& w = arena.seat(400, 300);
    Projectile* p = fly(content_record(RAY), {400, 0});
    p->tick();
    for (int i = 0; i < 20; ++i) p->tick();
    // The body's top is 16 px above its centre. The ray must stop above that line but within 10 px
    // of it, so halting far too early fails as well.
    const double top = w.position.y - 16.0;
    EXPECT_LT(p->position.y, top);
    EXPECT_GT(p->position.y, top - 10.0);
}

// Whether the arrow has an owner, and the step on which it should first steer.
struct SteerCase {
    bool owner;
    int first_steer_step;
};

TEST_F(Sky, TheArrowSteersFromStep14WithAnOwnerAnd26Without) {
    Player& caster = arena.seat(100, 300);
    for (const SteerCase c : {SteerCase{true, 14}, SteerCase{false, 26}}) {
        Projectile* p = fly(content_record(ARROW), {200, 50}, {6, 0}, c.owner ? UnitRef(&caster) : UnitRef{});
        p->homing_target_pos = {600, 50};
        int first = -1;
        for (int step = 1; step <= 30 && first < 0; ++step) {
            const double vy = p->vel_y;
            p->behavior_node->tick(*p, Projectile::TICK_DELTA);
            // Without steering a step adds exactly 0.25 to the fall speed. That value is exact in
            // binary, so the first difference marks the first steered step.
            if (p->vel_y != vy + 0.25) first = step;
        }
        EXPECT_EQ(first, c.first_steer_step) << c.owner;
        p->remove_silently();
    }
    Projectile* a = fly(content_record(ARROW), {200, 50}, {6, 0}, UnitRef(&caster));
    // Read before any tick: 13 steps of 0.02 make 0.26, and the owned arrow above first steers on
    // the step after those 13.
    EXPECT_DOUBLE_EQ(a->owner_grace_timer, 13 * 0.02);
}

TEST_F(Sky, AnArrowAimedBehindTurnsAtTheCapAndSlowsTowardSlowSpeed) {
    Projectile* p = fly(content_record(ARROW), {400, 100}, {8, 0});
    auto& arrow = dynamic_cast<ArcaneArrowFlight&>(*p->behavior_node);
    // Directly behind an arrow flying right, so it would need half a turn and the cap on one
    // step's turn decides.
    p->homing_target_pos = {100, 100};
    // Past both start steps, 14 and 26, so steering is active on the very next tick.
    arrow.age = 30;
    const double h0 = DetMath::atan2(p->vel_y, p->vel_x);
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    const double turned = std::fabs(DetMath::atan2(p->vel_y, p->vel_x) - h0);
    // The cap is 128 parts of 8192 in a full turn, which is 1/64 turn or 5.625 degrees.
    EXPECT_NEAR(turned, 128.0 / 8192.0 * 2.0 * 3.14159265358979, 1e-9);
    EXPECT_NEAR(std::hypot(p->vel_x, p->vel_y) * 16.0, 128.0 - 5.0, 1e-9);
    // Off course it eases down by 5 a step: 118, 113, 108, 103, 98, and a
    // speed between 95 and 100 then stays.
    for (int i = 0; i < 8; ++i) {
        // Put back each step so the target stays 300 px straight to the left. After nine steps the
        // heading has turned only about 51 degrees, so the arrow is off course throughout.
        p->position = {400, 100};
        p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    }
    EXPECT_NEAR(std::hypot(p->vel_x, p->vel_y) * 16.0, 98.0, 1e-9);
}

TEST_F(Sky, AShurikenEndsWithoutABlastAfterSeventySteps) {
    auto record = std::make_shared<Spell>(*blast_spell(10, 10.0));
    record->behavior_script.name = "shuriken_spin";
    Projectile* p = fly(record, {400, 50}, {1, 0});
    auto& star = dynamic_cast<ShurikenSpin&>(*p->behavior_node);
    EXPECT_TRUE(star.spins_sprite);
    for (int i = 0; i < 70; ++i) p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_FALSE(p->has_exploded);
    // Seventy steps of 0.55 make 38.5 radians, which is six full turns and about 0.8 over. The
    // angle is kept within one turn.
    EXPECT_NEAR(star.spin, std::fmod(70 * 0.55, 2.0 * 3.14159265358979), 1e-9);
    // The 71st tick ends the star; after 70 it was still flying.
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(blasts, 0);
}

}  // namespace
}  // namespace qel::test
