// What a cast leaves behind: seat tables (buffs, cooldowns, statuses), the
// turn-start upkeep, dark defences and chain lightning, on fixture arenas.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"

namespace qel::test {
namespace {

// Each call makes a new record, so a test can change fields on it before the summon without
// altering another test's minion. hp becomes the creature's starting creature_hp.
SpellPtr minion(int hp) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = 3;
    s->creature_hp = hp;
    s->creature_size = 32;
    return s;
}

// Cooldowns are looked up by resource_path, so path is the key a test later reads back.
// storm_cloud opts the record in to the shortening by level.
Spell cooldown_spell(const std::string& path, int turns, bool storm_cloud = false) {
    Spell s;
    s.resource_path = path;
    s.cooldown_turns = turns;
    s.storm_cloud_cooldown = storm_cloud;
    return s;
}

// SpellLoader keeps its content source and cache in static state shared by the whole test process.
// Both are dropped after each test, so records read here do not carry over into a test that sets
// up its own content.
class RealRecords : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    }
    void TearDown() override {
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
};

TEST_F(RealRecords, GateAndSmokeStepShareOneCooldown) {
    SpellPtr gate = SpellLoader::fetch("Spells/Book of Arcane/Spells/arcane_gate");
    SpellPtr step = SpellLoader::fetch("Spells/Book of Smoke/Spells/smoke_step");
    ASSERT_TRUE(gate && step);
    // Worked on as a copy, because fetch hands out a shared pointer and changing cooldown_turns
    // through it would alter the loaded record itself.
    Spell g = *gate;
    g.cooldown_turns = 3;
    SeatTables t;
    t._set_cooldown(0, g, 0);
    // Only the gate was put on cooldown, yet the step's own path reads 3: setting one writes an
    // entry for both. The entries belong to seat 0, so seat 1 can still cast.
    EXPECT_EQ(t.cooldown_left(0, step->resource_path), 3);
    EXPECT_TRUE(t._is_on_cooldown(0, *step));
    EXPECT_FALSE(t._is_on_cooldown(1, *step));
    // A zero count removes only the record's own key.
    g.cooldown_turns = 0;
    t._set_cooldown(0, g, 0);
    EXPECT_FALSE(t._is_on_cooldown(0, g));
    EXPECT_EQ(t.cooldown_left(0, step->resource_path), 3);
}

TEST(SeatTables, CooldownsCountDownAndStormCloudShortensThem) {
    struct Case {
        int level;
        int left;  // 0: no entry
    };
    // The results fit one turn off for each full 20 levels. From 3 turns, level 19 takes none, 40
    // takes 2 and leaves 1, and 60 takes all 3. Level 100 would go below zero, but simply leaves
    // no entry.
    for (const Case c : {Case{0, 3}, {19, 3}, {40, 1}, {60, 0}, {100, 0}}) {
        SeatTables t;
        t._set_cooldown(2, cooldown_spell("Spells/x.json", 3, true), c.level);
        EXPECT_EQ(t.cooldown_left(2, "Spells/x.json"), c.left) << c.level;
    }
    SeatTables t;
    t._set_cooldown(0, cooldown_spell("Spells/x.json", 2), 0);
    t._tick_cooldowns(0);
    EXPECT_EQ(t.cooldown_left(0, "Spells/x.json"), 1);
    t._tick_cooldowns(0);
    // An entry that reaches zero is erased, not kept with a count of 0.
    EXPECT_EQ(t.spell_cooldowns[0].count("Spells/x.json"), 0u);
    // The seat's table outlives its last entry.
    EXPECT_EQ(t.spell_cooldowns.count(0), 1u);
}

