/*
 * Runs the overhead emitters through their bursts and counts what they throw. cast() spawns one
 * through the combat's storms and listens for its children, steps() ticks it and stamps each child
 * with the current step, and next_burst() clears the counts and reactivates the emitters of seat
 * 0. An emitter that has finished a burst waits without throwing, and one whose last burst is
 * spent reports has_exploded, which is how the tests tell a pause from the end. The remaining
 * tests cover the storm's ground scan, the blizzard's wind and the rain and spray views.
 */
#include <algorithm>
#include <memory>

#include "combat/Storms.h"
#include "platform/gfx/CanvasCommandList.h"
#include "spells/CloudSpot.h"
#include "spells/GlowSpot.h"
#include "platform/image/Image.h"
#include "spells/frost/BlizzardBehavior.h"
#include "spells/overlight/RisingStarBehavior.h"
#include "spells/seas/EnglishSummerBehavior.h"
#include "spells/seas/MaelstromBehavior.h"
#include "spells/seas/RainView.h"
#include "spells/seas/SprayField.h"
#include "spells/storm/ChainLightningBehavior.h"
#include "spells/storm/StormBehavior.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

class Emitters : public SpellsTest {
protected:
    // Secondary and tertiary spell share one child record, so a behaviour may throw from either
    // slot. The turns argument sets how many bursts the emitter lives through.
    SpellPtr emitter_record(const std::string& behaviour, int turns, const SpellPtr& child = blast_spell(5, 5.0)) {
        auto s = std::make_shared<Spell>(*blast_spell(10, 10.0));
        s->behavior_script.name = behaviour;
        s->behavior_owns_movement = true;
        s->is_overhead_emitter = true;
        s->emitter_persists = true;
        s->persistent_lifetime_turns = turns;
        s->secondary_spell = child;
        s->tertiary_spell = child;
        return s;
    }
    // Cast as the match casts an overhead emitter; children counted per step.
    Projectile* cast(const std::string& behaviour, int turns, Player& caster, double x = 400.0) {
        Projectile* p =
            arena.combat().storms._spawn_overhead_emitter(0, UnitRef(&caster), emitter_record(behaviour, turns), x);
        p->child_projectile_spawned.connect([this](Projectile* k) { children.push_back({step, k}); });
        return p;
    }
    // Steps the emitter n times (or until it ends); true when it ended.
    bool steps(Projectile* p, int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the tick, so children of the first tick are stamped 1 and those of
            // the fifteenth 15.
            ++step;
            p->tick();
            if (p->has_exploded) return true;
        }
        return false;
    }
    void next_burst() {
        // Both are reset before the reactivation, so child counts and step numbers are those of
        // the new burst alone.
        step = 0;
        children.clear();
        arena.combat().storms._reactivate_storms(0);
    }
    // Steps at which children with this record appeared, in the order they were announced. A null
    // record takes them all.
    std::vector<int> steps_of(const SpellPtr& record) const {
        std::vector<int> out;
        for (const auto& [at, k] : children)
            if (!record || k->spell == record) out.push_back(at);
        return out;
    }
    struct Child {
        int at;
        Projectile* shot;
    };
    std::vector<Child> children;
    int step = 0;
};

