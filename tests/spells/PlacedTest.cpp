/*
 * Steps spells that place their shot and act from that spot, and checks the times, positions and
 * speeds of what they throw. The fixture builds a spell around a behaviour name, fires it at a
 * chosen point and ticks it until it ends. Two records share one step counter: shots the placed
 * one announces by signal, and shots found by scanning the combat after a step. The rod case
 * resets that counter at the landing to measure ages from there. Cases that aim set the target
 * after firing and before the first step.
 */
#include <cmath>
#include <memory>
#include <set>

#include "core/DetMath.h"
#include "spells/ChildLaunch.h"
#include "spells/arcane/ArcaneArrowCarrier.h"
#include "spells/arcane/ArcaneBombBehavior.h"
#include "spells/arcane/ArcaneTowerFountain.h"
#include "spells/seas/OceansFuryBehavior.h"
#include "spells/seas/OceansFuryWaves.h"
#include "spells/smoke/ShadowRainBehavior.h"
#include "spells/stone/FissureBehavior.h"
#include "spells/LensSpot.h"
#include "spells/storm/ConductorRodBehavior.h"
#include "SpellsFixture.h"
#include "units/Familiars.h"

namespace qel::test {
namespace {

// Gives each seat the same adjustable storm cloud level and reports 0 for other familiars, so a
// rod's life can be tested at different levels without setting up real familiars.
class StormCloudCombat : public RecordingCombat {
public:
    using RecordingCombat::RecordingCombat;
    int storm_cloud = 0;
    bool _familiars_on() const override { return true; }
    int _familiar_level(int, int f) const override { return f == Familiars::STORM_CLOUD ? storm_cloud : 0; }
};

// Behaviours that place their shot and throw from there.
class Placed : public SpellsTest {
protected:
    // Works on a fresh copy of the blast spell, so the edits stay with this record.
    SpellPtr record(const std::string& behaviour, const SpellPtr& child = blast_spell(5, 5.0)) {
        auto s = std::make_shared<Spell>(*blast_spell(10, 10.0));
        s->behavior_script.name = behaviour;
        s->behavior_owns_movement = true;
        s->secondary_spell = child;
        return s;
    }
    Projectile* placed(const std::string& behaviour, Point2 at, Point2 v, UnitRef owner,
                       const SpellPtr& child = blast_spell(5, 5.0)) {
        Projectile* p = shot(record(behaviour, child), at, v, owner);
        p->child_projectile_spawned.connect([this](Projectile* k) { children.push_back({step, k}); });
        return p;
    }
    // Steps the shot until it ends; the step that ended it, counted from `step`.
    int run(Projectile* p, int limit = 1000) {
        // The result counts from 1 in each call, while step keeps rising across calls, so a test
        // can run a shot in stages and still date what it throws. -1 means the shot outlived the
        // limit.
        for (int i = 1; i <= limit; ++i) {
            ++step;
            p->tick();
            noticed();
            if (p->has_exploded) return i;
        }
        return -1;
    }
    // Shots made since the last look, by the path of their record.
    void noticed() {
        // seen keeps a shot from being counted twice, though the scan can meet it again after
        // later steps.
        for (Projectile* s : arena.combat().shots())
            if (seen.insert(s).second && s->spell) made.push_back({step, s});
    }
    int made_of(const std::string& name) const {
        int n = 0;
        for (const Child& c : made)
            if (c.shot->spell->resource_path.find(name) != std::string::npos) ++n;
        return n;
    }
    struct Child {
        int at;
        Projectile* shot;
    };
    std::vector<Child> children, made;
    std::set<Projectile*> seen;
    int step = 0;
};

TEST_F(Placed, TheRodsLifeAndStrikesFollowItsDistanceAndTheStormCloud) {
    auto c = std::make_unique<StormCloudCombat>(arena.m, arena.ports.ports());
    StormCloudCombat* game = c.get();
    arena.m.set_combat(std::move(c));
    Player& caster = arena.seat(100, 300);
    struct Case {
        double dist;
        int storm_cloud;
        std::vector<int> strike_ages;
        int ends_at_age;
    };
    // The rod's life follows its distance, held between 50 and 225 steps, and it ends one step
    // later: 40 gives 51, 120 gives 121 and 300 gives 226. A storm cloud level of 100 lifts the
    // top to 325, hence 326. The last strike falls at or before the end of that life.
    for (const Case& k :
         {Case{300, 0, {50, 100, 175, 200, 225}, 226}, Case{40, 0, {50}, 51}, Case{120, 0, {50, 100}, 121},
          Case{500, 100, {50, 100, 175, 200, 225, 250, 275, 300, 310, 325}, 326}}) {
        game->storm_cloud = k.storm_cloud;
        children.clear();
        const double x = UnitRef(&caster).position().x + k.dist;
        Projectile* p = placed("conductor_rod_behavior", {x, 100}, {0, 0}, UnitRef(&caster),
                               std::make_shared<Spell>(*blast_spell(5, 5.0)));
        auto* rod = dynamic_cast<ConductorRodBehavior*>(p->behavior_node.get());
        for (int i = 0; i < 200 && !rod->landed(); ++i) p->tick();
        ASSERT_TRUE(rod->landed()) << k.dist;
        EXPECT_LE(p->position.y, 300.0 - 7.0) << "its disc rests on the ground";
        // Reset at the landing, so strike ages count from the ground and not from the throw.
        step = 0;
        EXPECT_EQ(run(p), k.ends_at_age) << k.dist;
        std::vector<int> ages;
        for (const Child& s : children) ages.push_back(s.at);
        EXPECT_EQ(ages, k.strike_ages) << k.dist;
        for (const Child& s : children) {
            EXPECT_EQ(s.shot->position.y, ConductorRodBehavior::SKY_Y);
            EXPECT_EQ(s.shot->get_tag("bolts_already_fired"), 9);
            EXPECT_TRUE(s.shot->get_tag("sky_strike").get<bool>());
            const auto v = s.shot->get_tag("strike_velocity16");
            // The difference is first cut to a whole number, then divided by 3 as integers, both
            // toward zero. For the line below, a rod at y 292 would give 772 / 3 = 257.
            EXPECT_EQ(v[0].get<int64_t>(), static_cast<int64_t>(p->position.x - s.shot->position.x) / 3);
            EXPECT_EQ(v[1].get<int64_t>(), static_cast<int64_t>(p->position.y + 480.0) / 3);
        }
    }
}

TEST_F(Placed, TheRodPassesItsCasterAndPlantsBesideAnotherBody) {
    Player& caster = arena.seat(300, 300);
    Player& other = arena.seat(500, 300);
    const Point2 mine = UnitRef(&caster).position();
    // Thrown from inside its caster's body: it falls through it to the ground.
    Projectile* p = placed("conductor_rod_behavior", mine, {0, 0}, UnitRef(&caster));
    auto* rod = dynamic_cast<ConductorRodBehavior*>(p->behavior_node.get());
    for (int i = 0; i < 200 && !rod->landed(); ++i) p->tick();
    EXPECT_GT(p->position.y, mine.y);
    // Dropped onto the other wendrel: it plants in the air on its body.
    const Point2 theirs = UnitRef(&other).position();
    Projectile* q = placed("conductor_rod_behavior", {theirs.x, theirs.y - 60}, {0, 0}, UnitRef(&caster));
    auto* rod2 = dynamic_cast<ConductorRodBehavior*>(q->behavior_node.get());
    for (int i = 0; i < 200 && !rod2->landed(); ++i) q->tick();
    // This rod stops more than 15 px above the other body's position, where the first one,
    // starting inside its caster, fell on past.
    EXPECT_LT(q->position.y, theirs.y - 16.0 + 1.0);
    EXPECT_TRUE(rod2->on_unit_contact(*q, UnitRef(&other))) << "contact never explodes it";
}

TEST_F(Placed, ARodOffTheArenaOrWithoutTerrainEndsWithoutAStrike) {
    Player& caster = arena.seat(100, 300);
    Projectile* p = placed("conductor_rod_behavior", {-700, 100}, {-3, 0}, UnitRef(&caster));
    EXPECT_EQ(run(p), 1);
    EXPECT_TRUE(children.empty());
    // No terrain: the bare arena's bounds, so it ends once below 960.
    Projectile* q = placed("conductor_rod_behavior", {400, 100}, {0, 0}, UnitRef(&caster));
    // With no terrain there is no ground to meet, so the lower bound ends the fall. The limit of
    // 2000 steps turns an endless fall into a -1, which fails the next check.
    q->map_ref = ObjectRef<PixelTerrain>(nullptr);
    const int steps = run(q, 2000);
    EXPECT_GT(steps, 0) << "it does not fly for ever";
    EXPECT_GT(q->position.y, 960.0);
}

TEST_F(Placed, TheFountainTurnsOneHundredTowerPointsIntoTwentyFiveArrows) {
    Player& w = arena.seat(300, 300);
    struct Case {
        int tower_hp;
        int arrows;
        int ends_at;
    };
    // An arrow costs four tower points, so 100 gives 25 and 1 gives none. The fountain runs for at
    // least 130 steps. With 200 points it lasts to step 200 and ends with 49 arrows, one short of
    // 200 / 4.
    for (const Case& c : {Case{100, 25, 130}, Case{1, 0, 130}, Case{0, 0, 130}, Case{200, 49, 200}}) {
        w.is_in_tower = c.tower_hp > 0;
        w.tower_hp = c.tower_hp;
        w.tower_max_hp = std::max(1, c.tower_hp);
        Projectile* p = ArcaneTowerFountain::start(arena.combat(), UnitRef(&w));
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(active(p));
        auto* f = dynamic_cast<ArcaneTowerFountain*>(p->behavior_node.get());
        EXPECT_EQ(run(p), c.ends_at) << c.tower_hp;
        EXPECT_EQ(f->arrows(), c.arrows) << c.tower_hp;
        EXPECT_FALSE(w.is_in_tower);
    }
    for (int age : {3, 4, 5, 6, 7, 9}) EXPECT_NE(age & ArcaneTowerFountain::THROW_MASK, 0) << age;
    EXPECT_EQ(ArcaneTowerFountain::arrow_vx(2), -56 / 16.0);
    EXPECT_EQ(ArcaneTowerFountain::arrow_vx(80), -56 / 16.0);
    EXPECT_EQ(ArcaneTowerFountain::arrow_vx(40), 8 / 16.0);
    EXPECT_EQ(ArcaneTowerFountain::arrow_vx(48), 16 / 16.0);
    EXPECT_EQ(ArcaneTowerFountain::beam_strength(119), 106);
    EXPECT_EQ(ArcaneTowerFountain::beam_strength(128), 0);
}

TEST_F(Placed, TheMatchStartsTheFountainFromAFlashOnATower) {
    Player& w = arena.seat(300, 300);
    w.is_in_tower = true;
    w.tower_hp = 40;
    const size_t before = arena.combat().active_projectiles.size();
    arena.combat()._arcane_tower_fountain(UnitRef(&w));
    ASSERT_EQ(arena.combat().active_projectiles.size(), before + 1);
    Projectile* p = arena.combat().active_projectiles.back().get();
    EXPECT_NE(dynamic_cast<ArcaneTowerFountain*>(p->behavior_node.get()), nullptr);
    EXPECT_FALSE(p->monitoring);
}

TEST_F(Placed, TheOceanSendsOneHundredTwentyOnePairsUpASawtooth) {
    Player& caster = arena.seat(300, 300);
    const SpellPtr wave = blast_spell(5, 5.0);
    Projectile* p = placed("oceans_fury_behavior", UnitRef(&caster).position(), {}, UnitRef(&caster), wave);
    EXPECT_FALSE(p->monitoring) << "a self cast never meets its caster";
    EXPECT_EQ(run(p), 482);
    std::vector<Projectile*> waves;
    for (const Child& c : made)
        if (c.shot->spell == wave) waves.push_back(c.shot);
    ASSERT_EQ(waves.size(), 242u);
    EXPECT_TRUE(children.empty()) << "registered with the match, not announced";
    // Each pair starts 124 px higher than the last, wrapping at 480: 4 * 124 = 496 becomes 16,
    // then 140. The upward speed is the height over 16, so 124 gives -7.75.
    const double heights[] = {0, 124, 248, 372, 16, 140};
    for (size_t k = 0; k < 6; ++k) {
        // A pair is made left wave first. The two start 320 px outside either edge of the 800 px
        // arena and run inward.
        Projectile* left = waves[2 * k];
        Projectile* right = waves[2 * k + 1];
        EXPECT_EQ(left->position.y, 400.0 - heights[k]) << k;
        EXPECT_EQ(right->position.y, left->position.y);
        EXPECT_EQ(left->position.x, -320.0);
        EXPECT_EQ(right->position.x, 800.0 + 320.0);
        EXPECT_EQ(left->vel_x, 8.0);
        EXPECT_EQ(right->vel_x, -8.0);
        EXPECT_EQ(left->vel_y, -heights[k] / 16.0);
        EXPECT_TRUE(active(left));
    }
    EXPECT_EQ(OceansFuryWaves::layout(0, 800, 400).size(), 5u);
    EXPECT_EQ(OceansFuryWaves::layout(0, 800, 400)[0].frame, 0);
    EXPECT_EQ(OceansFuryWaves::layout(6, 800, 400)[4].frame, 5);
}

TEST_F(Placed, TheOceanCastAtItsCasterOutlivesTheGrace) {
    Player& caster = arena.seat(300, 300);
    Projectile* p = placed("oceans_fury_behavior", UnitRef(&caster).position(), {}, UnitRef(&caster));
    bool blew = false;
    // A shot can end without a blast, so the signal is watched as well as has_exploded.
    p->exploded.connect([&blew](Point2, double, const Spell*, UnitRef, Point2) { blew = true; });
    for (int i = 0; i < 60; ++i) p->frame_step();  // 50 steps: well past the 25-step grace
    EXPECT_FALSE(blew);
    EXPECT_FALSE(p->has_exploded);
}

TEST_F(Placed, TheFissureThrowsFourWaitsForItsCastersTurnThenTwentyEightMore) {
    Player& caster = arena.seat(300, 300);
    Projectile* p = placed("fissure_behavior", {0, 0}, {}, UnitRef(&caster));
    // Set before the first step, because the fissure moves to the aimed x. Its y comes out as 400,
    // not the aim's 120.
    p->aim_target_pos = {500, 120};
    EXPECT_EQ(run(p, 31), -1);
    EXPECT_EQ(p->position, (Point2{500, 400}));
    EXPECT_EQ(made_of("scatter_rock"), 4);
    EXPECT_FALSE(active(p)) << "out of the turn while waiting";
    auto* f = dynamic_cast<FissureBehavior*>(p->behavior_node.get());
    EXPECT_TRUE(f->waiting());
    EXPECT_EQ(run(p, 50), -1);
    f->on_turn_start(1);
    EXPECT_FALSE(f->erupting()) << "another seat's turn";
    f->on_turn_start(0);
    EXPECT_TRUE(active(p));
    EXPECT_EQ(run(p), 221);
    // Waiting does not age it: 30 at the wait plus 221 steps after the turn start gives 251, with
    // the 50 idle steps left out.
    EXPECT_EQ(f->age(), 251);
    EXPECT_EQ(made_of("scatter_rock"), 32);
}

TEST_F(Placed, AFissureEndsWithItsCasterOnly) {
    Player& caster = arena.seat(300, 300);
    Projectile* p = placed("fissure_behavior", {200, 0}, {}, UnitRef(&caster));
    run(p, 10);
    // Losing 100 health leaves the fissure running; the first step after health reaches 0 ends it.
    caster.hp -= 100;
    EXPECT_EQ(run(p, 1), -1) << "hit but alive";
    caster.hp = 0;
    EXPECT_EQ(run(p, 1), 1);
}

TEST_F(Placed, TheShadowRainDropsSixteenDaggersOntoTheAimedPoint) {
    Player& caster = arena.seat(300, 300);
    Projectile* p = placed("shadow_rain_behavior", {0, 0}, {}, UnitRef(&caster));
    p->aim_target_pos = {500, 250};
    EXPECT_EQ(run(p), 46);
    ASSERT_EQ(children.size(), 16u);
    const int fall = ShadowRainBehavior::fall_steps(250);
    EXPECT_GT(fall, 0);
    for (size_t i = 0; i < children.size(); ++i) {
        const Projectile* d = children[i].shot;
        // A dagger falls every third step from step 1, so the sixteenth comes at 3 * 15 + 1 = 46,
        // the step on which the rain ends.
        EXPECT_EQ(children[i].at, static_cast<int>(3 * i + 1));
        EXPECT_EQ(d->position.y, ShadowRainBehavior::START_Y);
        EXPECT_EQ(d->vel_y, ShadowRainBehavior::START_SPEED);
        // Carries the sideways speed over the whole fall; the dagger must come down within 120 px
        // of the aimed x.
        const double land = d->position.x + d->vel_x * fall;
        EXPECT_NEAR(land, 500.0, 120.0 + 1e-9);
        EXPECT_LE(std::fabs(d->vel_x), 3.0);
    }
    // A target at or above -160 needs no fall, one 7.25 px further down takes a single step, and a
    // huge depth is capped at MAX_FALL, so the count stays bounded.
    EXPECT_EQ(ShadowRainBehavior::fall_steps(-200), 0);
    EXPECT_EQ(ShadowRainBehavior::fall_steps(-160), 0);
    EXPECT_EQ(ShadowRainBehavior::fall_steps(-152.75), 1);
    EXPECT_EQ(ShadowRainBehavior::fall_steps(1e9), ShadowRainBehavior::MAX_FALL);
}

TEST_F(Placed, TheArcaneBombSendsUpAHomingCarrierFromItsBlast) {
    Player& caster = arena.seat(300, 300);
    Projectile* p =
        shot(content_record("Spells/Book of Arcane/Spells/arcane_bomb"), {400, 100}, {0, 0}, UnitRef(&caster));
    p->homing_target_pos = {600, 250};
    auto* b = dynamic_cast<ArcaneBombBehavior*>(p->behavior_node.get());
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 400 && !p->has_exploded; ++i) p->tick();
    ASSERT_TRUE(p->has_exploded);
    EXPECT_TRUE(b->boosted());
    // The large lens depends on whether the bomb's counter reached 226 before it blew, so the test
    // accepts either flight length and ties the lens count to it.
    EXPECT_EQ(b->large_lens, b->counter() >= 226);
    int lenses = 0;
    for (size_t i = 0; i < p->child_count(); ++i) lenses += dynamic_cast<LensSpot*>(p->child(i)) ? 1 : 0;
    EXPECT_EQ(lenses, b->large_lens ? 2 : 1) << "the small lens from the first step, the large from 226";
    Projectile* carrier = nullptr;
    // The carrier is picked out by its behaviour type. It must take over the bomb's homing target,
    // which was set before the first step.
    for (Projectile* s : arena.combat().shots())
        if (dynamic_cast<ArcaneArrowCarrier*>(s->behavior_node.get())) carrier = s;
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(dynamic_cast<ArcaneArrowCarrier*>(carrier->behavior_node.get())->start_age, 5);
    EXPECT_EQ(carrier->vel_y, -16.0);
    EXPECT_EQ(carrier->homing_target_pos, (Point2{600, 250}));
    EXPECT_TRUE(active(carrier));
}

TEST_F(Placed, TheDelugeRainsThirtyOneDropsAndStopsWhenItsCasterIsHit) {
    Player& caster = arena.seat(300, 300);
    Projectile* p = placed("deluge_behavior", {400, -240}, {}, UnitRef(&caster));
    EXPECT_EQ(run(p), 92);
    ASSERT_EQ(children.size(), 31u);
    for (const Child& c : children) {
        EXPECT_NEAR(c.shot->position.x, 400.0, 15.0);
        EXPECT_GE(c.shot->vel_y, 49.0 / 16.0);
        EXPECT_LT(c.shot->vel_y, 79.0 / 16.0);
        EXPECT_LE(std::fabs(c.shot->vel_x), 1.0 / 16.0);
    }
    children.clear();
    Projectile* q = placed("deluge_behavior", {400, -240}, {}, UnitRef(&caster));
    run(q, 10);
    caster.hp -= 1;
    EXPECT_EQ(run(q, 5), 1);
    // Drops fall every third step, at 1, 4, 7 and 10, so ten steps make four. A single point of
    // damage ends the rain on the next step with no fifth drop, whereas the fissure keeps going
    // until its caster is dead.
    EXPECT_EQ(children.size(), 4u);
}

}  // namespace
}  // namespace qel::test