TEST(SeatTables, BuffsAndTheAbsorbAllShieldEndWithTheirTurns) {
    Arena a;
    Player& w = a.seat(400, 300);
    w.shield_turns_left = 1;
    w.shield_absorbs_all = true;
    SeatTables& t = a.combat().seat_tables;
    // Two buffs of the same kind stack as separate records with their own turns, here 2 and 1. The
    // first tick ends the shorter one and the second tick ends the other, so the count goes 2, 1,
    // 0.
    t._apply_buff(0, SeatTables::ENERGISER, 2, 5);
    t._apply_buff(0, SeatTables::ENERGISER, 1, 5);
    EXPECT_EQ(t.energiser_count(0), 2);
    // Ticked through Combat and not through the table, because the shield's turns live on the
    // Player. When they go from 1 to 0, the same tick must also clear shield_absorbs_all.
    a.combat()._tick_buffs(0);
    EXPECT_EQ(t.energiser_count(0), 1);
    EXPECT_EQ(w.shield_turns_left, 0);
    EXPECT_FALSE(w.shield_absorbs_all);
    a.combat()._tick_buffs(0);
    EXPECT_EQ(t.energiser_count(0), 0);
}

TEST(SeatTables, StatusesActAtTheSeatsTurnStartsThenGo) {
    Arena a;
    Player& w = a.seat(400, 300);
    w.hp = 100;
    Spell burn;
    burn.status_type = SeatTables::STATUS_BURN;
    burn.status_duration_turns = 2;
    burn.status_damage_per_turn = 10;
    Spell mend;
    mend.status_type = SeatTables::STATUS_LICHDOM;
    mend.status_duration_turns = 1;
    mend.status_heal_per_turn = 300;
    // Records act in the order they were applied, and the result depends on it. Burn first gives
    // 90, then the heal of 300 stops at MAX_HP; the other way round, the turn would end 10 below
    // the cap.
    a.combat()._apply_status_effect(0, burn);
    a.combat()._apply_status_effect(0, mend);
    a.combat()._tick_status_effects(0);
    EXPECT_EQ(w.hp, w.MAX_HP);  // 100 - 10, then healed to the cap
    // The one-turn mend is gone after acting once, while the burn has a turn left. The next tick
    // therefore takes 10 from full health with nothing to heal it back.
    EXPECT_EQ(a.combat().seat_tables.player_status_effects[0].size(), 1u);
    a.combat()._tick_status_effects(0);
    EXPECT_EQ(w.hp, w.MAX_HP - 10);
    EXPECT_TRUE(a.combat().seat_tables.player_status_effects[0].empty());
    // The win test runs after the records of a seat that has a table.
    const auto wins = std::count(a.rec->calls.begin(), a.rec->calls.end(), "check_win");
    EXPECT_EQ(wins, 2);
    // Seat 1 never had a status applied and so has no table: its tick returns without a win test,
    // and the count stays at the two from seat 0.
    a.combat()._tick_status_effects(1);
    EXPECT_EQ(std::count(a.rec->calls.begin(), a.rec->calls.end(), "check_win"), 2);
}

TEST(SeatTables, SnapshotRoundTripsAndBadOnesKeepTheTables) {
    SeatTables t;
    t._apply_buff(1, SeatTables::ENERGISER, 2, 7);
    t._set_cooldown(0, cooldown_spell("Spells/Book of Arcane/Spells/arcane_gate.json", 3), 0);
    Spell burn;
    burn.status_type = 2;
    burn.status_duration_turns = 3;
    t._apply_status_effect(4, burn);
    SeatTables copy;
    ASSERT_TRUE(copy.restore(t.snapshot()));
    EXPECT_EQ(copy.hash_entries(), t.hash_entries());
    // In turn: a top-level array, a cooldown of -1, a seat of 99, and a buff with one number where
    // _apply_buff takes two. The copy already holds good tables, so equal hash entries afterwards
    // show that a refused restore replaced nothing.
    for (const char* bad : {R"([])", R"({"buffs":[],"cooldowns":[[0,[["a",-1]]]],"statuses":[]})",
                            R"({"buffs":[[99,[]]],"cooldowns":[],"statuses":[]})",
                            R"({"buffs":[[0,[["e",1]]]],"cooldowns":[],"statuses":[]})"}) {
        EXPECT_FALSE(copy.restore(nlohmann::json::parse(bad))) << bad;
        EXPECT_EQ(copy.hash_entries(), t.hash_entries()) << bad;
    }
}

