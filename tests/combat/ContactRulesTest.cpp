// Contact and pipeline rules on small fixtures: mines, piercing, the arena
// exits with a behaviour, homing windows, the shared draws, and the
// pipeline's outcomes (heal, dodge, instant kill, zombies).

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "core/SharedSequence.h"

namespace qel::test {
namespace {

// Returning true from on_left_arena tells the shot that the exit has been dealt with, so the tick
// that finds it outside does not explode it.
struct StaysBehavior : ProjectileBehavior {
    bool on_left_arena(Projectile&) override { return true; }
};

// The shot starts already outside, five pixels under the water floor (y grows downward), with a
// zero direction, so a single tick meets the exit rule. The behaviour has to be in place before
// that tick.
TEST(ContactRules, ABehaviourKeepsAShotBelowTheFloor) {
    Arena a(ground_at(400, 300, 250));
    Projectile* p = a.combat()._make_projectile(Point2{100, a.m.water()->floor_y_position + 5});
    p->setup_with_spell(blast_spell(), Point2{0, 0}, 200, a.m.terrain(), {});
    p->behavior_node = std::make_unique<StaysBehavior>();
    p->tick();
    EXPECT_FALSE(p->has_exploded);
}

// Follows one shot from flight to resting mine to turn-timed explosion. Ground begins at row 300,
// so a shot falling from row 290 must come to rest on row 299, the last clear row above it.
TEST(ContactRules, AStickerSettlesOnTheFirstSolidPixelBelowOrExplodes) {
    Arena a(ground_at(400, 400, 300));
    auto s = blast_spell();
    s->sticks_to_terrain = true;
    s->mine_lifetime_turns = 2;
    s->contact_cross_probe = true;
    Projectile* p = a.combat()._make_projectile(Point2{200, 290});
    p->setup_with_spell(s, Point2{0, 1}, 200, a.m.terrain(), {});
    int mines = 0;
    p->became_mine.connect([&](Projectile*) { ++mines; });
    const int64_t before = p->tick_count;
    // The loop is bounded, so a shot that does not settle fails the next check instead of hanging
    // the test.
    for (int i = 0; i < 10 && !p->is_mine; ++i) p->tick();
    EXPECT_TRUE(p->is_mine);
    EXPECT_EQ(mines, 1);
    EXPECT_EQ(p->position.y, 299.0);
    // A resting mine's own clock stands still: another tick leaves tick_count unchanged. Its
    // remaining life is counted in turns.
    const int64_t at_rest = p->tick_count;
    EXPECT_GE(at_rest, before);
    p->tick();
    EXPECT_EQ(p->tick_count, at_rest);
    // Registering the same mine twice must leave one entry. With a duplicate, one new turn could
    // age the mine twice.
    a.combat()._on_became_mine(p);
    a.combat()._on_became_mine(p);
    EXPECT_EQ(a.combat().persistent_mines.size(), 1u);
    // With a lifetime of two turns, the first new turn leaves the mine lying and the second
    // explodes it and takes it off the persistent list.
    a.combat()._tick_mines_on_new_turn();
    EXPECT_FALSE(p->has_exploded);
    a.combat()._tick_mines_on_new_turn();
    EXPECT_TRUE(p->has_exploded);
    EXPECT_TRUE(a.combat().persistent_mines.empty());
}

// The shot sits on the unit with no velocity, so both contact checks overlap it. Damage of 30 in
// total, not 60, shows that a piercer remembers whom it has hit, and it flies on instead of
// exploding.
TEST(ContactRules, APiercerHurtsEachUnitOnce) {
    Arena a(nullptr);
    Player& w = a.seat(400, 300);
    auto s = blast_spell(30);
    s->piercing = true;
    Projectile* p = a.combat()._make_projectile(Point2::of(w.position));
    p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, {});
    p->recheck_contacts();
    p->recheck_contacts();
    EXPECT_EQ(Player::DEFAULT_MAX_HP - w.hp, 30);
    EXPECT_FALSE(p->has_exploded);
}

// Counts ticks up to the first homing search. The first 30 ticks (counts 0 to 29) must leave the
// target empty, and the next one must fill it.
TEST(ContactRules, AHomerDoesNotSteerBeforeItsFirstSearch) {
    Arena a(nullptr);
    a.seat(100, 300);
    Player& target = a.seat(600, 300);
    (void)target;
    auto s = blast_spell();
    s->homing_enabled = true;
    s->gravity_strength = 0.0;
    Projectile* p = a.combat()._make_projectile(Point2{300, 100});
    p->setup_with_spell(s, Point2{1, 0}, 700, nullptr, {});
    for (int i = 0; i < 30; ++i) {
        // Vertical speed is zeroed before each tick so that the shot stays on a level path while
        // the ticks are counted.
        p->vel_y = 0.0;
        p->tick();
    }
    EXPECT_FALSE(p->homing_target.alive());
    p->vel_y = 0.0;
    p->tick();  // tick 30: the search finds the wendrel
    EXPECT_TRUE(p->homing_target.alive());
}

// Shared draws must be consumed in a fixed number, or everything drawn later shifts. The arena has
// no units, so the shot reaches tick 250 with nobody to home on.
TEST(SharedDraws, AnArrowScattersWithOneDrawAtTick250) {
    Arena a(nullptr);
    auto s = blast_spell();
    s->homing_enabled = true;
    s->homing_target_speed = 500.0;
    Projectile* p = a.combat()._make_projectile(Point2{100, 100});
    p->setup_with_spell(s, Point2{1, 0}, 700, nullptr, {});
    p->tick_count = 250;
    // Reseeding comes after setup, so that draws made while building the shot do not count.
    a.m.world().shared_random().reseed(5);
    p->tick();
    // A second sequence with the same seed makes one randf by hand. If the next raw number of both
    // generators agrees, the tick consumed exactly that much.
    SharedSequence copy;
    copy.reseed(5);
    copy.randf();
    EXPECT_EQ(a.m.world().shared_random().generator.next_u32(), copy.generator.next_u32());
}

// The stamp is chosen by height here, so the random pick is not needed, yet its draw must still be
// taken to keep the sequence in step with spells that do use it. The shot starts four rows above
// the ground and lands within one tick.
TEST(SharedDraws, ALandingStampDrawsOnceAlsoWhenTheHeightRulePicks) {
    Arena a(ground_at(400, 400, 300));
    auto s = blast_spell();
    s->contact_cross_probe = true;
    s->stamps_terrain_on_landing = true;
    s->terrain_stamp_by_height = true;
    s->terrain_stamp_textures = {SpellAsset{"missing/one.png"}};
    Projectile* p = a.combat()._make_projectile(Point2{200, 296});
    p->setup_with_spell(s, Point2{0, 0}, 200, a.m.terrain(), {});
    a.m.world().shared_random().reseed(8);
    p->tick();
    EXPECT_TRUE(p->has_exploded);
    SharedSequence copy;
    copy.reseed(8);
    copy.generator.next_u32();
    EXPECT_EQ(a.m.world().shared_random().generator.next_u32(), copy.generator.next_u32());
}

// Both hits are centred on the unit, so the full 20 applies: the living one goes from 100 to 120,
// the undead one loses 2 * 20 = 40.
TEST(DamagePipeline, HealingLightHealsTheLivingAndHurtsTheUndeadTwice) {
    Arena a;
    Player& living = a.seat(400, 300);
    Player& undead = a.seat(600, 300);
    living.hp = 100;
    undead.is_undead = true;
    auto s = blast_spell(20, 64.0);
    s->heals_living = true;
    s->light_damage = true;
    a.combat()._apply_damage_to_entity(UnitRef(&living), Point2::of(living.position), 64.0, *s);
    a.combat()._apply_damage_to_entity(UnitRef(&undead), Point2::of(undead.position), 64.0, *s);
    EXPECT_EQ(living.hp, 120);
    EXPECT_EQ(Player::DEFAULT_MAX_HP - undead.hp, 40);
}

// The dodge alternates from hit to hit and is remembered on the unit, so the same blow of 10 costs
// 10, then 0, then 10. The first hit lands.
TEST(DamagePipeline, TheVoidFormLandsDodgesLands) {
    Arena a;
    Player& w = a.seat(400, 300);
    w.void_form = true;
    std::vector<int> taken;
    for (int i = 0; i < 3; ++i) {
        const int before = w.hp;
        a.combat()._apply_damage_to_entity(UnitRef(&w), Point2::of(w.position), 40.0, *blast_spell(10));
        taken.push_back(before - w.hp);
    }
    EXPECT_EQ(taken, (std::vector<int>{10, 0, 10}));
}

// Builds a summoning record by hand. The size of 32 matters to the tests that measure reach, since
// half of it, 16, is added to a blast radius.
SpellPtr minion_record(int type, int hp) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = 32;
    return s;
}

