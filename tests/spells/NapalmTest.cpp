// Napalm globs on the small arena (ground from row 300): landings, planting,
// the planted check's fall, burst and going out, and the firewalk glob that
// a flame-form unit holds up.

#include "core/Water.h"
#include "spells/flame/NapalmGlobSmoke.h"
#include "SpellsFixture.h"
#include "units/UnitMatch.h"

namespace qel::test {
namespace {

constexpr const char* NAPALM = "Spells/Book of Flame/Spells/napalm_drop";
constexpr const char* FIREWALK = "Spells/Book of Flame/Spells/firewalk_glob";

class Napalm : public SpellsTest {
protected:
    // Counts blasts for the whole fixture and keeps the unit last hit, so a glob that goes out
    // quietly shows as has_exploded true with blasts unchanged.
    Projectile* glob(const SpellPtr& record, Point2 at, Point2 v = {}) {
        Projectile* p = shot(record, at, v);
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef hit, Point2) {
            ++blasts;
            last_hit = hit;
        });
        return p;
    }
    Projectile* glob(const char* path, Point2 at, Point2 v = {}) { return glob(content_record(path), at, v); }
    // A reference cast throws std::bad_cast when the behaviour is of another type, so a wrong
    // record fails the test instead of yielding null.
    static NapalmGlobSmoke& of(Projectile* p) { return dynamic_cast<NapalmGlobSmoke&>(*p->behavior_node); }
    // A glob planted where it stands, as its landing or the host plants it.
    Projectile* planted(const char* path, Point2 at) {
        Projectile* p = glob(path, at);
        // Both flags go up before the combat is told, so it is handed an armed mine when it lists
        // the glob.
        p->is_mine = true;
        p->fuse_armed = true;
        arena.combat()._on_became_mine(p);
        return p;
    }
    bool mine_listed(Projectile* p) {
        for (const auto& r : arena.combat().persistent_mines)
            if (r.get() == p) return true;
        return false;
    }
    int blasts = 0;
    UnitRef last_hit;
};

TEST_F(Napalm, ASlowLandingBouncesDampedUntilAgeFiftyThenPlants) {
    Projectile* p = glob(NAPALM, {300, 298}, {0.2, 3.0});
    p->_prev_tick_pos = {300, 297};
    of(p).set_age(49);
    // Age 49 is the last that bounces: on flat ground (0.2, 3.0) leaves as (0.1, -0.75), and the
    // glob goes back to _prev_tick_pos.
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {300, 298}));
    EXPECT_FALSE(p->is_mine);
    EXPECT_DOUBLE_EQ(p->vel_x, 0.1) << "half the tangential speed";
    EXPECT_DOUBLE_EQ(p->vel_y, -0.75) << "a quarter of the normal speed, back up";
    EXPECT_EQ(p->position, (Point2{300, 297})) << "back at the start of the step";
    EXPECT_EQ(p->tick_count, 1);

    of(p).set_age(50);
    p->vel_x = 0.2;
    p->vel_y = 3.0;
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {300, 298}));
    EXPECT_TRUE(p->is_mine);
    EXPECT_TRUE(p->fuse_armed);
    EXPECT_EQ(p->mine_turns_remaining, 2);
    EXPECT_EQ((Point2{p->vel_x, p->vel_y}), (Point2{0, 0}));
    EXPECT_TRUE(mine_listed(p));
    EXPECT_FALSE(active(p));
}

TEST_F(Napalm, AYoungFastLandingDigsOnceAndAgesToFifty) {
    // The record is copied so that the dig radius set here does not leak into the shared content
    // record.
    auto record = std::make_shared<Spell>(*content_record(NAPALM));
    record->dig_radius = 8;
    Projectile* p = glob(record, {300, 298}, {4.0, 3.0});
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {300, 298}));
    EXPECT_EQ(of(p).age(), 50);
    EXPECT_EQ(arena.rec->digs, (std::vector<double>{8.0}));
    // Young and fast again at a new spot: the contact is still handled but adds no second dig, so
    // resetting the age does not renew it.
    of(p).set_age(10);
    p->position = {400, 298};
    p->vel_x = 4.0;
    p->vel_y = 3.0;
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {300, 298}));
    EXPECT_EQ(arena.rec->digs.size(), 1u) << "once in its life";
    // Nothing to meet: the host's own landing.
    p->position = {300, 100};
    EXPECT_FALSE(p->behavior_node->on_terrain_contact(*p, {300, 100}));
}