TEST(TurnUpkeep, DecayLeavesAMinionAtZeroRemovedNextTick) {
    Arena a;
    a.seat(100, 300);
    a.m.give_control(0);
    Creature* c = a.m.summon(minion(3), 0, Vec2{400, 280});
    ASSERT_TRUE(c);
    // Decay of 5 on 3 hit points stops at 0, not -2. Upkeep leaves the dead minion in the list, so
    // code that walks creatures after upkeep can meet one with no hit points until the next tick
    // removes it.
    c->decay_per_turn = 5;
    a.combat()._turn_start_upkeep(0);
    EXPECT_EQ(c->creature_hp, 0);
    EXPECT_EQ(a.m.creatures().size(), 1u);
    a.m.tick(idle());
    EXPECT_TRUE(a.m.creatures().empty());
}

TEST(TurnUpkeep, WendrelCountsAndMinionRegeneration) {
    Arena a;
    Player& w = a.seat(100, 300);
    a.m.give_control(0);
    w.hp = 200;
    w.transform_regen_per_turn = 7;
    w.void_faded = true;
    w.void_form = true;
    // Counts of 1 run out in this upkeep, and what hangs on them must go too: the tether's unit id
    // returns to 0 and the sanctuary ring is hidden.
    w.tether_turns = 1;
    w.tethered_to = 99;
    w.sanctuary_turns_left = 1;
    w.sanctuary_ring_shown = true;
    auto spell = minion(10);
    spell->creature_regen_per_turn = 4;
    spell->creature_regen_cap = 12;
    Creature* c = a.m.summon(spell, 0, Vec2{400, 280});
    ASSERT_TRUE(c);
    c->creature_hp = 9;
    a.combat()._turn_start_upkeep(0);
    EXPECT_EQ(w.hp, 207);
    EXPECT_FALSE(w.void_faded);
    // The fade ends but void_form is still set, so the tint falls back to the form's colour and
    // not to an untinted look.
    EXPECT_EQ(w.tint, Player::VOID_FORM_TINT);
    EXPECT_EQ(w.tether_turns, 0);
    EXPECT_EQ(w.tethered_to, 0u);
    EXPECT_FALSE(w.sanctuary_ring_shown);
    // 9 + 4 would be 13, but creature_regen_cap holds it at 12. The cap, not the 10 hit points it
    // was summoned with, is the limit.
    EXPECT_EQ(c->creature_hp, 12);
}

TEST(DarkDefences, FullAfterFourStepsThenTheEntryEnds) {
    Arena a;
    Player& w = a.seat(100, 300);
    a.m.give_control(0);
    for (float x : {300.f, 400.f, 500.f}) ASSERT_TRUE(a.m.summon(minion(20), 0, Vec2{x, 280}));
    w.hp = w.MAX_HP - 10;
    Combat& c = a.combat();
    // A step moves one hit point from each minion in list order and stops once the wendrel is
    // full. Three steps heal 9 of the missing 10; the fourth takes only one, from the first
    // minion. That leaves 20 - 4 = 16 there and 20 - 3 = 17 on the next.
    for (int step = 0; step < 4; ++step) EXPECT_TRUE(DarkDefences::_drain_minions_once(c, 0));
    EXPECT_EQ(w.hp, w.MAX_HP);
    EXPECT_EQ(a.m.creatures()[0]->creature_hp, 16);
    EXPECT_EQ(a.m.creatures()[1]->creature_hp, 17);
    // False tells the caller that the entry is over: here because the wendrel is full, and below
    // because the arena has no seat 7.
    EXPECT_FALSE(DarkDefences::_drain_minions_once(c, 0));
    EXPECT_FALSE(DarkDefences::_drain_minions_once(c, 7));
}

TEST(DarkDefences, StepsOnEveryTickButTheFirstAndEverySixth) {
    Arena a;
    Player& w = a.seat(100, 300);
    a.m.give_control(0);
    // The wendrel starts at 1 and the minion has 200, so neither a full wendrel nor a dead minion
    // can end the entry within the 19 ticks.
    ASSERT_TRUE(a.m.summon(minion(200), 0, Vec2{400, 280}));
    w.hp = 1;
    DarkDefences d;
    d.add(0);
    // Adding a seat that is already listed must not make a second entry, or it would drain twice
    // per tick.
    d.add(0);
    ASSERT_EQ(d.entries.size(), 1u);
    std::vector<int> stepless;
    for (int tick = 1; tick <= 19; ++tick) {
        const int before = w.hp;
        d._tick_dark_defences(a.combat(), 1.0 / 60.0);
        if (w.hp == before) stepless.push_back(tick);
    }
    EXPECT_EQ(stepless, (std::vector<int>{1, 6, 12, 18}));
}

