// Tower placement, tower upkeep and the sanctuary's cleansing on small arenas.

#include <filesystem>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/DeflectionShield.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"

namespace qel::test {
namespace {

// A 64 px square tower whose top `empty` rows hold nothing.
SpellPtr tower_with_empty_rows(Arena& a, int empty) {
    // The rows above the first filled one are left untouched, and those are what the shape later
    // reports as empty through top_row.
    Image pic(64, 64);
    for (int y = empty; y < 64; ++y)
        for (int x = 0; x < 64; ++x) pic.set_pixel(x, y, Color8{200, 200, 200, 255});
    auto s = std::make_shared<Spell>();
    s->spell_name = "Tower";
    s->is_tower = true;
    s->resource_path = "Spells/test/tower_" + std::to_string(empty) + ".json";
    // Storing the shape under the record replaces loading a picture file. The path contains the
    // row count, so towers with different gaps do not share a shape.
    a.combat().towers.remember(*s, TowerShape::for_texture(pic));
    return s;
}

TEST(TowerPlacement, ItsVisiblePartMustStayBelowRowTwo) {
    Arena a;
    SpellPtr s = tower_with_empty_rows(a, 5);
    EXPECT_EQ(a.combat().towers.shape_of(*s).top_row, 5);
    // The 64 px picture stands on the feet, so with feet at 61 its top is at -3 and its first
    // filled row at -3 + 5 = 2, which passes. Feet at 60 put that row at 1, which is refused.
    for (const auto& [feet_y, ok] : {std::pair{60.0f, false}, std::pair{61.0f, true}}) {
        Arena b;
        SpellPtr t = tower_with_empty_rows(b, 5);
        Player& w = b.seat(400, feet_y);
        EXPECT_EQ(b.combat()._is_tower_placement_valid(UnitRef(&w), t.get()), ok) << feet_y;
    }
}

TEST(TowerPlacement, OnlyOtherUnitsBlockAndTheSecondPassLooksTwoPixelsLower) {
    struct Case {
        float below;  // the other unit's centre below the caster's feet
        bool ok;
    };
    // The other unit's disc has a radius of 16. At 16 below the feet it just touches the tower and
    // would pass a single check, but a second check two pixels lower overlaps it. At 18 it only
    // touches in the second check too.
    for (const Case c : {Case{16.0f, false}, Case{18.0f, true}}) {
        Arena a(ground_at(800, 400, 100));  // the caster stands deep in rock: no terrain test
        SpellPtr s = tower_with_empty_rows(a, 0);
        Player& w = a.seat(400, 200);
        Player& other = a.seat(500, 300);
        const Vec2 feet{400.0f, 200.0f};
        other.position = Vec2{feet.x, feet.y + c.below};
        EXPECT_EQ(a.combat()._is_tower_placement_valid(UnitRef(&w), s.get()), c.ok) << c.below;
    }
}

// Without a picture there is no shape to compare, so the answer is yes even with the feet at y =
// 10. The same holds when no spell is given and none is current.
TEST(TowerPlacement, ARecordWithoutAPictureStandsAnywhere) {
    Arena a;
    Player& w = a.seat(400, 10);
    auto s = std::make_shared<Spell>();
    s->is_tower = true;
    s->resource_path = "Spells/test/no_picture.json";
    EXPECT_TRUE(a.combat()._is_tower_placement_valid(UnitRef(&w), s.get()));
    EXPECT_TRUE(a.combat()._is_tower_placement_valid(UnitRef(&w)));  // no current spell
}

TEST(TowerUpkeep, HealsBothUpToTheirMaximaAndReportsTheSum) {
    Arena a;
    Player& w = a.seat(400, 300);
    auto s = std::make_shared<Spell>();
    s->tower_heal_player_per_turn = 10;
    s->tower_heal_self_per_turn = 20;
    w.is_in_tower = true;
    w.tower_spell = s;
    w.hp = 245;
    w.MAX_HP = 250;
    w.tower_hp = 70;
    w.tower_max_hp = 75;
    // Starting at -1 shows that the signal really fired. It carries sums: 245 + 10 is cut to 250,
    // 70 + 20 is cut to 75, and both current and maximum come to 325.
    std::pair<int, int> reported{-1, -1};
    w.hp_changed.connect([&](int h, int m) { reported = {h, m}; });
    a.combat()._tick_tower_effects(0);
    EXPECT_EQ(w.hp, 250);
    EXPECT_EQ(w.tower_hp, 75);
    EXPECT_EQ(reported, (std::pair{325, 325}));
}

// A shield that differs from the base class in this one answer, so its survival in the tests comes
// from the answer and not from its place.
class SpareMe : public DeflectionShield {
public:
    bool spared_by_sanctuary() const override { return true; }
};

// Seats one wendrel in a cleansing tower with turns left. The centre of the effect lies 48 px
// above the feet, which for this seat is (400, 252), and the tests measure their distances from
// there.
struct SanctuaryArena {
    SanctuaryArena() {
        owner = &a.seat(400, 300);
        auto s = std::make_shared<Spell>();
        s->tower_cleanses_buffs = true;
        owner->is_in_tower = true;
        owner->tower_spell = s;
        owner->sanctuary_turns_left = 5;
        centre = Point2{owner->position.x, owner->position.y + 16.0 - 48.0};
    }
    // Setup comes before deployment, and following the owner is switched off so that the shield
    // stays at the given point. The list owns the object through a pointer, so the returned
    // reference survives growth of the list but not removal of the shield.
    DeflectionEntity& deflector(Point2 at, bool spared = false) {
        std::unique_ptr<DeflectionShield> e =
            spared ? std::make_unique<SpareMe>() : std::make_unique<DeflectionShield>();
        e->setup(std::make_shared<Spell>(), UnitRef(owner), 0, a.combat());
        e->follows_owner = false;
        e->deploy_on_terrain(at, 0);
        DeflectionEntity& ref = *e;
        a.combat().deflectors.active_deflectors.push_back(std::move(e));
        return ref;
    }
    Arena a;
    Player* owner = nullptr;
    Point2 centre;
};

TEST(Sanctuary, ComparesSquaredDistancesStrictlyExceptForPersistentEffects) {
    SanctuaryArena s;
    Combat& c = s.a.combat();
    // The reach is 128 px. A thing exactly there has 128 squared on both sides of the comparison:
    // a strict test keeps auras and deflectors, while a persistent effect at the same spot is
    // removed.
    const Point2 edge{s.centre.x + 128.0, s.centre.y};
    const Point2 inside{s.centre.x + 127.0, s.centre.y};
    PersistentEffect fx;
    fx.position = edge;
    c.persistent.persistent_effects.push_back(fx);
    DamageAuras::Aura aura;
    aura.owner_index = 0;
    aura.has_centre = true;
    aura.centre = edge;
    c.damage_auras.active_damage_auras.push_back(aura);
    aura.centre = inside;
    // The list stores copies, so one aura object can be changed and added again. The copy at the
    // edge stays and the copy at 127 goes.
    c.damage_auras.active_damage_auras.push_back(aura);
    DeflectionEntity& at_edge = s.deflector(edge);
    s.deflector(inside);
    DeflectionEntity& wall_of_flame = s.deflector(s.centre, true);
    c._apply_sanctuary_cleanses();
    EXPECT_TRUE(c.persistent.persistent_effects.empty());
    ASSERT_EQ(c.damage_auras.active_damage_auras.size(), 1u);
    EXPECT_EQ(c.damage_auras.active_damage_auras[0].centre, edge);
    ASSERT_EQ(c.deflectors.active_deflectors.size(), 2u);
    EXPECT_EQ(c.deflectors.active_deflectors[0].get(), &at_edge);
    // This one stands at the very centre and remains because it answers that it is spared.
    EXPECT_EQ(c.deflectors.active_deflectors[1].get(), &wall_of_flame);
}

TEST(Sanctuary, LiftsShieldsButFamiliarOnesAndFlightsButTransformedOnes) {
    SanctuaryArena s;
    Player& friendly = s.a.seat(420, 300);
    s.owner->add_shield(30);
    s.owner->shield_stack.push(ShieldRecord{20, 0, 0.0, true});
    s.owner->shield_turns_left = 3;
    // A record pushed straight onto the stack bypasses add_shield, so the total has to be computed
    // again.
    s.owner->_recompute_shield_hp();
    friendly.add_shield(10);
    friendly.shield_absorbs_all = true;
    friendly.shield_turns_left = 2;
    friendly.flight_active = true;
    friendly.transform_book = 3;
    s.a.combat()._apply_sanctuary_cleanses();
    ASSERT_EQ(s.owner->shield_stack.size(), 1u);
    EXPECT_TRUE(s.owner->shield_stack.records()[0].familiar);
    // The turn counter stays because a familiar layer is left to use it. The friendly wendrel
    // loses its whole stack, so its counter and the absorb flag are reset too.
    EXPECT_EQ(s.owner->shield_turns_left, 3);
    EXPECT_TRUE(friendly.shield_stack.empty());
    EXPECT_FALSE(friendly.shield_absorbs_all);
    EXPECT_EQ(friendly.shield_turns_left, 0);
    // A transformed wendrel keeps its flight, which here belongs to the transformation and must
    // not be taken away by the cleansing.
    EXPECT_TRUE(friendly.flight_active);
}

TEST(Sanctuary, RemovesListedShotsMarkedExplodedAndOnlyWhileItsCountLasts) {
    SanctuaryArena s;
    Combat& c = s.a.combat();
    auto listed = std::make_shared<Spell>();
    listed->original_particle_type = 56;
    auto other = std::make_shared<Spell>();
    other->original_particle_type = 55;
    Projectile* a = c._make_projectile(s.centre);
    a->spell = listed;
    Projectile* b = c._make_projectile(s.centre);
    b->spell = other;
    // With no turns left the cleansing does nothing, even to a listed shot at the centre. With one
    // turn left the same shot is marked as exploded and due to be freed; type 55 is not listed and
    // flies on.
    s.owner->sanctuary_turns_left = 0;
    c._apply_sanctuary_cleanses();
    EXPECT_FALSE(a->has_exploded);
    s.owner->sanctuary_turns_left = 1;
    c._apply_sanctuary_cleanses();
    EXPECT_TRUE(a->has_exploded);
    EXPECT_TRUE(a->due_free());
    EXPECT_FALSE(b->has_exploded);
}

// The reach of 128 and the cloud's radius of 80 add up to 208. A distance of 200 is inside, and
// exactly 208 is already outside because the comparison is strict.
TEST(Sanctuary, AChokeCloudIsReachedWithinTheReachPlusItsRadius) {
    const Point2 c{0, 0};
    EXPECT_TRUE(Sanctuary::cloud_reached(c, Point2{200, 0}, 80.0));
    EXPECT_FALSE(Sanctuary::cloud_reached(c, Point2{208, 0}, 80.0));
}

TEST(Sanctuary, TheShippedShrineNeedsItsFeetClearOfOtherUnits) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    {
        Arena a;
        SpellPtr s = SpellLoader::fetch("Spells/Book of Nature/Spells/sanctuary");
        ASSERT_TRUE(s);
        Player& w = a.seat(400, 300);
        Player& other = a.seat(700, 300);
        EXPECT_TRUE(a.combat()._is_tower_placement_valid(UnitRef(&w), s.get()));
        // The other unit now stands 20 px to the side and 40 px above the caster's feet, inside
        // the space the shrine needs.
        other.position = Vec2{420.0f, 260.0f};
        EXPECT_FALSE(a.combat()._is_tower_placement_valid(UnitRef(&w), s.get()));
        // Two checks of the same record leave one stored shape, so the picture is worked out once
        // and then reused.
        EXPECT_EQ(a.combat().towers._tower_check_shapes.size(), 1u);
    }
    // The inner block has ended, so the arena and the record pointer are gone before the cache and
    // its source are cleared.
    SpellLoader::clear_cache();
    SpellLoader::set_content(nullptr);
}

}  // namespace
}  // namespace qel::test
