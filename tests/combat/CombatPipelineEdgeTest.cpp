// Edges of the damage pipeline and of the contacts on small fixtures: the
// pile cap of a unit at rest, the overlap filter of units with dug holes,
// the zombie rule, and a shot that comes back onto its own caster.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"

namespace qel::test {
namespace {

// --- the pile cap ---------------------------------------------------------------------

SpellPtr capped_spell() {
    // With hits of 20 and a cap of 30, the hp lost shows the state of the pile: 20 means a new
    // pile, 10 a pile with one hit in it, and 0 a full one.
    auto s = blast_spell(20);
    s->pending_damage_cap = 30;
    return s;
}

// Returns the hp the hit took. The blast is centred on the unit, so the damage is full, and the
// record has no knockback, so the hit itself never disturbs a unit at rest.
int hit(Arena& a, Player& w, const Spell& s) {
    const int before = w.hp;
    a.combat()._apply_damage_to_entity(UnitRef(&w), Point2::of(w.position), 40.0, s);
    return before - w.hp;
}

// The moves are played after every hit, and taken lists the hp lost to each of the three hits.
struct RestCase {
    const char* name;
    std::vector<float> moves;  // the unit's x step in each aged tick between two hits
    std::vector<int> taken;
};

// A pile ends after three still ticks in a row, and a move starts the count again. With still,
// move, still, still, still the run of three comes at the end, so each hit takes 20. With two
// still ticks on either side of a move there is no such run, and the hits take 20, 10 and 0.
TEST(PileCap, APileLivesUntilTheUnitRestsThreeTicksAfterItsLastCappedHit) {
    const std::vector<RestCase> cases = {
        {"three still ticks", {0, 0, 0}, {20, 20, 20}},
        {"two still ticks", {0, 0}, {20, 10, 0}},
        {"moves after two still ticks", {0, 0, 1.0f, 0, 0}, {20, 10, 0}},
        {"still, move, three still", {0, 1.0f, 0, 0, 0}, {20, 20, 20}},
        {"under 0.2 px counts as still", {0.19f, 0, 0}, {20, 20, 20}},
        // The still test measures from the noted position, not from the last
        // tick: a unit that creeps 0.15 px a tick is moving every second tick.
        {"creeping", {0.15f, 0.15f, 0.15f, 0.15f, 0.15f, 0.15f}, {20, 10, 0}},
    };
    for (const RestCase& c : cases) {
        Arena a;
        Player& w = a.seat(400, 300);
        const SpellPtr s = capped_spell();
        std::vector<int> taken;
        for (int i = 0; i < 3; ++i) {
            // A capped hit also restarts the count. In the case of two still ticks, four have
            // passed by the third hit, yet the pile still holds and that hit takes 0.
            taken.push_back(hit(a, w, *s));
            for (float dx : c.moves) {
                w.position.x += dx;
                a.combat()._tick_damage_piles();
            }
        }
        EXPECT_EQ(taken, c.taken) << c.name;
    }
}

// Here the whole match tick ages the pile, not a direct call, so gravity and ground contact must
// leave the unit still enough to count as resting.
TEST(PileCap, TheMatchTickAgesThePileOfAUnitStandingOnTheGround) {
    Arena a;
    Player& w = a.seat(400, 300);
    const SpellPtr s = capped_spell();
    for (int i = 0; i < 60; ++i) a.m.tick(nlohmann::json::array());  // let it settle
    const Vec2 rest = w.position;
    EXPECT_EQ(hit(a, w, *s), 20);
    a.m.tick(nlohmann::json::array());
    a.m.tick(nlohmann::json::array());
    EXPECT_EQ(hit(a, w, *s), 10);  // two ticks: the same pile
    for (int i = 0; i < 3; ++i) a.m.tick(nlohmann::json::array());
    // Proves that the unit really stood still, so the new pile below comes from rest alone.
    EXPECT_EQ(w.position, rest);
    EXPECT_EQ(hit(a, w, *s), 20);  // rested three ticks: a new pile
    // The ended pile is replaced, not kept beside the new one.
    EXPECT_EQ(a.combat()._damage_piles.size(), 1u);
}

// The plain hits take their full 20 although the pile has only 10 left, so the cap doesn't touch
// them. The second one comes after two still ticks and doesn't restart the count: the third tick
// empties the list, and the next capped hit starts afresh with 20.
TEST(PileCap, AnUncappedHitNeitherFillsNorKeepsAPile) {
    Arena a;
    Player& w = a.seat(400, 300);
    const SpellPtr capped = capped_spell();
    const SpellPtr plain = blast_spell(20);
    EXPECT_EQ(hit(a, w, *capped), 20);
    EXPECT_EQ(hit(a, w, *plain), 20);
    a.combat()._tick_damage_piles();
    a.combat()._tick_damage_piles();
    EXPECT_EQ(hit(a, w, *plain), 20);
    a.combat()._tick_damage_piles();
    EXPECT_TRUE(a.combat()._damage_piles.empty());
    EXPECT_EQ(hit(a, w, *capped), 20);
}

// --- units with dug holes and the overlap reports ------------------------------------------

struct StillBehavior : ProjectileBehavior {};

// Where the hole goes, seen from the unit's centre: on the side the shot comes from, or on the
// other side. The second kind leaves the contact point whole but still marks the unit as having
// holes.
enum class Dig { NONE, TOWARD_SHOT, AWAY_FROM_SHOT };

struct HoleCase {
    const char* name;
    bool footprint;  // a footprint shot moved by its behaviour; else a shot without footprint
    Point2 offset;   // the shot from the wendrel's centre
    Dig dig;
    bool explodes;
};

// A unit without holes is met by the plain overlap. Once it has any hole, even one far from the
// shot, the contact must also find a pixel of the body that is left. That is why the corner case
// explodes without holes and stops exploding with a hole elsewhere.
TEST(HoledUnits, AnOverlapMeetsAUnitWithDugHolesOnlyOnItsStampedBody) {
    const std::vector<HoleCase> cases = {
        // Without footprint: the test point is 15 px (radius - 1) from the centre toward the shot.
        {"no holes", false, {-20, 0}, Dig::NONE, true},
        {"test point in a hole", false, {-20, 0}, Dig::TOWARD_SHOT, false},
        {"holes elsewhere", false, {-20, 0}, Dig::AWAY_FROM_SHOT, true},
        {"shot inside the body, in a hole", false, {-8, 0}, Dig::TOWARD_SHOT, false},
        {"shot inside the body, holes elsewhere", false, {-8, 0}, Dig::AWAY_FROM_SHOT, true},
        // With footprint: the footprint itself must meet the unit. Off the corner
        // of the hit box the shot's area overlaps the box but no rim pixel
        // touches the body.
        {"footprint off the corner, no holes", true, {21, -21}, Dig::NONE, true},
        {"footprint off the corner, holes elsewhere", true, {21, -21}, Dig::AWAY_FROM_SHOT, false},
        {"footprint on the body, holes elsewhere", true, {-20, 0}, Dig::AWAY_FROM_SHOT, true},
        {"footprint only on holes", true, {-20, 0}, Dig::TOWARD_SHOT, false},
    };
    for (const HoleCase& c : cases) {
        // There is no land in this arena, so an explosion can only come from the unit.
        Arena a(nullptr);
        Player& w = a.seat(400, 300);
        const Point2 centre = Point2::of(w.position);
        UnitMask& mask = a.m.world().unit_mask();
        if (c.dig == Dig::TOWARD_SHOT) {
            // The hole sits at 0.6 of the offset with radius 12. For a shot at -20 it is centred
            // 12 px left of the unit's centre, and for one at -8 it is 4.8 px left; both cover the
            // test point 15 px to the left.
            const Vec2 at{static_cast<float>(centre.x + c.offset.x * 0.6), static_cast<float>(centre.y + c.offset.y * 0.6)};
            mask.dug_here(at, 12);
        } else if (c.dig == Dig::AWAY_FROM_SHOT) {
            mask.dug_here(Vec2{static_cast<float>(centre.x - c.offset.x * 0.6), static_cast<float>(centre.y + 12)}, 6);
        }
        // Makes sure the digging took effect, since a hole that missed the body would leave the
        // case testing a whole unit.
        ASSERT_EQ(mask.has_holes(*UnitRef(&w).surface()), c.dig != Dig::NONE) << c.name;
        auto s = blast_spell();
        if (c.footprint) {
            s->behavior_owns_movement = true;
        } else {
            // These two settings give the shot without footprint. The other branch gets its
            // footprint by letting the behaviour own the movement, and the assertion on
            // has_footprint below confirms the choice.
            s->contact_cross_probe = true;
            s->hitbox_radius = 8.0;
        }
        Projectile* p = a.combat()._make_projectile(Point2{centre.x + c.offset.x, centre.y + c.offset.y});
        p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, {});
        if (c.footprint) p->behavior_node = std::make_unique<StillBehavior>();
        ASSERT_EQ(p->has_footprint(), c.footprint) << c.name;
        UnitRef struck;
        // struck stays an empty reference unless the signal fires, so one comparison covers both
        // outcomes: it must be the wendrel exactly when the case explodes.
        p->exploded.connect([&](Point2, double, const Spell*, UnitRef u, Point2) { struck = u; });
        p->frame_step();
        p->frame_step();
        EXPECT_EQ(p->has_exploded, c.explodes) << c.name;
        EXPECT_EQ(struck.same(UnitRef(&w)), c.explodes) << c.name;
    }
}

// --- the zombie rule -----------------------------------------------------------------------

struct ZombieArena {
    ZombieArena() : m(ground_at(800, 400, 300), 11, MatchRules{}) {
        auto c = std::make_unique<RecordingCombat>(m, m.answers.ports());
        log = c.get();
        m.set_combat(std::move(c));
        m.add_player(Vec2{100, 300});
        m.add_player(Vec2{700, 300});
        m.give_control(0);
    }
    // Every minion appears at the same spot, so two of them overlap. That does no harm where
    // damage is applied to one named target.
    Creature* minion(int hp, int seat = 0, int type = 3) {
        auto s = std::make_shared<Spell>();
        s->spell_name = "Minion";
        s->summon_creature = true;
        s->creature_type_id = type;
        s->creature_hp = hp;
        s->creature_size = 32;
        return m.summon(s, seat, Vec2{400, 280});
    }
    CombatMatch m;
    RecordingCombat* log = nullptr;
    // (seat, the minion's owner when heard) of every raised minion.
    const std::vector<std::pair<int, int>>& raised() const { return m.answers.views.raised; }
};

// An ordinary blast with raise_dead set; the damage decides whether the hit would kill.
SpellPtr raising_spell(int damage) {
    auto s = blast_spell(damage);
    s->raise_dead = true;
    return s;
}

// hp is what the minion has before the hit. hp_after is a quarter of that if it is raised, and
// otherwise what the hit leaves.
struct ZombieCase {
    const char* name;
    int hp;
    int damage;
    bool raised;
    int hp_after;
};

// A hit that takes at least all the hp raises the minion instead of killing it. It keeps a quarter
// in whole points: 20 gives 5 and 24 gives 6. For 3 the quarter rounds down to 0, so it keeps 1. A
// minion of 30 survives 25 with 5 and stays with its owner.
TEST(ZombieRule, AHitThatWouldKillRaisesTheMinionForTheCastersSeat) {
    const std::vector<ZombieCase> cases = {
        {"lethal: keeps a quarter", 20, 25, true, 5},
        {"exactly lethal", 24, 24, true, 6},
        {"a quarter below one keeps one", 3, 25, true, 1},
        {"not lethal: takes the hit", 30, 25, false, 5},
    };
    for (const ZombieCase& c : cases) {
        ZombieArena z;
        Creature* target = z.minion(c.hp);
        ASSERT_TRUE(target) << c.name;
        // The caster is seat 1 while seat 0 is in control, so the new owner can only have come
        // from the caster handed to the call.
        Player* caster = z.m.player(1);
        z.m.combat()._apply_damage_to_entity(UnitRef(target), Point2::of(target->position), 40.0,
                                             *raising_spell(c.damage), {}, UnitRef(caster));
        EXPECT_EQ(target->creature_hp, c.hp_after) << c.name;
        EXPECT_EQ(target->is_undead, c.raised) << c.name;
        EXPECT_EQ(target->owner_player_index, c.raised ? 1 : 0) << c.name;
        if (c.raised) {
            EXPECT_EQ(target->player_color, caster->player_color) << c.name;
            // Heard before the minion changed owner.
            EXPECT_EQ(z.raised(), (std::vector<std::pair<int, int>>{{1, 0}})) << c.name;
        } else {
            EXPECT_TRUE(z.raised().empty()) << c.name;
        }
    }
}

// A minion has no seat of its own, so the raised one goes to the seat that owns the caster, here
// seat 1.
TEST(ZombieRule, AMinionCasterRaisesForItsOwnersSeat) {
    ZombieArena z;
    Creature* target = z.minion(20, 0);
    Creature* caster = z.minion(40, 1, 8);
    ASSERT_TRUE(target && caster);
    z.m.combat()._apply_damage_to_entity(UnitRef(target), Point2::of(target->position), 40.0, *raising_spell(25), {},
                                         UnitRef(caster));
    EXPECT_TRUE(target->is_undead);
    EXPECT_EQ(target->owner_player_index, 1);
    EXPECT_EQ(target->creature_hp, 5);
}

// Each case breaks one condition of the rule. The same hit of 25 on 20 hp then runs as plain
// damage, and neither the owner nor the undead mark changes.
TEST(ZombieRule, NoSeatOrNoRisingKindMeansTheHitLands) {
    struct Case {
        const char* name;
        int caster;  // -1 none, 0/1 a wendrel, 9 a minion of a seat past the last
        bool undead;
        int shield;
    };
    for (const Case c : {Case{"no caster", -1, false, 0}, Case{"caster's seat out of range", 9, false, 0},
                         Case{"already undead", 1, true, 0}, Case{"shield points left", 1, false, 5}}) {
        ZombieArena z;
        Creature* target = z.minion(20, 0);
        ASSERT_TRUE(target) << c.name;
        target->is_undead = c.undead;
        target->shield_hp = c.shield;
        UnitRef caster;
        if (c.caster == 9) {
            Creature* stray = z.minion(40, 0, 8);
            // The match has only seats 0 and 1, so this owner names no player, and there is nobody
            // to raise the minion for.
            stray->owner_player_index = 9;
            caster = UnitRef(stray);
        } else if (c.caster >= 0) {
            caster = UnitRef(z.m.player(c.caster));
        }
        z.m.combat()._apply_damage_to_entity(UnitRef(target), Point2::of(target->position), 40.0, *raising_spell(25),
                                             {}, caster);
        EXPECT_TRUE(z.raised().empty()) << c.name;
        EXPECT_EQ(target->owner_player_index, 0) << c.name;
        EXPECT_EQ(target->is_undead, c.undead) << c.name;
        // Left out for the shielded minion, whose shield points enter into the hit. In the other
        // cases hp stops at 0 and doesn't go to -5.
        if (c.shield == 0) {
            EXPECT_EQ(target->creature_hp, 0) << c.name;
        }
    }
}

// The blast is called without a caster, so the minion goes to seat 1, which has control. The
// explosion clears away the dead at its end; with 5 hp left the raised minion must stay in the
// list, as the same object.
TEST(ZombieRule, ARaisedMinionOutlivesTheBlastThatRaisedIt) {
    ZombieArena z;
    Creature* target = z.minion(20, 0);
    ASSERT_TRUE(target);
    z.m.give_control(1);
    auto s = raising_spell(25);
    z.m.combat()._apply_explosion(Point2::of(target->position), 40.0, s.get(), {});
    ASSERT_EQ(z.m.creatures().size(), 1u);
    EXPECT_EQ(z.m.creatures()[0], target);
    EXPECT_EQ(target->owner_player_index, 1);
    EXPECT_EQ(target->creature_hp, 5);
}

// --- a shot that comes back onto its caster ---------------------------------------------

struct ReturnCase {
    const char* name;
    bool footprint;
    double lift;  // upward speed at launch, px per tick
    bool hits_owner;
};

// Lift 5 brings the shot back after the caster's grace, so it strikes. Lift 1 brings it back too
// early: it falls through the caster and must explode later without naming it.
TEST(OwnerContact, AShotFallingBackOntoItsCasterAfterTheGraceHitsIt) {
    // Straight up from the caster's centre under gravity: back at the start
    // after 2 * lift / gravity ticks.
    for (const ReturnCase c : {ReturnCase{"footprint, back after the grace", true, 5.0, true},
                               ReturnCase{"no footprint, back after the grace", false, 5.0, true},
                               ReturnCase{"footprint, back within the grace", true, 1.0, false},
                               ReturnCase{"no footprint, back within the grace", false, 1.0, false}}) {
        Arena a(nullptr);
        Player& owner = a.seat(400, 300);
        auto s = blast_spell();
        if (!c.footprint) {
            s->contact_cross_probe = true;
            s->hitbox_radius = 8.0;
        }
        Projectile* p = a.combat()._make_projectile(Point2::of(owner.position));
        p->setup_with_spell(s, Point2{0, -1}, 200, nullptr, UnitRef(&owner));
        // Setup gives the shot a velocity from its direction, so the straight launch has to be
        // written after it.
        p->vel_x = 0.0;
        p->vel_y = -c.lift;
        UnitRef struck;
        int64_t at_tick = -1;
        p->exploded.connect([&](Point2, double, const Spell*, UnitRef u, Point2) {
            struck = u;
            at_tick = p->tick_count;
        });
        for (int i = 0; i < 400 && !p->has_exploded; ++i) p->frame_step();
        EXPECT_TRUE(p->has_exploded) << c.name;
        EXPECT_EQ(struck.same(UnitRef(&owner)), c.hits_owner) << c.name;
        if (c.hits_owner) {
            // The grace covers the first 24 ticks, so a lower count here would mean that the shot
            // struck its caster while it was still spared.
            EXPECT_GE(at_tick, 24) << c.name;
        }
    }
}

// The shot touches its caster from the start, so the tick of the explosion measures the grace
// exactly: 24 ticks spared, and the hit in the next one.
TEST(OwnerContact, AFootprintShotRestingOnItsCasterHitsItInItsTwentyFifthTick) {
    Arena a(nullptr);
    Player& owner = a.seat(400, 300);
    auto s = blast_spell();
    Projectile* p = a.combat()._make_projectile(Point2::of(owner.position));
    p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, UnitRef(&owner));
    UnitRef struck;
    p->exploded.connect([&](Point2, double, const Spell*, UnitRef u, Point2) { struck = u; });
    int ticks = 0;
    while (!p->has_exploded && ticks < 100) {
        p->position = Point2::of(owner.position);  // held on the caster
        // Gravity would otherwise build up speed from tick to tick and carry the shot off the
        // caster within a tick.
        p->vel_y = 0.0;
        p->tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 25);
    EXPECT_TRUE(struck.same(UnitRef(&owner)));
}

// Held in the same way, but with contact by mask the grace is much shorter: five ticks spared and
// the hit in the sixth, against the twenty-fifth above.
TEST(OwnerContact, TheMaskContactSparesTheCasterOnlyForFiveTicks) {
    Arena a(nullptr);
    Player& owner = a.seat(400, 300);
    auto s = blast_spell();
    s->unit_contact_by_mask = true;
    s->contact_cross_probe = true;
    Projectile* p = a.combat()._make_projectile(Point2::of(owner.position));
    p->setup_with_spell(s, Point2{0, 0}, 200, nullptr, UnitRef(&owner));
    UnitRef struck;
    p->exploded.connect([&](Point2, double, const Spell*, UnitRef u, Point2) { struck = u; });
    int ticks = 0;
    // The bound of 100 makes a shot that never strikes fail the count below and not loop forever.
    while (!p->has_exploded && ticks < 100) {
        p->position = Point2::of(owner.position);  // held on the caster
        p->vel_y = 0.0;
        p->tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 6);
    EXPECT_TRUE(struck.same(UnitRef(&owner)));
}

}  // namespace
}  // namespace qel::test
