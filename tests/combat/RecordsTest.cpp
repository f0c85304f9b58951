// Shots of the shipped records on a fixture arena, and the shared draws the
// carpet bombs and landing stamps take.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/Silhouette.h"
#include "core/FolderContentDir.h"
#include "core/DetMath.h"
#include "core/SharedSequence.h"
#include "core/SpellLoader.h"

namespace qel::test {
namespace {

// Loads the shipped records from the content folder for each test. The silhouette caches are
// emptied before and after, so shapes made from one set of pictures are not used by a test that
// has another or none.
class Records : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR));
        SpellLoader::set_content(content);
        Silhouette::clear_caches();
    }
    void TearDown() override {
        Silhouette::clear_caches();
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    // Checks with EXPECT because ASSERT cannot be used in a function that returns a value. A
    // failed fetch therefore comes back as null, and a caller that goes on must test for it.
    static SpellPtr record(const std::string& path) {
        SpellPtr s = SpellLoader::fetch("Spells/" + path);
        EXPECT_TRUE(s) << path;
        return s;
    }
    std::shared_ptr<FolderContentDir> content;
};

struct ShotCase {
    const char* path;
    bool footprint;
};

TEST_F(Records, EveryShippedShotEndsOnTheArena) {
    for (const ShotCase c : {ShotCase{"Book of Flame/Spells/fireball", true},
                             {"Book of Stone/Spells/rock_throw", true},
                             {"Book of Undardark/Spells/plague_bomb", true},
                             {"Book of Flame/Spells/fire_arrow", true},
                             {"Book of Undardark/Spells/drain_bolt", true},
                             {"Book of Overlight/Spells/healing_light", true},
                             {"Book of Void/Spells/singularity", true},
                             {"Book of Overlight/Spells/judgement", true}}) {
        SpellPtr s = record(c.path);
        // The failure has been noted by record; skipping lets the remaining records be checked.
        if (!s) continue;
        Arena a(ground_at(1920, 960, 700));
        Player& caster = a.seat(200, 700);
        Player& target = a.seat(900, 700);
        a.m.give_control(0);
        a.m.spell = s;
        Projectile* p = a.combat()._spawn_single_projectile(Point2{220, 640}, Point2{0.7071, -0.7071}, 900,
                                                            UnitRef(&caster), 0);
        ASSERT_TRUE(p) << c.path;
        // Read before the loop, while the shot is certain to exist; once it has ended, the match
        // may have dropped it.
        EXPECT_EQ(p->has_footprint(), c.footprint) << c.path;
        // Here the whole match is ticked, not the shot alone, so anything a shot leaves behind as
        // further shots has to end within the 1200 ticks as well.
        for (int i = 0; i < 1200 && a.combat().live_shots() > 0; ++i) a.m.tick(idle());
        EXPECT_EQ(a.combat().live_shots(), 0u) << c.path;
        // The list holds harmful and healing shots and none is sure to reach the target, so the
        // one thing asked is that health does not pass the maximum.
        EXPECT_LE(target.hp, Player::DEFAULT_MAX_HP) << c.path;
    }
}

TEST_F(Records, AFireballMeetsTheUnitItFliesInto) {
    Arena a(ground_at(1920, 960, 700));
    Player& caster = a.seat(200, 700);
    Player& target = a.seat(400, 700);
    a.m.give_control(0);
    a.m.spell = record("Book of Flame/Spells/fireball");
    // Fired level with the target from 100 px away, so it meets the body and not the ground.
    Projectile* p = a.combat()._spawn_single_projectile(Point2{300, target.position.y}, Point2{1, 0}, 700,
                                                        UnitRef(&caster), 0);
    UnitRef hit;
    // The unit is copied out in the handler, as the shot itself may be gone after the loop.
    p->exploded.connect([&](Point2, double, const Spell*, UnitRef u, Point2) { hit = u; });
    for (int i = 0; i < 60 && a.combat().live_shots() > 0; ++i) a.m.tick(idle());
    EXPECT_TRUE(hit.same(UnitRef(&target)));
    EXPECT_LT(target.hp, Player::DEFAULT_MAX_HP);
}

TEST_F(Records, APlagueBombBouncesOffUnits) {
    Arena a(ground_at(1920, 960, 700));
    Player& caster = a.seat(200, 700);
    Player& target = a.seat(400, 700);
    a.m.give_control(0);
    a.m.spell = record("Book of Undardark/Spells/plague_bomb");
    Projectile* p = a.combat()._spawn_single_projectile(Point2{360, target.position.y - 4}, Point2{1, 0}, 450,
                                                        UnitRef(&caster), 0);
    // The launch has to go right, towards the target 40 px away, for a negative speed later on to
    // mean that it was turned back.
    const double start_vx = p->vel_x;
    ASSERT_GT(start_vx, 0.0);
    bool turned = false;
    for (int i = 0; i < 40 && p->has_exploded == false; ++i) {
        a.m.tick(idle());
        // Looked at after each tick, since a later bounce could turn the shot round once more
        // before the loop ends.
        if (p->vel_x < 0.0) turned = true;
    }
    EXPECT_TRUE(turned);
    EXPECT_FALSE(p->has_exploded);
    EXPECT_EQ(target.hp, Player::DEFAULT_MAX_HP);
}