TEST_F(Napalm, ALandingNormalIsTheTruncatedMeanOfTheSolidProbes) {
    // A wall on the right and ground below: probes (3, 0) and (0, 5) are
    // solid, mean (3/2, 5/2) truncated to (1, 2), normal -(1, 2) / sqrt 5.
    arena.m.terrain()->create_rectangle(Vec2{352, 250}, 100, 100, ColorF{0.5f, 0.5f, 0.5f, 1.0f});
    Projectile* p = glob(NAPALM, {300, 296}, {2.0, 1.0});
    ASSERT_TRUE(arena.m.terrain()->is_solid(303, 296));
    ASSERT_FALSE(arena.m.terrain()->is_solid(297, 296));
    ASSERT_TRUE(arena.m.terrain()->is_solid(300, 301));
    EXPECT_TRUE(p->behavior_node->on_terrain_contact(*p, {300, 296}));
    // Works the reflection through by hand. With normal -(1, 2) / sqrt 5, the speed (2, 1) has vn
    // = -4 / sqrt 5 and vt = -3 / sqrt 5. Flipping the normal and both parts leaves the velocity
    // unchanged. The normal part is then reversed and quartered to -1 / sqrt 5 and the tangential
    // part halved to 1.5 / sqrt 5, which gives (0.4, -0.7).
    const double len = DetMath::sqrt(5.0);
    double nx = -1.0 / len, ny = -2.0 / len;
    double vn = nx * 2.0 + ny * 1.0, vt = ny * 2.0 - nx * 1.0;
    vn = -vn;
    vt = -vt;
    nx = -nx;
    ny = -ny;
    vn = -vn / 4.0;
    vt = vt / 2.0;
    EXPECT_DOUBLE_EQ(p->vel_x, nx * vn + ny * vt);
    EXPECT_DOUBLE_EQ(p->vel_y, ny * vn - nx * vt);
}

TEST_F(Napalm, AGlobWhoseSupportIsGoneFallsFasterAndStopsOnTheFirstSolidPixel) {
    Projectile* p = planted(NAPALM, {300, 250});
    std::vector<double> ys;
    // Runs until the glob rests and fall_speed is back at 0; 40 steps bound a glob that never
    // lands.
    for (int i = 0; i < 40 && (i == 0 || of(p).fall_speed() > 0.0 || ys.size() < 2); ++i) {
        p->tick();
        ys.push_back(p->position.y);
    }
    ASSERT_GE(ys.size(), 4u);
    // The speed gains 0.25 a step and the fraction is carried: the sums 0.25, 0.75, 1.5 and 2.5
    // put it 0, 0, 1 and 2 whole pixels below 250.
    EXPECT_EQ((std::vector<double>(ys.begin(), ys.begin() + 4)), (std::vector<double>{250, 250, 251, 252}))
        << "0.25, 0.5, 0.75, 1 px a step, carried";
    EXPECT_EQ(p->position.y, 299.0) << "resting on row 300";
    EXPECT_FALSE(p->has_exploded);
    for (int i = 0; i < 5; ++i) p->tick();
    EXPECT_EQ(p->position.y, 299.0);
    EXPECT_TRUE(mine_listed(p));
}