// The blast lies 56 pixels left of the creature: radius 40 plus half the body, 16. That exact
// distance still counts as a hit, and the listed type 3 drops from 60 to 0 although the spell's
// damage is just 10.
TEST(DamagePipeline, InstantKillReachesExactlyTheRimPlusHalfTheBody) {
    Arena a;
    a.seat(100, 300);
    a.m.give_control(0);
    Creature* c = a.m.summon(minion_record(3, 60), 0, Vec2{400, 280});
    ASSERT_TRUE(c);
    auto s = blast_spell(10, 40.0);
    s->instakill_creature_types = {3};
    a.combat()._apply_damage_to_entity(UnitRef(c), Point2{c->position.x - 56.0, c->position.y}, 40.0, *s);
    EXPECT_EQ(c->creature_hp, 0);
}

// The first call makes the caster its own victim and must leave its health alone. The second hits
// a foe for 40, but the pending drain stored under the caster's unit id is capped at the caster's
// health, 12.
TEST(DamagePipeline, ADrainNeverHurtsItsLivingCasterAndIsCappedByItsHealth) {
    Arena a;
    Player& caster = a.seat(100, 300);
    Player& target = a.seat(400, 300);
    caster.hp = 12;
    auto s = blast_spell(40, 40.0);
    s->drain_enabled = true;
    a.combat()._apply_damage_to_entity(UnitRef(&caster), Point2::of(caster.position), 40.0, *s, {}, UnitRef(&caster));
    EXPECT_EQ(caster.hp, 12);
    a.combat()._apply_damage_to_entity(UnitRef(&target), Point2::of(target.position), 40.0, *s, {}, UnitRef(&caster));
    EXPECT_EQ(a.combat()._pending_drain[caster.unit_id()], 12);
}

