// Shots that end by themselves once they have come to rest: the clockwork
// bit and the pebble, hooks called as the host calls them.

#include "spells/cogs/MechanicalBitBehavior.h"
#include "spells/stone/PebbleBehavior.h"
#include "SpellsFixture.h"

namespace qel::test {
namespace {

class Settling : public SpellsTest {
protected:
    Projectile* settler(const char* path, Point2 at = {300, 200}) {
        Projectile* p = shot(content_record(path), at, {2, 0});
        p->exploded.connect([this](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
        return p;
    }
    // One step of the behaviour as the host makes it: the tick, then the
    // host's step count moves on.
    static void step(Projectile* p) {
        p->behavior_node->tick(*p, Projectile::TICK_DELTA);
        if (!p->has_exploded) ++p->tick_count;
    }
    static void bounce(Projectile* p, double v_t, Point2 at = {300, 200}) {
        p->last_bounce_v_t = v_t;
        p->behavior_node->on_bounce(*p, at);
    }
    int blasts = 0;
};

constexpr const char* BIT = "Spells/Book of Cogs/Spells/mechanical_bit";
constexpr const char* PEBBLE = "Spells/Book of Stone/Spells/pebble";

struct RestCase {
    int age;                       // age before the bounces
    std::vector<double> tangents;  // incoming tangents of the bounces, one step
    int age_after;
    bool ends_next_step;
};

TEST_F(Settling, TheAgeMachineRestsSkidsAndFreezes) {
    const RestCase cases[] = {
        {200, {0.2}, 200, false},             // a resting touch at 200 changes nothing
        {201, {0.2}, 300, true},              // ... at 201 ends the shot at the next step
        {201, {-0.49}, 300, true},            // a head-on hit of a wall counts as resting
        {100, {0.5, -0.7, 3.0}, 115, false},  // three skids in one step add 15
        {296, {1.0}, 301, true},              // a skid may pass the end value
    };
    for (const char* path : {BIT, PEBBLE}) {
        for (const RestCase& c : cases) {
            blasts = 0;
            Projectile* p = settler(path);
            p->tick_count = c.age;
            step(p);  // the first tick takes the step count as the age
            p->tick_count = c.age;
            auto set = [&](int a) {
                if (auto* b = dynamic_cast<MechanicalBitBehavior*>(p->behavior_node.get())) b->set_age(a);
                if (auto* b = dynamic_cast<PebbleBehavior*>(p->behavior_node.get())) b->set_age(a);
            };
            auto age = [&] {
                if (auto* b = dynamic_cast<MechanicalBitBehavior*>(p->behavior_node.get())) return b->age();
                return dynamic_cast<PebbleBehavior*>(p->behavior_node.get())->age();
            };
            set(c.age);
            for (double t : c.tangents) bounce(p, t);
            EXPECT_EQ(age(), c.age_after) << path << " " << c.age;
            step(p);
            EXPECT_EQ(p->has_exploded, c.ends_next_step) << path << " " << c.age;
        }
    }
}

TEST_F(Settling, AShotThatNeverRestsEndsAfterItsTenthSkidFromTheFreeze) {
    Projectile* p = settler(BIT);
    auto* b = dynamic_cast<MechanicalBitBehavior*>(p->behavior_node.get());
    for (int i = 0; i < 400; ++i) step(p);
    EXPECT_EQ(b->age(), 251) << "frozen, never ends without a bounce";
    EXPECT_FALSE(p->has_exploded);
    for (int skid = 1; skid <= 10; ++skid) {
        bounce(p, 2.0);
        step(p);
        EXPECT_EQ(p->has_exploded, skid == 10) << skid;
    }
    EXPECT_EQ(blasts, 1) << "the bit blows through the host";
}

TEST_F(Settling, APebbleChipsAtEveryBounceAndCrumblesWithoutABlast) {
    // Ground from row 300: a bounce at the surface chips a 16-px crater.
    Projectile* p = settler(PEBBLE, {300, 299});
    PixelTerrain* t = arena.m.terrain();
    ASSERT_TRUE(t->is_solid(300, 305));
    bounce(p, 2.0, {300, 300});
    bounce(p, 2.0, {340, 300});
    EXPECT_FALSE(t->is_solid(300, 305));
    EXPECT_FALSE(t->is_solid(340, 305));
    EXPECT_EQ(arena.rec->digs, (std::vector<double>{16.0, 16.0})) << "each bounce call digs";

    dynamic_cast<PebbleBehavior*>(p->behavior_node.get())->set_age(201);
    bounce(p, 0.1, {370, 300});
    step(p);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(p->due_free());
    EXPECT_EQ(blasts, 0) << "crumbling makes no blast";
    EXPECT_EQ(arena.rec->digs.size(), 3u) << "the resting touch chipped too, and crumbling digs nothing";
}

TEST_F(Settling, APebbleWithoutAGameNeitherChipsNorFails) {
    Projectile* p = settler(PEBBLE, {300, 299});
    p->game_ref = nullptr;
    bounce(p, 2.0, {300, 300});
    EXPECT_TRUE(arena.m.terrain()->is_solid(300, 305));
}

}  // namespace
}  // namespace qel::test