TEST_F(Napalm, AHeldGlobGoesOutNearTheWaterOrWhenBuried) {
    Water* water = arena.m.water();
    ASSERT_NE(water, nullptr);
    // The probe line is 5 px above the glob, at 294. Water at 325 puts the glob out, while at 326
    // it holds. Going out ends the glob and takes it off the mine list without a blast.
    water->floor_y_position = 299.0 - 5.0 + 31.0;  // 31 px below the probe line
    Projectile* near = planted(NAPALM, {300, 299});
    near->tick();
    EXPECT_TRUE(near->has_exploded);
    EXPECT_TRUE(near->due_free());
    EXPECT_EQ(blasts, 0);
    EXPECT_FALSE(mine_listed(near));

    water->floor_y_position = 299.0 - 5.0 + 32.0;
    Projectile* safe = planted(NAPALM, {200, 299});
    safe->tick();
    EXPECT_FALSE(safe->has_exploded);
    // Solid pixels are laid over the glob while the water stays at the distance that just held, so
    // the burial alone ends it.
    arena.m.terrain()->create_circle(Vec2{200, 296}, 4, ColorF{0.5f, 0.5f, 0.5f, 1.0f});
    safe->tick();
    EXPECT_TRUE(safe->has_exploded) << "buried";
    EXPECT_EQ(blasts, 0);
}

struct UnitCase {
    const char* path;
    bool flame_form;
    bool bursts;
};

TEST_F(Napalm, AUnitTouchingAGlobSetsItOffUnlessItWalksInFlameOverFirewalk) {
    const UnitCase cases[] = {{NAPALM, false, true},
                              {NAPALM, true, true},
                              {FIREWALK, false, true},
                              {FIREWALK, true, false}};
    float x = 100.0f;
    for (const UnitCase c : cases) {
        blasts = 0;
        last_hit = {};
        Player& w = arena.seat(x, 300);
        w.flame_form = c.flame_form;
        Projectile* p = planted(c.path, {x + 10.0, 299});
        p->tick();
        EXPECT_EQ(p->has_exploded, c.bursts) << c.path << " " << c.flame_form;
        EXPECT_EQ(blasts, c.bursts ? 1 : 0) << c.path;
        if (c.bursts) {
            EXPECT_EQ(last_hit.player(), &w);
            EXPECT_FALSE(mine_listed(p));
        }
        // Moves the next pair 180 px along, so that a unit from an earlier case does not touch the
        // next glob.
        x += 180.0f;
    }
}

TEST_F(Napalm, HoldPuffsRunOnThePrivateCounterOnly) {
    Projectile* p = planted(NAPALM, {300, 299});
    p->tick();
    const int counter = of(p).puff_counter();
    const Pcg32 before = sequence();
    // Sixty frames of 1/60 s would be 50 steps of 1/50 s in exact arithmetic; the rounded sum
    // falls just short, so the fiftieth step waits for a later call.
    for (int i = 0; i < 60; ++i) of(p).hold_tick(1.0 / 60.0);
    EXPECT_EQ(of(p).hold_counter(), 49) << "binary64 sums: 49 steps of 1/50 s in the first 60 held ticks";
    EXPECT_EQ(of(p).puff_counter(), counter);
    Pcg32 after = sequence();
    Pcg32 b = before;
    EXPECT_EQ(after.next_u32(), b.next_u32()) << "the shared sequence is not touched";
    EXPECT_EQ(p->position, (Point2{300, 299}));
}

TEST_F(Napalm, PuffCyclesSmokeAtSixtyFourAndFireAtTheNextStep) {
    Projectile* p = glob(NAPALM, {300, 100}, {1, 0});
    // The behaviour is stepped directly, so the projectile's own flight and contacts play no part.
    // Losing 1/16 a step, the starting speed of 1 is gone after 16 steps, long before the first
    // puff.
    for (int i = 1; i <= 64; ++i) p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(of(p).smoke_puffs, 1);
    EXPECT_EQ(of(p).fire_puffs, 0);
    p->behavior_node->tick(*p, Projectile::TICK_DELTA);
    EXPECT_EQ(of(p).fire_puffs, 1);
    EXPECT_GE(of(p).puff_counter(), 1);
    EXPECT_LE(of(p).puff_counter(), 4);
    EXPECT_EQ(of(p).age(), 65);
    EXPECT_EQ(p->vel_x, 0.0) << "dragged to a stop by 1/16 a step";
}

}  // namespace
}  // namespace qel::test