// The constructor body runs after both members are initialised, so spell is already a valid object
// when its fields are set. Tests may change it further before the explosion.
struct ChainArena {
    ChainArena() {
        spell->chain_lightning = true;
        spell->damage_max = 20;
        spell->chain_count = 3;
        spell->chain_radius = 200.0;
        spell->chain_damage_falloff = 0.7;
    }
    Arena a;
    SpellPtr spell = std::make_shared<Spell>();
};

TEST(ChainLightning, HopsTruncateThePreviousHopTimesTheFalloff) {
    ChainArena f;
    Player& p0 = f.a.seat(100, 300);
    Player& p1 = f.a.seat(250, 300);
    Player& p2 = f.a.seat(400, 300);
    ChainLightning& chain = f.a.combat().chain_lightning;
    chain._on_chain_lightning_exploded(Point2::of(p0.position), f.spell);
    // The first hop lands at once and is already reduced: 20 * 0.7 = 14. The others wait for
    // end_of_tick and start from the previous whole number: 14 * 0.7 = 9.8 gives 9, then 9 * 0.7 =
    // 6.3 gives 6. The last seat is 300 px from the first and is reached only through the middle
    // one.
    EXPECT_EQ(chain.hop_damages, (std::vector<int>{14}));
    EXPECT_TRUE(chain.pending());
    f.a.combat().end_of_tick();
    EXPECT_EQ(chain.hop_damages, (std::vector<int>{14, 9, 6}));
    EXPECT_EQ(p0.MAX_HP - p0.hp, 14);
    EXPECT_EQ(p1.MAX_HP - p1.hp, 9);
    EXPECT_EQ(p2.MAX_HP - p2.hp, 6);
    EXPECT_EQ(chain.bolts.size(), 3u);
}

TEST(ChainLightning, StrictReachAndAnUnderWaterTargetEndsTheChain) {
    {
        ChainArena f;
        Player& p0 = f.a.seat(100, 300);
        f.a.seat(300, 300);  // exactly chain_radius from p0
        ChainLightning& chain = f.a.combat().chain_lightning;
        chain._on_chain_lightning_exploded(Point2::of(p0.position), f.spell);
        f.a.combat().end_of_tick();
        EXPECT_EQ(chain.hop_damages, (std::vector<int>{14}));
    }
    {
        ChainArena f;
        Player& p0 = f.a.seat(100, 300);
        // At 50 px this is the nearest next target. Once it is under water the chain stops there
        // and does not pass on to the seat at 100 px, though that one is in reach.
        Player& sinking = f.a.seat(150, 300);
        Player& far = f.a.seat(200, 300);
        sinking.sinking = true;
        ChainLightning& chain = f.a.combat().chain_lightning;
        chain._on_chain_lightning_exploded(Point2::of(p0.position), f.spell);
        f.a.combat().end_of_tick();
        EXPECT_EQ(chain.hop_damages, (std::vector<int>{14}));
        EXPECT_EQ(far.hp, far.MAX_HP);
    }
}

TEST(ChainLightning, EachHopTakesSevenSharedDrawsEvenOnTheSamePoint) {
    ChainArena f;
    Player& p0 = f.a.seat(100, 300);
    f.spell->chain_count = 1;
    f.spell->damage_max = 0;  // a hop of 0 still draws its bolt
    SharedSequence& seq = f.a.m.world().shared_random();
    // Reseeded after the seats are made, so only the hop's draws count. The reference skips seven
    // values and the next one must match: a number of draws that varied with distance or damage
    // would shift every later shared value.
    seq.reseed(5);
    f.a.combat().chain_lightning._on_chain_lightning_exploded(Point2::of(p0.position), f.spell);
    SharedSequence ref;
    ref.reseed(5);
    for (int i = 0; i < 7; ++i) ref.randf();
    EXPECT_EQ(seq.randf(), ref.randf());
    EXPECT_EQ(f.a.combat().chain_lightning.bolts.size(), 1u);
}

}  // namespace
}  // namespace qel::test
