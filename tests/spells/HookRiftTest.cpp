// The void hook and rift on the small arena (ground from row 300): straight
// travel from the caster's hand, the hook's catch and throw, the rift's cuts
// and its one hit per unit.

#include "spells/void/HookBehavior.h"
#include "spells/void/HookChain.h"
#include "SpellsFixture.h"
#include "units/AimMeter.h"

namespace qel::test {
namespace {

constexpr const char* HOOK = "Spells/Book of Void/Spells/void_hook";
constexpr const char* RIFT = "Spells/Book of Void/Spells/void_rift";

class HookRift : public SpellsTest {
protected:
    // Launched the way a cast launches it: the direction rides in the
    // launch velocity that the behaviour's set-up reads.
    Projectile* cast(const char* path, Player& caster, Point2 direction) {
        Projectile* p = arena.combat()._make_projectile(Point2{caster.position.x, caster.position.y});
        p->setup_with_spell(content_record(path), direction, 1.0, arena.m.terrain(), UnitRef(&caster));
        p->game_ref = &arena.combat();
        arena.combat()._on_carpet_bomb_dropped(p);
        return p;
    }
    // The limit turns a shot that never ends into a failed has_exploded check instead of an
    // endless loop.
    static void run(Projectile* p, int limit = 100) {
        for (int i = 0; i < limit && !p->has_exploded; ++i) p->tick();
    }
};

// One catch and the sideways throw expected from it. The throw is the pull distance over 24,
// negative because it points back to the caster on the left: 192 / 24 = 8 without an orb, and 288
// / 24 = 12 with void_orb at 100. A target only 40 px away is hurt but stays put.
struct PullCase {
    int void_orb;
    double target_dx;
    double thrown_x;  // 0: not thrown
};

TEST_F(HookRift, TheHookThrowsItsCatchTowardTheCasterUpTo288WithAVoidOrb) {
    const PullCase cases[] = {{0, 300.0, -192.0 / 24.0}, {100, 400.0, -288.0 / 24.0}, {0, 40.0, 0.0}};
    float x = 60.0f;
    for (const PullCase& c : cases) {
        arena.rec->familiars = c.void_orb > 0;
        arena.rec->void_orb = c.void_orb;
        Player& caster = arena.seat(x, 200);
        const Vec2 o = AimMeter::origin(caster.aim_body());
        Player& target = arena.seat(static_cast<float>(caster.position.x + c.target_dx), 200);
        (void)o;
        const int hp = target.hp;
        Projectile* p = cast(HOOK, caster, {1.0, 0.0});
        auto& hook = dynamic_cast<HookBehavior&>(*p->behavior_node);
        run(p);
        EXPECT_TRUE(p->has_exploded);
        EXPECT_LT(target.hp, hp) << c.target_dx;
        EXPECT_NEAR(hook.thrown.x, c.thrown_x, 1e-9) << c.target_dx;
        if (c.thrown_x != 0.0) {
            EXPECT_NEAR(hook.thrown.y, -3.0, 1e-9);
        }
        // The next caster stands 50 px to the right of this target. The hook flies right, so units
        // left over from earlier cases lie behind it and cannot be caught.
        x += 50.0f + static_cast<float>(c.target_dx);
    }
}

TEST_F(HookRift, AHookEndsAtLandOrAfter480PixelsWithoutABlast) {
    Player& caster = arena.seat(100, 300);
    Projectile* down = cast(HOOK, caster, {0.0, 1.0});
    int blasts = 0;
    down->exploded.connect([&](Point2, double, const Spell*, UnitRef, Point2) { ++blasts; });
    run(down);
    EXPECT_TRUE(down->has_exploded);
    EXPECT_LT(dynamic_cast<HookBehavior&>(*down->behavior_node).travelled, 48.0);
    // This is the direction 0.3, -1 scaled to length 1. It leads up and away from the land, so
    // only the range can end the hook, and travelled must come to exactly 480.
    Projectile* up = cast(HOOK, caster, {0.28734788556634538, -0.95782628522115132});
    run(up);
    EXPECT_EQ(dynamic_cast<HookBehavior&>(*up->behavior_node).travelled, 480.0);
    EXPECT_EQ(blasts, 0);
    // The chain is still there after the hook has ended.
    ASSERT_NE(dynamic_cast<HookBehavior&>(*up->behavior_node).chain(), nullptr);
}

TEST_F(HookRift, TheRiftCutsTwentyFiveTimesAndHitsEachUnitOnce) {
    Player& caster = arena.seat(100, 300);
    Player& a = arena.seat(250, 300);
    const int hp = a.hp;
    Projectile* p = cast(RIFT, caster, {1.0, 0.0});
    auto& rift = dynamic_cast<RiftBehavior&>(*p->behavior_node);
    run(p);
    EXPECT_TRUE(p->has_exploded);
    EXPECT_EQ(rift.cuts, 25);
    // Each cut digs once, so the recorder's list doubles as a count of the cuts.
    EXPECT_EQ(arena.rec->digs.size(), 25u);
    EXPECT_LT(a.hp, hp);
    // Units already struck are kept by id, which is how later cuts that cover the same unit can
    // pass it over.
    EXPECT_EQ(rift.hit().count(UnitRef(&a).id()), 1u);
    const int after_one = hp - a.hp;
    EXPECT_GT(after_one, 0);
}

TEST_F(HookRift, TheRiftSmokeIsSeededByItsStartPoint) {
    Player& caster = arena.seat(100, 300);
    Projectile* a = cast(RIFT, caster, {1.0, 0.0});
    Projectile* b = cast(RIFT, caster, {1.0, 0.0});
    EXPECT_EQ(a->position, b->position);
    // Copies of the generator are compared, so drawing a number from each for the check does not
    // advance the shared one. If either tick had drawn from it, the two next numbers would come
    // from different places in the sequence.
    const Pcg32 before = sequence();
    a->tick();
    b->tick();
    Pcg32 x = before, y = sequence();
    EXPECT_EQ(x.next_u32(), y.next_u32()) << "the smoke never draws from the shared sequence";
}

}  // namespace
}  // namespace qel::test