TEST_F(Emitters, AStormStrikesSevenTimesFifteenStepsApartAndReleasesAtOneHundredFive) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("storm_behavior", 2, caster);
    // Kept now, because the strikes are recognised later by comparing this pointer with each
    // child's record.
    const SpellPtr strike = p->spell->secondary_spell;
    EXPECT_EQ(p->position.y, StormBehavior::HEIGHT);
    bool cloud = false;
    for (size_t i = 0; i < p->child_count(); ++i) cloud = cloud || dynamic_cast<CloudSpot*>(p->child(i));
    EXPECT_TRUE(cloud);
    EXPECT_FALSE(steps(p, 104));
    EXPECT_TRUE(active(p));
    EXPECT_FALSE(steps(p, 1));
    EXPECT_FALSE(active(p)) << "released at step 105";
    // Seven strikes at 15 steps each end at 7 * 15 = 105, so the last strike and the release fall
    // on the same step.
    EXPECT_EQ(steps_of(strike), (std::vector<int>{15, 30, 45, 60, 75, 90, 105}));
    for (const Child& c : children)
        if (c.shot->spell == strike) {
            // The ground at 300 is first met by the scan row at 304; over the
            // caster (x within its body) the scan meets the body first.
            const bool over_caster = std::fabs(c.shot->position.x - 400.0) < 16.0;
            if (!over_caster) {
                EXPECT_EQ(c.shot->position.y, 304.0);
            }
            EXPECT_LT(std::fabs(c.shot->position.x - 400.0), 161.0);
        }
    // Each strike also drops a chain ball preset to end on its second strike.
    int balls = 0;
    // Chain balls are found by their behaviour type, since they do not carry the strike's record.
    // Their age and bounces are preset at launch, so these checks must see them before they are
    // stepped.
    for (const Child& c : children)
        if (auto* chain = dynamic_cast<ChainLightningBehavior*>(c.shot->behavior_node.get())) {
            ++balls;
            EXPECT_EQ(chain->age, StormBehavior::BALL_AGE);
            EXPECT_EQ(c.shot->bounces_left, StormBehavior::BALL_BOUNCES);
        }
    EXPECT_EQ(balls, 7);
    // Even 300 further steps neither throw nor end the storm. Only reactivation starts the second
    // burst.
    EXPECT_FALSE(steps(p, 300)) << "waits for its next burst";
    next_burst();  // the last one: finish() follows begin_burst
    EXPECT_TRUE(active(p));
    EXPECT_FALSE(steps(p, 104));
    EXPECT_TRUE(steps(p, 1));
    EXPECT_EQ(steps_of(strike).size(), 7u);
}

TEST_F(Emitters, TheStormsGroundIsTheFirstBodyOrSolidRowBelow) {
    Player& unit = arena.seat(300, 300);
    const Point2 c = UnitRef(&unit).position();
    const double on_unit = StormBehavior::ground_below(arena.combat(), c.x);
    EXPECT_LT(on_unit, c.y) << "lands on the unit's body, not under it";
    EXPECT_GE(on_unit, c.y - 16.0 - 10.0);
    // The scan goes down in steps of 8 from -176: row 59 is 296, still above the ground, and row
    // 60 is 304, the first solid one.
    EXPECT_EQ(StormBehavior::ground_below(arena.combat(), 700.0), 304.0) << "rows of 8 from -176: 296 misses 300";
}

TEST_F(Emitters, TheBlizzardSinksThrowsOneHundredFlakesABurstAndEndsAfterItsLast) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("blizzard_behavior", 3, caster);
    EXPECT_FALSE(steps(p, 100));
    EXPECT_EQ(children.size(), 100u);
    // The height follows the age before the step: the 100th step uses age 99, so -440 + 198 =
    // -242. The next one uses 100 and reaches -240.
    EXPECT_EQ(p->position.y, -240.0 - 2.0);
    EXPECT_FALSE(steps(p, 1));
    EXPECT_EQ(p->position.y, -240.0);
    EXPECT_FALSE(active(p));
    EXPECT_FALSE(steps(p, 50));
    EXPECT_EQ(children.size(), 100u);
    next_burst();
    EXPECT_FALSE(steps(p, 101));
    // The 101st step of a burst throws nothing. It only closes the burst, which is why 101 steps
    // still give 100 flakes.
    EXPECT_EQ(children.size(), 100u);
    next_burst();  // the third and last
    EXPECT_FALSE(steps(p, 100));
    EXPECT_TRUE(steps(p, 1));
    EXPECT_EQ(children.size(), 100u);
    // The ages sit on both sides of each change of slope. The emitter sinks 2 px a step up to age
    // 100, hangs at -240 up to 400 and then rises: 401 gives -242 and 499 gives -438.
    for (int age : {0, 50, 99, 100, 400, 401, 499})
        EXPECT_EQ(BlizzardBehavior::height(age),
                  age < 100 ? -440.0 + 2 * age : (age > 400 ? -240.0 - (2.0 * age - 800) : -240.0));
}

