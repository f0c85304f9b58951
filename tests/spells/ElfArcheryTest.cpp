/*
 * Follows the elves' archery from aiming to the arrows in flight. ElfArchery::solve is tested
 * alone, against the equation worked out again in the test. The other tests go through the spells:
 * volley places a target marker, at which a seat's elves shoot when that seat is rearmed, while
 * flurry removes the markers and starts the shooting at once. In both cases an ElfCarrier steps
 * through its ages and looses the arrows, and a higher fungus value makes it start at a lower age
 * and so shoot more.
 */
#include <cmath>

#include "UnitEffectsFixture.h"
#include "core/DetMath.h"
#include "spells/nature/ElfArchery.h"
#include "spells/nature/ElfCarrier.h"
#include "spells/nature/ElfVolley.h"

namespace qel::test {
namespace {

using Elves = UnitEffects;

TEST(ElfSolver, NoShotStraightUpOrDownOrOutOfReach) {
    const Point2 feet{100, 300};
    // The target shares the elf's x here and in the next case. With no horizontal distance the
    // slope equation loses its leading term, so there is no answer. The two cases after that are
    // 20000 px away to either side.
    EXPECT_FALSE(ElfArchery::solve(feet, 100, {100, 100}));
    EXPECT_FALSE(ElfArchery::solve(feet, 100, {100, 500}));
    EXPECT_FALSE(ElfArchery::solve(feet, 100, {20100, 300}));
    EXPECT_FALSE(ElfArchery::solve(feet, 100, {-19900, 300}));
}

TEST(ElfSolver, TheSlowestReachingSpeedAndTheFlatterSlopeWithTheSlopesSign) {
    const Point2 feet{400, 300};
    for (Point2 target : {Point2{500, 300}, Point2{300, 300}, Point2{900, 100}, Point2{-200, 250}, Point2{420, 290},
                          Point2{401, 0}, Point2{2000, 600}, Point2{399, 700}}) {
        const auto s = ElfArchery::solve(feet, feet.x, target);
        ASSERT_TRUE(s) << target.x << "," << target.y;
        const double X = (target.x - feet.x) * 16.0;
        // Distances are in sixteenths of a pixel, and the added 256 moves the origin 16 px above
        // the feet. The target (500, 300) gives X = 1600 and Y = 256.
        const double Y = (target.y - feet.y) * 16.0 + 256.0;
        // Discriminant of a*t*t + X*t + (a - Y) = 0 for the launch slope t. Below zero, no slope
        // reaches the target at speed v.
        auto disc = [&](double v) {
            const double a = X * (4.0 * X) / (v * 2.0 * v);
            return X * X - 4.0 * a * (a - Y);
        };
        EXPECT_GE(disc(s->v), 0.0);
        // One speed step less must fail, which shows the solver stopped at the first speed that
        // reaches. At V_START there is no lower speed to try.
        if (s->v > ElfArchery::V_START) {
            EXPECT_LT(disc(s->v - ElfArchery::V_STEP), 0.0);
        }
        // The launch slope is the root of smaller magnitude.
        const double a = X * (4.0 * X) / (s->v * 2.0 * s->v);
        const double r = DetMath::sqrt(disc(s->v));
        const double t1 = (-X + r) / (2.0 * a), t2 = (-X - r) / (2.0 * a);
        const double t = std::fabs(t1) <= std::fabs(t2) ? t1 : t2;
        // Splits the speed along the slope and drops the fraction: vx is v / sqrt(t * t + 1) with
        // the sign of X. The vertical part divides by t * t, so a level shot, t = 0, is handled
        // apart on the next line.
        EXPECT_EQ(s->vx, (X < 0 ? -1.0 : 1.0) * std::trunc(DetMath::sqrt(s->v * s->v / (t * t + 1.0))));
        EXPECT_EQ(std::fabs(s->vy), t == 0.0 ? 0.0 : std::trunc(DetMath::sqrt(s->v * s->v / (1.0 + 1.0 / (t * t)))));
        // A vertical part that truncates to 0 has lost its sign, so there is nothing to compare
        // with the slope.
        if (t != 0.0 && s->vy != 0.0) {
            EXPECT_EQ(s->vy / s->vx > 0.0, t > 0.0);
        }
    }
}

TEST_F(Elves, BurstsLooseOneArrowPerMultipleOfFiveUpTo25) {
    // Volley's start ages by Fungus level, then Flurry's.
    struct Case {
        int fungus;
        int volley;
        int flurry;
    };
    const SpellPtr arrow = content_record(ElfArchery::ARROW_RECORD);
    ASSERT_NE(arrow, nullptr);
    Player& owner = arena.seat(100, 300);
    for (const Case& c :
         {Case{0, 1, 3}, Case{20, 2, 5}, Case{40, 3, 7}, Case{60, 4, 9}, Case{80, 5, 11}, Case{100, 6, 13}}) {
        for (int flurry = 0; flurry < 2; ++flurry) {
            // The start age itself looses no arrow. A volley at fungus 0 starts at 20 and shoots
            // only at 25. At fungus 100 it starts at -5 and shoots at 0, 5, 10, 15, 20 and 25, six
            // arrows, while a flurry starts at -40 and shoots thirteen.
            const int age = flurry ? 10 - c.fungus / 2 : 20 - c.fungus / 4;
            const size_t before = shots_of(arrow).size();
            ElfCarrier::start(arena.combat(), UnitRef(&owner), {300, 200}, {100, -50}, age);
            // The longest burst runs from -40 to 25, which is 65 steps, so 80 lets each carrier
            // finish.
            step_entities(80);
            EXPECT_EQ(shots_of(arrow).size() - before, static_cast<size_t>(flurry ? c.flurry : c.volley))
                << "fungus " << c.fungus << (flurry ? " flurry" : " volley");
            EXPECT_TRUE(entities<ElfCarrier>().empty());
            for (Projectile* p : shots_of(arrow)) p->remove_silently();
            arena.combat().flush_frees();
        }
    }
}

TEST_F(Elves, EachArrowTakesTwoDrawsXThenYAndTheBurstStopsWhenTheOwnerIsHurt) {
    Player& owner = arena.seat(100, 300);
    const SpellPtr arrow = content_record(ElfArchery::ARROW_RECORD);
    // Starting at 4 puts the first step on age 5, so exactly one arrow leaves before the owner is
    // hurt.
    ElfCarrier::start(arena.combat(), UnitRef(&owner), {300, 200}, {100, -50}, 4);
    // Taken before the step, so that it replays the same draws the arrow is about to use. The
    // order matters: x first, then y.
    Pcg32 seq = sequence();
    step_entities();
    ASSERT_EQ(shots_of(arrow).size(), 1u);
    Projectile* a = shots_of(arrow)[0];
    // The remainder lies in 0..30, so the scatter is -15..15 sixteenths: vel_x falls between 85 /
    // 16 and 115 / 16.
    const int dx = static_cast<int>(seq.next_u32() % 31u) - 15;
    const int dy = static_cast<int>(seq.next_u32() % 31u) - 15;
    EXPECT_EQ(a->vel_x, (100.0 + dx) / 16.0);
    EXPECT_EQ(a->vel_y, (-50.0 + dy) / 16.0);
    EXPECT_EQ(a->position, (Point2{300, 200}));
    EXPECT_TRUE(a->owner_player == UnitRef(&owner));
    owner.hp -= 1;
    step_entities();
    EXPECT_TRUE(entities<ElfCarrier>().empty());
    // Thirty more steps would have carried a living burst past its remaining ages up to 25.
    step_entities(30);
    EXPECT_EQ(shots_of(arrow).size(), 1u);
}

TEST_F(Elves, VolleyReplacesTheMarkerAndEveryElfShootsAtItAtItsSeatsTurnStart) {
    Player& w0 = arena.seat(100, 300);
    arena.seat(700, 300);
    Creature* mine = minion(0, Vec2{200, 284}, ElfArchery::ELF_STATE, "elf_behavior");
    Creature* theirs = minion(1, Vec2{600, 284}, ElfArchery::ELF_STATE, "elf_behavior");
    cast("Spells/Book of Nature/Spells/volley", UnitRef(mine), {200, 284}, {400, 250})->tick();
    cast("Spells/Book of Nature/Spells/volley", UnitRef(mine), {200, 284}, {450, 250})->tick();
    step_entities();
    ASSERT_EQ(ElfTargetMarker::all(arena.combat()).size(), 1u);
    EXPECT_EQ(ElfTargetMarker::all(arena.combat())[0]->centre, (Point2{450, 250}));
    // Rearming seat 1 starts only that seat's elf. The marker stays, so seat 0's elf can shoot at
    // it later.
    arena.combat()._rearm_creature_behaviors(1);
    ASSERT_EQ(entities<ElfCarrier>().size(), 1u);
    EXPECT_TRUE(entities<ElfCarrier>()[0]->owner_player.alive());
    EXPECT_EQ(entities<ElfCarrier>()[0]->age, 20);
    noting->fungus = 100;
    arena.combat()._rearm_creature_behaviors(0);
    ASSERT_EQ(entities<ElfCarrier>().size(), 2u);
    // The burst belongs to the wizard of the seat, not to the elf that shoots. Its age of -5 comes
    // from the fungus value raised just before: 20 - 100 / 4.
    EXPECT_TRUE(entities<ElfCarrier>()[1]->owner_player == UnitRef(&w0));
    EXPECT_EQ(entities<ElfCarrier>()[1]->age, -5);
    (void)theirs;
}

TEST_F(Elves, FlurryClearsTheMarkersAndEveryLivingElfOnTheFieldShoots) {
    Player& w0 = arena.seat(100, 300);
    arena.seat(700, 300);
    minion(0, Vec2{200, 284}, ElfArchery::ELF_STATE, "elf_behavior");
    minion(1, Vec2{600, 284}, ElfArchery::ELF_STATE, "elf_behavior");
    Creature* dead = minion(1, Vec2{650, 284}, ElfArchery::ELF_STATE, "elf_behavior");
    dead->creature_hp = 0;
    // A living minion in another state: like the dead elf it must not shoot, which leaves two
    // bursts from four minions.
    minion(1, Vec2{500, 284}, 3);
    ElfTargetMarker* marker = ElfTargetMarker::place_at(arena.combat(), {300, 100});
    ASSERT_NE(marker, nullptr);
    // The marker shows the Volley icon above its point.
    marker->queue_redraw();
    ASSERT_TRUE(marker->update_drawing());
    EXPECT_EQ(marker->commands().size(), 1u);
    noting->fungus = 20;
    cast("Spells/Book of Nature/Spells/flurry", UnitRef(&w0), {100, 284}, {400, 200})->tick();
    step_entities();
    EXPECT_TRUE(ElfTargetMarker::all(arena.combat()).empty());
    const std::vector<ElfCarrier*> bursts = entities<ElfCarrier>();
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0]->age, 1) << "started at 0, one step taken";
    // An elf straight below the point shoots nothing.
    for (ElfCarrier* b : bursts) b->end();
    // Lets the ended carriers leave the entity list, so the count after the next cast holds only
    // new ones.
    step_entities();
    // The target is at x = 200, right above the first elf, for whom the solver has no answer. Only
    // the elf at 600 shoots.
    cast("Spells/Book of Nature/Spells/flurry", UnitRef(&w0), {100, 284}, {200, 100})->tick();
    EXPECT_EQ(entities<ElfCarrier>().size(), 1u);
}

}  // namespace
}  // namespace qel::test