TEST_F(Records, AnUnregisteredBehaviourFliesAsAPlainShot) {
    Arena a(ground_at(800, 400, 300));
    a.seat(100, 300);
    a.m.give_control(0);
    a.m.spell = record("Book of Flame/Spells/napalm_drop");
    Projectile* p = a.combat()._spawn_single_projectile(Point2{400, 200}, Point2{0, 1}, 200, {}, 0);
    // The record names a behaviour that is not registered here, so the shot has none and follows
    // the plain rules until it lands as a mine.
    EXPECT_FALSE(p->behavior_node);
    for (int i = 0; i < 120 && !p->is_mine; ++i) a.m.tick(idle());
    ASSERT_TRUE(p->is_mine);
    // The ground begins at 300, so the mine rests on the last free row above it.
    EXPECT_EQ(p->position.y, 299.0);
    EXPECT_EQ(p->mine_turns_remaining, 2);
    ASSERT_EQ(a.combat().persistent_mines.size(), 1u);
    // The landed shot passes from the list of flying shots to the mines, so p still points to a
    // living object after the loop.
    EXPECT_TRUE(a.combat().active_projectiles.empty());
}

TEST_F(Records, ACarpetCarrierDropsTwelveBombsWithTwoDrawsEach) {
    Arena a(ground_at(800, 400, 390));
    a.seat(100, 390);
    a.m.give_control(0);
    auto carrier = std::make_shared<Spell>();
    carrier->spell_name = "Carrier";
    carrier->gravity_strength = 0.0;
    carrier->carpet_bomb_spell = record("Book of Flame/Spells/napalm_drop");
    // A bomb every 5 ticks for 60 ticks makes 12. The first one falls in the carrier's first tick,
    // which the second half of this test relies on.
    carrier->carpet_bomb_interval = 5;
    carrier->carpet_bomb_duration = 60;
    a.m.spell = carrier;
    Projectile* p = a.combat()._spawn_single_projectile(Point2{100, 50}, Point2{1, 0}, 200, {}, 0);
    int bombs = 0;
    p->carpet_bomb_dropped.connect([&](Projectile*) { ++bombs; });
    for (int i = 0; i < 61; ++i) {
        if (p->has_exploded) break;
        p->tick();
    }
    EXPECT_EQ(bombs, 12);
    EXPECT_TRUE(p->has_exploded);
    // Twelve bombs and the carrier. Only the carrier is ticked here, so nothing sweeps it from the
    // list after it has exploded.
    EXPECT_EQ(a.combat().active_projectiles.size(), 13u);

    // Two draws per bomb: the bomb's jitter is the first two of a sequence.
    Arena b(ground_at(800, 400, 390));
    b.seat(100, 390);
    b.m.give_control(0);
    b.m.spell = carrier;
    // Seeded before the spawn, so the comparison below also fails if making the carrier takes a
    // draw of its own.
    b.m.world().shared_random().reseed(99);
    Projectile* q = b.combat()._spawn_single_projectile(Point2{100, 50}, Point2{1, 0}, 200, {}, 0);
    Projectile* first = nullptr;
    q->carpet_bomb_dropped.connect([&](Projectile* bomb) { first = first ? first : bomb; });
    // Noted before the tick, as the bomb inherits the speed the carrier has when it drops it.
    const double vx = q->vel_x, vy = q->vel_y;
    q->tick();
    ASSERT_TRUE(first);
    SharedSequence again;
    again.reseed(99);
    // Drawn in two statements to fix the order, x before y. Each adds up to 1.5 either way to the
    // carrier's speed.
    const double jx = DetMath::randf_range(again, -1.5, 1.5);
    const double jy = DetMath::randf_range(again, -1.5, 1.5);
    EXPECT_EQ(first->vel_x, vx + jx);
    EXPECT_EQ(first->vel_y, vy + jy);
}

TEST_F(Records, ThreeImpsFromASummoningShotCanExplode) {
    Arena a(ground_at(800, 400, 300));
    a.seat(100, 300);
    a.m.give_control(0);
    a.m.spell = record("Book of Arcane/Spells/summon_imps");
    a.combat()._spawn_creature(0, Point2{400, 250}, Point2{0, 0}, 0);
    ASSERT_EQ(a.m.creatures().size(), 3u);
    for (Creature* c : a.m.creatures()) EXPECT_TRUE(c->can_explode);
    // The three stand in a row, the first of them 32 px left of the point where the shot came
    // down.
    EXPECT_EQ(a.m.creatures()[0]->position.x, 400 - 32);
    EXPECT_EQ(a.rec->calls.back(), "start_resolve");
}

TEST_F(Records, LiveShotsAreCappedPerMatch) {
    Arena a(nullptr);
    a.seat(100, 300);
    a.m.give_control(0);
    a.m.spell = record("Book of Flame/Spells/fireball");
    size_t made = 0;
    // Nothing is ticked, so no shot ends in between. The first MAX_LIVE_SHOTS calls succeed and
    // the last ten return null.
    for (size_t i = 0; i < Combat::MAX_LIVE_SHOTS + 10; ++i)
        if (a.combat()._spawn_single_projectile(Point2{100, 100}, Point2{1, 0}, 700, {}, 0)) ++made;
    EXPECT_EQ(made, Combat::MAX_LIVE_SHOTS);
}

}  // namespace
}  // namespace qel::test