// Exploding by hand turns the shot into solid ground around (200, 100). With a shape radius of 20
// the solid part must reach 39 pixels to the left and end before 41, so about twice the radius.
TEST(Explosion, AShieldShotBuildsItsShapeAndHurtsNobody) {
    Arena a(ground_at(400, 400, 350));
    Player& w = a.seat(100, 350);
    a.m.give_control(0);
    auto s = blast_spell();
    s->creates_terrain = true;
    s->terrain_shape = 3;
    s->terrain_shape_radius = 20;
    a.m.spell = s;
    Projectile* p = a.combat()._spawn_shield_projectile(0, Point2{200, 100}, Point2{0, 0}, 200, UnitRef(&w));
    ASSERT_TRUE(p);
    // The shield shot occupies the active projectile slot while it flies, and the explosion has to
    // empty that slot again.
    EXPECT_TRUE(a.combat().active_projectile.get() == p);
    p->_explode();
    EXPECT_FALSE(a.combat().active_projectile.get());
    EXPECT_TRUE(a.m.terrain()->is_solid(200 - 39, 100));
    EXPECT_FALSE(a.m.terrain()->is_solid(200 - 41, 100));
    EXPECT_EQ(w.hp, Player::DEFAULT_MAX_HP);
}

}  // namespace
}  // namespace qel::test