TEST_F(Emitters, TheGustBlowsOnlyShotsComingCloserFromOthers) {
    Player& caster = arena.seat(400, 300);
    Player& other = arena.seat(100, 300);
    Projectile* b = cast("blizzard_behavior", 1, caster, 400.0);
    // Put at its resting height by hand, because the gust is called directly and the emitter is
    // never stepped here.
    b->position = {400, -240};
    struct Case {
        Point2 at, v;
        bool own;
        int particle;
        double want_vx;
    };
    const double d2 = 100.0 * 100.0;
    // The push is 2 * dx * 100 / d2. At 100 px to the side this is 2 * 100 * 100 / 10000 = 2,
    // which turns a shot coming in at -1 into one leaving at +1. Straight below, dx is 0 and
    // nothing is added sideways.
    for (const Case& c : {Case{{500, -240}, {-1, 0}, false, 0, -1 + 2.0 * 100 * 100 / d2},
                          Case{{500, -240}, {1, 0}, false, 0, 1.0},      // moving away
                          Case{{700, -240}, {-1, 0}, false, 0, -1.0},    // 300 px out
                          Case{{500, -240}, {-1, 0}, true, 0, -1.0},     // the caster's own
                          Case{{500, -240}, {-1, 0}, true, 46, 1.0},     // frost is blown anyway
                          Case{{500, -240}, {-1, 0}, false, 84, -1.0},   // never blown
                          Case{{400, -140}, {0, -1}, false, 0, 0.0}}) {  // straight below: no sideways push
        auto rec = std::make_shared<Spell>(*blast_spell(5, 5.0));
        rec->original_particle_type = c.particle;
        Projectile* s = shot(rec, c.at, c.v, c.own ? UnitRef(&caster) : UnitRef(&other));
        BlizzardBehavior::gust(arena.combat(), *b);
        EXPECT_DOUBLE_EQ(s->vel_x, c.want_vx) << c.at.x << " " << c.own << " " << c.particle;
        // Removed and freed before the next case, so each gust meets one test shot only.
        s->remove_silently();
        arena.combat().flush_frees();
    }
}

TEST_F(Emitters, TheRisingStarsBurstsGrowToFourThenAFinaleStraightDown) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("rising_star_behavior", 5, caster);
    // The star's glow rides on it: it shrinks while it brightens, then grows as it fades.
    const GlowSpot* glow = nullptr;
    for (size_t i = 0; i < p->child_count(); ++i)
        if (const auto* g = dynamic_cast<const GlowSpot*>(p->child(i))) glow = g;
    ASSERT_NE(glow, nullptr);
    // Compares the glow with the behaviour's own curves at the current tick count. It is called
    // right after the cast and after each burst, so it covers several ages. The curve may leave
    // the displayable range, hence the clamp to 0..256.
    auto glow_follows = [&] {
        const int64_t c = p->tick_count;
        EXPECT_FLOAT_EQ(glow->radius(), static_cast<float>(RisingStarBehavior::glow_radius(c))) << c;
        EXPECT_FLOAT_EQ(glow->intensity(),
                        std::clamp(static_cast<float>(RisingStarBehavior::glow_intensity(c)), 0.0f, 256.0f))
            << c;
        EXPECT_FALSE(glow->top()) << "a single disc, not a column";
    };
    glow_follows();
    std::vector<size_t> counts;
    for (int burst = 1; burst <= 5; ++burst) {
        if (burst > 1) next_burst();
        // Bursts one to four get 11, 21, 31 and 41 steps and throw as many stars as their number.
        // The finale gets 10, one short of its end, so that the step after the checks can show it
        // ending.
        EXPECT_FALSE(steps(p, burst == 5 ? 10 : 10 * burst + 1));
        counts.push_back(children.size());
        glow_follows();
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4, 1}));
    // next_burst() emptied the list, so the first child here is the finale's only one.
    EXPECT_EQ(children[0].shot->vel_x, 0.0) << "the finale falls straight";
    EXPECT_EQ(children[0].shot->position.y, RisingStarBehavior::BEAM_Y);
    EXPECT_TRUE(steps(p, 1)) << "its last burst is spent";
}

