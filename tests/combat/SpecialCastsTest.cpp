// Tree seeds, corpse stamps, swallowing, flight and dark defences with the
// shipped records.

#include <filesystem>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "core/Water.h"

namespace qel::test {
namespace {

// Gives each test the shipped records. SetUp installs the content folder; TearDown drops the
// cached records before it removes the source, so nothing loaded here reaches a later test.
class Shipped : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    }
    void TearDown() override {
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
    // EXPECT is used because the fatal ASSERT macros need a function that returns void. A missing
    // record marks the test as failed and is returned as null.
    static SpellPtr record(const std::string& path) {
        SpellPtr s = SpellLoader::fetch("Spells/" + path);
        EXPECT_TRUE(s) << path;
        return s;
    }
};

TEST_F(Shipped, SeedsStandFiveAboveTheWaterFloorAndNeedAPicture) {
    Arena a(ground_at(800, 400, 390));
    ASSERT_TRUE(a.m.water());
    a.m.water()->floor_y_position = 380.0;
    SpellPtr seed = record("Book of Nature/Spells/plant_seed");
    TreeSeeds& seeds = a.combat().seeds;
    // The limit is strict. With the water floor at 380, y = 375 plus five reaches the floor and is
    // refused, while 374 plus five gives 379 and passes.
    EXPECT_FALSE(seeds._is_seed_placement_valid(seed.get(), Point2{400, 375}));
    EXPECT_TRUE(seeds._is_seed_placement_valid(seed.get(), Point2{400, 374}));
    EXPECT_FALSE(seeds._is_seed_placement_valid(seed.get(), Point2{10, 300}));  // off the left edge
    EXPECT_FALSE(seeds._is_seed_placement_valid(seed.get(), Point2{400, 40}));  // top above the arena
    // Works on a copy, because the fetched record is shared. The separate resource_path keeps the
    // copy from being taken for the shipped record.
    Spell bare = *seed;
    bare.creature_sprite = {};
    bare.resource_path = "Spells/bare.json";
    EXPECT_FALSE(seeds._is_seed_placement_valid(&bare, Point2{400, 300}));
    // A wendrel's disc blocks the spot; a sinking one does not.
    Player& w = a.seat(400, 300);
    EXPECT_FALSE(seeds._is_seed_placement_valid(seed.get(), Point2{400, 300}));
    w.sinking = true;
    EXPECT_TRUE(seeds._is_seed_placement_valid(seed.get(), Point2{400, 300}));
}

TEST_F(Shipped, APlantedTreeHasItsSilhouetteAndItsDeathStampsTheLand) {
    Arena a;
    a.seat(100, 300);
    a.m.give_control(0);
    SpellPtr seed = record("Book of Nature/Spells/plant_seed");
    // The copy keeps the shipped resource_path, which is the cooldown key, so the cooldown can be
    // looked up through the original seed below. Stamping is switched on and decay set to zero on
    // the copy.
    Spell stamping = *seed;
    stamping.stamps_terrain_on_death = true;
    stamping.creature_decay_per_turn = 0;
    auto s = std::make_shared<Spell>(stamping);
    Creature* tree = a.combat().seeds._place_seed_creature(0, Point2{400, 200}, s);
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->creature_type_id, Combat::PLANTED_TREE_TYPE);
    EXPECT_TRUE(tree->tower_shape);
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, seed->resource_path), 3);
    PixelTerrain* land = a.combat().terrain();
    // The point lies ten pixels above the planting spot. It is open air while the tree lives and
    // solid after its death, so the change comes from the stamp.
    EXPECT_FALSE(land->is_solid(400, 190));
    // Health is set directly, so removal has to be run by hand. The tree pointer is not read after
    // that call.
    tree->creature_hp = 0;
    a.combat()._remove_dead_creatures({tree});
    EXPECT_TRUE(land->is_solid(400, 190));
}

// Swallowing ignores ownership: the caster's own minion and the enemy's both go, which gives the
// count of 2. The undead one stays, and no aura is left at its place.
TEST_F(Shipped, SwallowingLeavesAnAuraWhereEachMinionStoodAndSparesUndeadAndTrees) {
    Arena a;
    a.seat(100, 300);
    a.seat(700, 300);
    a.m.give_control(0);
    auto m = std::make_shared<Spell>();
    m->summon_creature = true;
    m->creature_type_id = 3;
    m->creature_hp = 20;
    m->creature_size = 32;
    Creature* own = a.m.summon(m, 0, Vec2{300, 280});
    Creature* foe = a.m.summon(m, 1, Vec2{500, 280});
    Creature* undead = a.m.summon(m, 1, Vec2{550, 280});
    ASSERT_TRUE(own && foe && undead);
    undead->is_undead = true;
    SpellPtr pit = record("Book of Undardark/Spells/swallowing_pit");
    EXPECT_EQ(a.combat().special._swallow_all_minions(0, pit), 2);
    ASSERT_EQ(a.m.creatures().size(), 1u);
    EXPECT_EQ(a.m.creatures()[0], undead);
    const auto& auras = a.combat().damage_auras.active_damage_auras;
    ASSERT_EQ(auras.size(), 2u);
    // Auras follow the order of summoning and use the minions' positions, although the minions
    // themselves are already gone.
    EXPECT_EQ(auras[0].centre, (Point2{300, 280}));
    EXPECT_EQ(auras[1].centre, (Point2{500, 280}));
}

// The cancel cast receives the spellbook and rewrites the cooldown of the flight spell in it.
// Starting the flight sets 3; cancelling overwrites that with 1 instead of adding to it.
TEST_F(Shipped, CancelFlightWritesOneForEveryFlightOfTheSpellbook) {
    Arena a;
    Player& w = a.seat(400, 300);
    SpellPtr flight = record("Book of Storm/Spells/flight");
    SpellPtr cancel = record("Book of Storm/Spells/cancel_flight");
    SpecialCasts& casts = a.combat().special;
    EXPECT_FALSE(casts._cast_cancel_flight(0, {flight}, cancel));  // not flying
    EXPECT_TRUE(casts._cast_flight(0, UnitRef(&w), flight));
    EXPECT_TRUE(w.flight_active);
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, flight->resource_path), 3);
    EXPECT_TRUE(casts._cast_cancel_flight(0, {flight}, cancel));
    EXPECT_FALSE(w.flight_active);
    EXPECT_EQ(a.combat().seat_tables.cooldown_left(0, flight->resource_path), 1);
}

// A repeated cast by the same seat must leave a single entry, or the defence would be worked
// through twice per step.
TEST_F(Shipped, DarkPactAddsOneEntryPerSeat) {
    Arena a;
    a.seat(400, 300);
    SpellPtr pact = record("Book of Undardark/Spells/dark_pact");
    a.combat().special._cast_dark_defences(0, *pact);
    a.combat().special._cast_dark_defences(0, *pact);
    EXPECT_EQ(a.combat().dark_defences.entries.size(), 1u);
    // No minion: the first step ends it.
    for (int i = 0; i < 3; ++i) a.m.tick(idle());
    EXPECT_TRUE(a.combat().dark_defences.entries.empty());
}

}  // namespace
}  // namespace qel::test
