// Placement casts: the fairy ring, the imps, portals, the sigil and the rock slab.

#include <filesystem>

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "core/UnitMask.h"
#include "core/Water.h"

namespace qel::test {
namespace {

// Builds a summoning record in memory, so these tests need no content folder for their minions.
// The health passed here matters later, as an imp's shot is scaled by it.
SpellPtr minion_record(int type, int hp, int size = 32) {
    auto s = std::make_shared<Spell>();
    s->spell_name = "Minion";
    s->summon_creature = true;
    s->creature_type_id = type;
    s->creature_hp = hp;
    s->creature_size = size;
    return s;
}

// Both overrides only note their arguments and do not call the base, so in these tests no glyph is
// placed and no start age is set. The lists show what was asked for and in which order.
class AgeRecordingCombat : public RecordingCombat {
public:
    using RecordingCombat::RecordingCombat;
    std::vector<int> ages;
    std::vector<Point2> glyphs;
    void _set_launcher_start_age(Projectile&, int age) override { ages.push_back(age); }
    void _place_glyph(const UnitRef&, Point2 at) override { glyphs.push_back(at); }
};

// Swaps the combat object that the base arena made for the recording one. The match owns it; rec
// and ages are two plain pointers to that same object.
struct PlacementArena : Arena {
    explicit PlacementArena(std::shared_ptr<Image> pic = ground_at(800, 400, 300)) : Arena(std::move(pic)) {
        auto c = std::make_unique<AgeRecordingCombat>(m, ports.ports());
        // Both pointers have to be taken before the move, since c is null afterwards. Setting rec
        // again also keeps it from pointing at the combat that set_combat replaces.
        rec = c.get();
        ages = c.get();
        m.set_combat(std::move(c));
    }
    AgeRecordingCombat* ages = nullptr;
};

// Gives each of its tests the shipped content folder. The loader's state is static, so TearDown
// has to take it back, or tests that count on having no content would find some.
class ShippedPlacements : public ::testing::Test {
protected:
    void SetUp() override {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    }
    void TearDown() override {
        // Cached records go first, then the source, so a later fetch cannot return a record from
        // this folder.
        SpellLoader::clear_cache();
        SpellLoader::set_content(nullptr);
    }
};

TEST(FairyRing, DigsInsideTheEdgeAndCarriesTheSeatsUnitsWithinSixtyFourPixels) {
    PlacementArena a;
    Player& near = a.seat(200, 300);
    a.seat(600, 300);
    a.m.give_control(0);
    Creature* pixie = a.m.summon(minion_record(20, 30), 0, Vec2{40, 280});
    ASSERT_TRUE(pixie);
    const Point2 centre = a.combat().placements.fairy_ring_centre(UnitRef(pixie));
    // The pixie was summoned at x 40, but the centre comes out at 96: the ring is pushed inwards
    // from the left edge.
    EXPECT_DOUBLE_EQ(centre.x, 96.0);
    // A seated player's position is the middle of the body; adding this radius to y gives the
    // feet, from which the click is measured.
    const double h = UnitMask::radius_of(near.unit_surface());
    // The click: 63 px right of the wendrel's feet carries it; 64 does not.
    for (const auto& [offset, carried] : {std::pair{63.0, true}, std::pair{64.0, false}}) {
        // A fresh arena for each offset, because a cast uses up the pixie, digs the ground and
        // resolves the turn.
        PlacementArena b;
        Player& w = b.seat(200, 300);
        b.m.give_control(0);
        Creature* p = b.m.summon(minion_record(20, 30), 0, Vec2{40, 280});
        const Point2 ring = b.combat().placements.fairy_ring_centre(UnitRef(p));
        // The shield is a second witness: being carried empties the stack, staying put leaves it
        // alone.
        w.add_shield(20);
        const Point2 feet{w.position.x, w.position.y + h};
        b.combat().placements._cast_fairy_ring(UnitRef(p), Point2{feet.x + offset, feet.y});
        // A carried unit keeps its place relative to the click. Clicking 63 px to its right puts
        // it 63 px left of the ring's centre, at 96 - 63 = 33. At 64 it stays at 200.
        EXPECT_EQ(std::abs(w.position.x - static_cast<float>(ring.x - offset)) < 0.01f, carried) << offset;
        EXPECT_EQ(w.shield_stack.empty(), carried) << offset;
        // The pixie is spent, the turn resolves once and the hole is dug whether or not anyone was
        // carried.
        EXPECT_TRUE(b.m.creatures().empty());
        EXPECT_EQ(b.m.resolves, 1);
        EXPECT_FALSE(b.combat().terrain()->is_solid(96, static_cast<int>(ring.y) + 10));
    }
}

TEST(ImpBlast, HurtsWendrelsByHalfTheMaximumScaledByDistanceAndNeverMinions) {
    struct Case {
        double d;
        int damage;
    };
    // The values fit half of the maximum, falling off in a straight line to nothing at 60 px and
    // cut to a whole number: 5 at 0, 5 * 0.5 = 2.5 giving 2 at 30, and 0 from 60 on.
    for (const Case c : {Case{30, 2}, Case{60, 0}, Case{0, 5}, Case{61, 0}})
        EXPECT_EQ(Placements::imp_blast_damage(10, c.d), c.damage) << c.d;
    PlacementArena a;
    a.seat(100, 300);
    Player& victim = a.seat(430, 300);
    a.m.give_control(0);
    Creature* imp = a.m.summon(minion_record(11, 10), 0, Vec2{400, 280});
    Creature* bystander = a.m.summon(minion_record(3, 40), 1, Vec2{420, 280});
    ASSERT_TRUE(imp && bystander);
    imp->can_explode = true;
    // Set by hand after the summon, which fixes the distance at exactly 30 px and so the damage at
    // 2, whatever height the minion was summoned at.
    imp->position = Vec2{victim.position.x - 30.0f, victim.position.y};
    const int before = victim.hp;
    a.combat().placements._handle_imp_destruction(0);
    EXPECT_EQ(victim.hp, before - 2);
    // The other minion was summoned only 20 px from the imp's column, nearer than the victim, yet
    // keeps its full health.
    EXPECT_EQ(bystander->creature_hp, 40);
    ASSERT_EQ(a.m.creatures().size(), 1u);
    EXPECT_EQ(a.m.creatures()[0], bystander);
    EXPECT_EQ(a.m.resolves, 1);
}

TEST(Portal, TheThirdCastGoesToTheFartherEndAndFromMidwayToTheFirst) {
    PlacementArena a(ground_at(800, 400, 390));
    Player& w = a.seat(200, 390);
    a.m.give_control(0);
    Placements& p = a.combat().placements;
    // Taken from the player before the first cast, as that cast leaves a portal end where the
    // caster stands.
    const Point2 first = UnitRef(&w).position();
    p._handle_portal_placement(0, UnitRef(&w));
    w.position = Vec2{600.0f, static_cast<float>(first.y)};
    p._handle_portal_placement(0, UnitRef(&w));
    EXPECT_EQ(p.player_portals[0].placed, 2);
    // At 400 both ends, 200 and 600, are 200 px away. The tie goes to the end placed first.
    w.position = Vec2{400.0f, static_cast<float>(first.y)};
    p._handle_portal_placement(0, UnitRef(&w));
    EXPECT_EQ(UnitRef(&w).position(), first);
    // From 250 the first end is 50 px away and the second 350, so the jump goes to 600. The pair
    // outlasts the previous jump, and placing an end costs a turn just as travelling does, hence
    // four resolves.
    w.position = Vec2{250.0f, static_cast<float>(first.y)};
    p._handle_portal_placement(0, UnitRef(&w));
    EXPECT_FLOAT_EQ(w.position.x, 600.0f);
    EXPECT_EQ(a.m.resolves, 4);
}

TEST(Sigil, ThreeGlyphsAtTheirOffsetsThenTheTurnResolves) {
    PlacementArena a;
    Player& w = a.seat(200, 300);
    a.m.give_control(0);
    a.combat().placements._cast_arcane_sigil(UnitRef(&w), Point2{400, 200});
    // Measured from the click at (400, 200) the offsets are (0, -24), (-8, -11) and (8, -12). The
    // list is compared in order, so swapping two glyphs fails too.
    EXPECT_EQ(a.ages->glyphs, (std::vector<Point2>{{400, 176}, {392, 189}, {408, 188}}));
    EXPECT_EQ(a.m.resolves, 1);
}

TEST_F(ShippedPlacements, ImpsBecomeLaunchersWhoseShotAndAgeFollowTheirHealth) {
    PlacementArena a;
    Player& caster = a.seat(100, 300);
    a.seat(700, 300);
    a.m.give_control(0);
    Creature* weak = a.m.summon(minion_record(11, 10), 0, Vec2{300, 280});
    Creature* strong = a.m.summon(minion_record(11, 40), 1, Vec2{500, 280});
    ASSERT_TRUE(weak && strong);
    // Emptied first, so that the two entries found after the cast are the imps' own launchers, in
    // the order the imps were summoned.
    a.combat().active_projectiles.clear();
    a.combat().placements._cast_imp_destruction(UnitRef(&caster), Point2{600, 100});
    ASSERT_EQ(a.combat().active_projectiles.size(), 2u);
    Projectile* first = a.combat().active_projectiles[0].get();
    Projectile* second = a.combat().active_projectiles[1].get();
    EXPECT_DOUBLE_EQ(first->vel_x, 0.0);
    // Both launchers go straight up, at a sixteenth of the imp's health: 10 / 16 = 0.625 and 40 /
    // 16 = 2.5. The weaker imp also starts at age 15 where the stronger starts at 0. The click is
    // stored as the homing target.
    EXPECT_DOUBLE_EQ(first->vel_y, -0.625);
    EXPECT_DOUBLE_EQ(second->vel_y, -2.5);
    EXPECT_EQ(a.ages->ages, (std::vector<int>{15, 0}));
    EXPECT_EQ(first->homing_target_pos, (Point2{600, 100}));
    EXPECT_TRUE(first->owner_player.same(UnitRef(&caster)));
    // The second imp belonged to seat 1, yet its launcher counts as the caster's.
    EXPECT_TRUE(second->owner_player.same(UnitRef(&caster)));
    EXPECT_TRUE(a.m.creatures().empty());
}

TEST_F(ShippedPlacements, TheRockSlabStandsOnItsBottomCentreInFreeAirOnly) {
    PlacementArena a(ground_at(800, 400, 300));
    Player& w = a.seat(100, 300);
    a.m.give_control(0);
    Placements& p = a.combat().placements;
    auto img = p._slab_image();
    ASSERT_TRUE(img);
    const int h = img->height();
    const int wd = img->width();
    // The point is the middle of the slab's bottom edge. With the ground at 300, a bottom at 290
    // is free and one at 320 is not.
    EXPECT_TRUE(p.slab_spot_ok(Point2{400, 290}));
    EXPECT_FALSE(p.slab_spot_ok(Point2{400, 320}));             // into the ground
    EXPECT_FALSE(p.slab_spot_ok(Point2{wd / 2.0 - 1.0, 200}));  // past the left edge
    EXPECT_FALSE(p.slab_spot_ok(Point2{100, 290}));             // over the caster
    a.m.water()->floor_y_position = 250.0;
    EXPECT_FALSE(p.slab_spot_ok(Point2{400, 255}));  // bottom below the water floor
    // A bottom exactly on the water floor of 250 is still allowed; only lower ones are refused.
    EXPECT_TRUE(p.slab_spot_ok(Point2{400, 250}));
    SpellPtr rec = SpellLoader::fetch("Spells/Book of Stone/Spells/rock_slab");
    ASSERT_TRUE(rec);
    EXPECT_TRUE(p._cast_rock_slab(*rec, Point2{400, 250}));
    // The spot that was just accepted is refused once the slab stands there.
    EXPECT_FALSE(p.slab_spot_ok(Point2{400, 250}));
    bool stamped = false;
    // One solid pixel in the column is enough, so the picture need not be opaque all along its
    // middle.
    for (int y = 250 - h; y < 250; ++y) stamped = stamped || a.combat().terrain()->is_solid(400, y);
    EXPECT_TRUE(stamped);
    (void)w;
}

TEST(RockSlab, WithoutItsPictureEverySpotIsRefused) {
    PlacementArena a;
    // The same point on the same ground is accepted in the test above. This one has no content
    // set, so there is no slab picture to measure, and the answer is a refusal instead of a guess
    // at the size.
    EXPECT_FALSE(a.combat().placements.slab_spot_ok(Point2{400, 290}));
}

// Each id exists twice, in the shipped record and as a constant in Targeting. Changing only one of
// them fails here.
TEST_F(ShippedPlacements, TheShippedPlacementRecordsCarryTheirIds) {
    struct Case {
        const char* path;
        int id;
    };
    for (const Case c : {Case{"Spells/Book of Stone/Spells/rock_slab", Targeting::ROCK_SLAB_ID},
                         Case{"Spells/Book of Overlight/Spells/fairy_ring", Targeting::FAIRY_RING_ID},
                         Case{"Spells/Book of Arcane/Spells/arcane_sigil", Targeting::ARCANE_SIGIL_ID},
                         Case{"Spells/Book of Arcane/Spells/arcane_portal", Targeting::ARCANE_PORTAL_ID},
                         Case{"Spells/Book of Arcane/Spells/imp_destruction", Targeting::IMP_DESTRUCTION_ID}}) {
        SpellPtr s = SpellLoader::fetch(c.path);
        ASSERT_TRUE(s) << c.path;
        EXPECT_EQ(s->spell_id, c.id) << c.path;
    }
}

}  // namespace
}  // namespace qel::test