TEST_F(Emitters, TheEnglishSummerDoublesItsDropsEachBurstAndEndsWithItsCaster) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("english_summer_behavior", 5, caster);
    std::vector<size_t> drops;
    for (int burst = 1; burst <= 5; ++burst) {
        if (burst > 1) next_burst();
        const bool ended = steps(p, 101);
        EXPECT_EQ(ended, burst == 5) << burst;
        drops.push_back(children.size());
    }
    // Each count is 100 halved once for every burst still to come and rounded down: 100 / 16 = 6,
    // 100 / 8 = 12, then 25, 50 and 100.
    EXPECT_EQ(drops, (std::vector<size_t>{6, 12, 25, 50, 100}));

    // The rain view rains between bursts only; each drop lasts 32 steps.
    RainView view;
    view.raining = true;
    // One drop is added per step and each lasts 32, so the count levels off at 32 although 40
    // steps are taken.
    for (int i = 0; i < 40; ++i) view.step();
    EXPECT_EQ(view.drops(), 32u);
    view.raining = false;
    // With the rain off no drop is added, and the youngest needs its full 32 steps to run out.
    for (int i = 0; i < 32; ++i) view.step();
    EXPECT_EQ(view.drops(), 0u);

    Projectile* q = cast("english_summer_behavior", 5, caster, 200.0);
    EXPECT_FALSE(steps(q, 30));
    // The second emitter has four bursts left, so only the caster's death can end it here.
    caster.hp = 0;
    EXPECT_TRUE(steps(q, 1)) << "mid-burst";
}

TEST_F(Emitters, TheMaelstromThrowsOneHundredTenDropletsOverThreeBursts) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("maelstrom_behavior", 3, caster);
    const SpellPtr drop = p->spell->tertiary_spell;
    EXPECT_FALSE(steps(p, 1));
    // It rises from the lower edge of the map, unlike the blizzard, which hangs above the top.
    EXPECT_EQ(p->position.y, 400.0) << "the terrain's bottom edge";
    EXPECT_FALSE(steps(p, 99));
    EXPECT_FALSE(active(p)) << "released at age 100";
    size_t total = children.size();
    EXPECT_EQ(total, 12u);
    EXPECT_FALSE(steps(p, 20)) << "waits at its gate";
    EXPECT_EQ(children.size(), 12u);
    for (int burst = 2; burst <= 3; ++burst) {
        next_burst();
        // The first two bursts end in a wait, the third ends the emitter within the same 100
        // steps. Having thrown 12 at first, it must throw the other 98 in these two.
        const bool ended = steps(p, 100);
        EXPECT_EQ(ended, burst == 3);
        total += children.size();
    }
    EXPECT_EQ(total, 110u);
    for (const Child& c : children) {
        // Droplets are launched with an age already set, from 0 to 199. The list holds the last
        // burst only.
        EXPECT_GE(c.shot->tick_count, 0);
        EXPECT_LT(c.shot->tick_count, 200);
        // Negative is upwards, so the droplets leave at 10 to 18 px a tick. The small margin
        // allows for rounding at both limits.
        EXPECT_LE(c.shot->vel_y, -10.0 + 1e-9);
        EXPECT_GE(c.shot->vel_y, -18.0 - 1e-9);
    }
    ASSERT_NE(dynamic_cast<MaelstromBehavior*>(p->behavior_node.get())->spray(), nullptr);
}