namespace qel::test {
namespace {

// Two minions 40 apart stand 20 either side of a centre. Aiming down, the centre is the cast
// point, 100, giving 80 and 120. Aiming right, it moves 30 to 130, giving 110 and 150. The height
// stays at 200 in both cases.
TEST(Summons, AShotDropsItsMinionsSpacedFromTheBasePoint) {
    for (const auto& [dir, xs] : {std::pair{Point2{1, 0}, std::vector<float>{110, 150}},
                                  std::pair{Point2{0, 1}, std::vector<float>{80, 120}}}) {
        // A fresh arena per direction keeps the creature count at two.
        Arena a(ground_at(400, 400, 390));
        a.seat(300, 390);
        a.m.give_control(0);
        auto s = minion_record(3, 30);
        s->summon_count = 2;
        s->summon_spacing = 40.0;
        a.m.spell = s;
        a.combat()._spawn_creature(0, Point2{100, 200}, dir, 100);
        ASSERT_EQ(a.m.creatures().size(), 2u);
        EXPECT_EQ(a.m.creatures()[0]->position.x, xs[0]);
        EXPECT_EQ(a.m.creatures()[1]->position.x, xs[1]);
        EXPECT_EQ(a.m.creatures()[0]->position.y, 200.0f);
    }
}

// The seat's arcane form overrides the record: it asks for 30 health, but both current and maximum
// health must come out as 100.
TEST(Summons, ImpsOfAnArcaneSeatStartAtAHundredAndCanExplode) {
    Arena a(ground_at(400, 400, 390));
    Player& w = a.seat(300, 390);
    w.arcane_form = true;
    a.m.give_control(0);
    auto s = minion_record(Combat::IMP_CREATURE_TYPE, 30);
    s->spell_name = "Summon IMPs";
    a.m.spell = s;
    a.combat()._spawn_creature(0, Point2{100, 200}, Point2{}, 0);
    ASSERT_EQ(a.m.creatures().size(), 1u);
    EXPECT_EQ(a.m.creatures()[0]->creature_hp, 100);
    EXPECT_EQ(a.m.creatures()[0]->creature_max_hp, 100);
    EXPECT_TRUE(a.m.creatures()[0]->can_explode);
}

// Both holes fit the body, and the one 8 pixels to the side is nearer than the one 30 above, yet
// the upper one wins. Cost is therefore not plain distance.
TEST(Summons, TheClearSpotSearchTakesTheCheapestCandidate) {
    // A wall of terrain with two holes: only (x - 8, y) and (x, y - 30) are clear.
    auto img = std::make_shared<Image>(400, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) img->set_pixel(x, y, Color8{90, 90, 90, 255});
    // Clears a disc of radius 17, one more than the 16 passed to the search. The hole around x 192
    // ends at x 209, so a body of 16 at the start point, reaching x 216, still hits the wall.
    auto carve = [&](int cx, int cy) {
        for (int y = cy - 17; y <= cy + 17; ++y)
            for (int x = cx - 17; x <= cx + 17; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 17 * 17) img->set_pixel(x, y, Color8{});
    };
    carve(192, 200);
    carve(200, 170);
    Arena a(img);
    const Point2 best = a.combat()._summon_clear_spot(Point2{200, 200}, 16.0);
    EXPECT_EQ(best, (Point2{200, 170}));
    // In an arena that is solid throughout no candidate is clear, and the search hands back the
    // point it was given.
    Arena none(ground_at(400, 400, 0));
    EXPECT_EQ(none.combat()._summon_clear_spot(Point2{200, 200}, 16.0), (Point2{200, 200}));
}

// The carrier's 60 ticks grow by 30 to 90, and it explodes on the tick after that, the 91st. Zero
// gravity keeps it high above the ground, so it ends by its duration and not by a landing.
TEST(Carpet, TheHarpyLengthensTheCarrierByThirtyTicksAtLevelHundred) {
    // Switches familiars on and gives level 100 to familiar 0 alone, so no other familiar can
    // affect the tick count.
    struct Harpy : RecordingCombat {
        using RecordingCombat::RecordingCombat;
        bool _familiars_on() const override { return true; }
        int _familiar_level(int, int f) const override { return f == 0 ? 100 : 0; }
    };
    CombatMatch m(ground_at(800, 400, 390), 3);
    m.add_player(Vec2{100, 390});
    m.give_control(0);
    auto c = std::make_unique<Harpy>(m, m.answers.ports());
    // The match takes ownership of the combat object just below. The reference is bound before the
    // move and stays valid, because the object itself does not move.
    Combat& combat = *c;
    m.set_combat(std::move(c));
    auto carrier = std::make_shared<Spell>();
    carrier->gravity_strength = 0.0;
    carrier->carpet_bomb_spell = blast_spell();
    carrier->carpet_bomb_interval = 0;
    carrier->carpet_bomb_duration = 60;
    carrier->harpy_napalm_boost = true;
    m.spell = carrier;
    Projectile* p = combat._spawn_single_projectile(Point2{100, 50}, Point2{1, 0}, 200, UnitRef(m.player(0)), 0);
    int ticks = 0;
    while (!p->has_exploded && ticks < 200) {
        p->tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 91);
}

}  // namespace
}  // namespace qel::test