TEST_F(Emitters, AOneTurnMaelstromLivesOneHundredOneSteps) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("maelstrom_behavior", 1, caster);
    EXPECT_FALSE(steps(p, 100));
    EXPECT_TRUE(steps(p, 1));
    // The spray is read after the emitter has ended: it stops getting particles, as emitter_gone
    // says, but lets those in the air live out their time.
    SprayField* spray = dynamic_cast<MaelstromBehavior*>(p->behavior_node.get())->spray();
    ASSERT_NE(spray, nullptr);
    EXPECT_TRUE(spray->emitter_gone);
    EXPECT_GT(spray->count(), 0u);
    // Sixty steps are well over a particle's life, so the field must be empty even if some were
    // added in the last step.
    for (int i = 0; i < 60; ++i) spray->step();
    EXPECT_EQ(spray->count(), 0u) << "a particle lives about 40 steps";
}

TEST_F(Emitters, TheMaelstromsCasterDyingEndsItAtTheNextStep) {
    Player& caster = arena.seat(400, 300);
    Projectile* p = cast("maelstrom_behavior", 3, caster);
    EXPECT_FALSE(steps(p, 40));
    caster.hp = 0;
    EXPECT_TRUE(steps(p, 1));
}

TEST_F(Emitters, TheSprayIsDrawnFromTwoBakedPicturesInTwoRuns) {
    const Image comet = SprayField::comet_picture();
    ASSERT_EQ(comet.width(), SprayField::COMET_W);
    ASSERT_EQ(comet.height(), SprayField::COMET_H);
    // In the picture the comet flies to the right: the head is centred near x = 14, and the tail's
    // end lies 12 px to its left at x = 2. The corners must stay transparent.
    EXPECT_GT(comet.get_pixel(14, 5).a, 0) << "the head";
    EXPECT_GT(comet.get_pixel(2, 5).a, 0) << "the tail reaches 12 px behind";
    EXPECT_EQ(comet.get_pixel(0, 0).a, 0);
    EXPECT_EQ(comet.get_pixel(19, 0).a, 0);
    const Image glint = SprayField::glint_picture();
    EXPECT_GT(glint.get_pixel(2, 2).a, 0);
    EXPECT_EQ(glint.get_pixel(0, 0).a, 0);
    // A particle without speed points straight down, a quarter turn of pi / 2, as y grows
    // downwards. This matches the still droplet comet.
    EXPECT_DOUBLE_EQ(SprayField::heading(0.0, 0.0), 1.5707963267948966);
    EXPECT_DOUBLE_EQ(SprayField::heading(1.0, 0.0), 0.0);

    SprayField field;
    for (int i = 0; i < 3; ++i) field.add(100 + i, 50, 1, -2, -10);
    field.queue_redraw();
    field.update_drawing();
    const auto& cmds = field.commands().commands();
    // Three particles give six rectangles: all comets first, then all glints. The texture
    // therefore changes once, between commands 2 and 3, instead of twice per particle.
    ASSERT_EQ(cmds.size(), 6u);
    const auto* first = std::get_if<canvas::TextureRect>(&cmds[0]);
    const auto* last = std::get_if<canvas::TextureRect>(&cmds[5]);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->texture, SprayField::comet_texture());
    EXPECT_EQ(std::get_if<canvas::TextureRect>(&cmds[2])->texture, SprayField::comet_texture());
    EXPECT_EQ(std::get_if<canvas::TextureRect>(&cmds[3])->texture, SprayField::glint_texture());
    EXPECT_EQ(last->texture, SprayField::glint_texture());
}

}  // namespace
}  // namespace qel::test
