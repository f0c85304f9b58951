/*
 * Checks how a minion is made from a spell record and what body, name and look it ends up with.
 * Many tests have MinionWorld make a Creature from a minion_spell() record, then change its fields
 * directly and read the result, while the names and the table of kinds are also tested without a
 * world. Order matters in a few places: a silhouette takes effect at the end of the tick, a
 * creature without hit points goes at the next tick, and choosing a look may use up a number from
 * the shared random sequence.
 */
#include <gtest/gtest.h>

#include "app/NullLookPorts.h"
#include "core/TowerShape.h"
#include "units/CreatureFixture.h"
#include "units/CreatureLookSource.h"
#include "units/CreatureTypes.h"

namespace qel {

using test::minion_spell;
using test::MinionWorld;

TEST(CreatureBody, MoverRadiusIsTheWholePartOfHalfTheSizeAndCirclesKeepTheHalf) {
    MinionWorld w;
    // The numbers in the record are the type id, the hit points and the size, here 1, 60 and 45.
    // An odd size is chosen because 45 / 2 shows the difference: 22 for the mover, 22.5 for the
    // circles.
    Creature* c = w.make(minion_spell("Summon Dwarf", 1, 60, 45), Vec2{200.0f, 100.0f});
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->mover, nullptr);
    EXPECT_EQ(c->mover->radius, 22);
    EXPECT_EQ(c->hitbox_circle, 22.5);
    EXPECT_EQ(c->terrain_circle, 22.5);
    c->set_creature_size(30);
    EXPECT_EQ(c->hitbox_circle, 15.0);
    // A scene without the contact area's circle skips it.
    c->hitbox_circle.reset();
    c->set_creature_size(40);
    EXPECT_FALSE(c->hitbox_circle.has_value());
    EXPECT_EQ(c->terrain_circle, 20.0);
}

TEST(CreatureBody, OddRecordSizesAreClampedToTheMoversRange) {
    MinionWorld w;
    struct Case {
        int size;
        int expected;
    };
    // Zero, negative and tiny sizes go up to MIN_SIZE, and 1 << 20 comes down to MAX_SIZE. The
    // radius is checked against the clamped size, so the clamp has to come before the mover gets
    // its radius.
    for (const Case& k : {Case{0, Creature::MIN_SIZE}, Case{-30, Creature::MIN_SIZE}, Case{1, Creature::MIN_SIZE},
                          Case{1 << 20, Creature::MAX_SIZE}, Case{64, 64}}) {
        Creature* c = w.make(minion_spell("Summon Dwarf", 1, 60, k.size), Vec2{200.0f, 100.0f});
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->creature_size(), k.expected) << k.size;
        EXPECT_EQ(c->mover->radius, k.expected / 2) << k.size;
    }
}

TEST(CreatureBody, PointTests) {
    MinionWorld w;
    Creature* c = w.make(minion_spell("Summon Dwarf", 1, 60, 40), Vec2{200.0f, 100.0f});
    c->position = Vec2{100.0f, 100.0f};
    struct Case {
        Vec2 rect;
        Vec2 point;
        bool inside;
    };
    // Size 40 gives a disc of radius 20 around (100, 100). Its edge counts as outside, while the
    // rectangle's edge counts as inside: 30 wide reaches 115 but not 115.5. The rectangle replaces
    // the disc only when both its sides are above zero.
    const Case cases[] = {
        {{0, 0}, {120, 100}, false},                                     // exactly size / 2: outside the disc
        {{0, 0}, {119.5f, 100}, true},    {{30, 10}, {115, 105}, true},  // exactly half the rect: inside
        {{30, 10}, {115.5f, 100}, false}, {{30, 10}, {100, 105.5f}, false},
        {{30, 0}, {100, 119}, true},  // a side of 0: the disc
        {{0, 30}, {119.9f, 100}, true},
    };
    for (const Case& k : cases) {
        c->hitbox_rect = k.rect;
        EXPECT_EQ(c->overlaps_point(k.point), k.inside)
            << k.rect.x << "x" << k.rect.y << " @" << k.point.x << "," << k.point.y;
    }
}

TEST(CreatureBody, SilhouetteStandsOnTheFeetAndSwitchesTheCirclesOffAtTheEndOfTheTick) {
    MinionWorld w;
    Creature* c = w.make(minion_spell("Plant Seed", 0, 60, 48), Vec2{200.0f, 100.0f});
    // Only the lower half of the picture, rows 8 to 15, is opaque, so a hit test by bounding box
    // alone would fail the point at y = 110 below.
    Image pic(8, 16);
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 8; ++x) pic.set_pixel(x, y, Color8{0, 200, 0, 255});
    TowerShapePtr shape = TowerShape::for_texture(pic);
    ASSERT_NE(shape, nullptr);
    c->set_silhouette_body(shape);
    // Setting the silhouette leaves the circles on. They go off in end_tick(), so the collision
    // body does not change in the middle of a tick.
    EXPECT_TRUE(c->circles_enabled);
    c->end_tick();
    EXPECT_FALSE(c->circles_enabled);
    EXPECT_EQ(c->mover->tower_shape, shape);
    // The 24 is half the size of 48, the way down to the feet, and 16 is the height of the shape,
    // so its lower edge rests on the feet.
    EXPECT_EQ(c->polygon_offset, (Vec2{-8.0f, 24.0f - 16.0f}));
    c->position = Vec2{100.5f, 100.0f};
    // Feet at (100.5, 124): the square's corner at (92, 108), bottom half set.
    EXPECT_TRUE(c->overlaps_point(Vec2{100.0f, 120.0f}));
    EXPECT_FALSE(c->overlaps_point(Vec2{100.0f, 110.0f}));
    EXPECT_FALSE(c->overlaps_point(Vec2{91.9f, 120.0f}));

    // A blank picture keeps the disc body.
    Creature* d = w.make(minion_spell("Plant Seed", 0, 60, 48), Vec2{300.0f, 100.0f});
    d->set_silhouette_body(nullptr);
    d->end_tick();
    EXPECT_TRUE(d->circles_enabled);
    EXPECT_EQ(d->tower_shape, nullptr);
}

TEST(CreatureBody, DisplayNames) {
    // Built without a world, as the name depends on the creature's own fields.
    Creature c("Creature", NullLookPorts::creature_look());
    c.creature_type = "man-trap";
    // A capital follows a space but not a hyphen.
    EXPECT_EQ(c.get_creature_name(), "Man-trap");
    c.creature_type = "rock golem";
    EXPECT_EQ(c.get_creature_name(), "Rock Golem");
    c.creature_type = "";
    EXPECT_EQ(c.get_creature_name(), "Creature");
    // With no type name, the first spell supplies the name: "Summon" is dropped and "Rock" becomes
    // "Golem".
    c.creature_spells.push_back(test::plain_spell(1, "Summon Rock Thrower"));
    EXPECT_EQ(c.get_creature_name(), "Golem Thrower");
}

TEST(CreatureBody, SpellNamesGiveTypeNamesTrimmedAndInLowerCase) {
    // Spaces and tabs are trimmed, case is ignored and the plural gives the singular type name.
    // "Summon" is not required, as the next line shows.
    EXPECT_EQ(CreatureTypes::type_for_spell("  Summon Pixies\t"), "pixie");
    EXPECT_EQ(CreatureTypes::type_for_spell("RECALL DEVICE"), "recall device");
    EXPECT_FALSE(CreatureTypes::type_for_spell("Summon Storm Sprite").has_value());
    MinionWorld w;
    // The type id of 18 does not fill in for a spell name that has no type: the type name stays
    // empty.
    Creature* c = w.make(minion_spell("Summon Storm Sprite", 18), Vec2{200.0f, 100.0f});
    EXPECT_EQ(c->creature_type, "");
    Creature* d = w.make(minion_spell(" summon man-trap ", 31), Vec2{250.0f, 100.0f});
    EXPECT_EQ(d->get_creature_name(), "Man-trap");
}

TEST(CreatureBody, TheKindsTable) {
    EXPECT_EQ(CreatureTypes::jumps(4).high, (Vec2{1.0f, 9.25f}));
    EXPECT_EQ(CreatureTypes::jumps(31).long_jump, (Vec2{4.0f, 4.0f}));
    EXPECT_EQ(CreatureTypes::jumps(32).long_jump, (Vec2{4.0f, 2.0f}));
    EXPECT_EQ(CreatureTypes::jumps(18).high, (Vec2{1.0f, 8.0f}));
    for (int id : {2, 6, 11, 12, 25, 32, 39}) EXPECT_TRUE(CreatureTypes::never_zombie(id)) << id;
    EXPECT_FALSE(CreatureTypes::never_zombie(13));
    // Some kinds rise as another one, 9 as 7 and 14 as 26, while 1 stays what it is.
    EXPECT_EQ(CreatureTypes::zombie_kind(9), 7);
    EXPECT_EQ(CreatureTypes::zombie_kind(14), 26);
    EXPECT_EQ(CreatureTypes::zombie_kind(1), 1);
    EXPECT_TRUE(CreatureTypes::skids(22));
    EXPECT_TRUE(CreatureTypes::swims(32));
    EXPECT_FALSE(CreatureTypes::swims(5));
    EXPECT_TRUE(CreatureTypes::may_ride(37, 1));
    EXPECT_TRUE(CreatureTypes::may_ride(9, 17));
    EXPECT_FALSE(CreatureTypes::may_ride(9, 1));
    // For kind 36 the first flag stops the hopping and the second allows it again.
    EXPECT_TRUE(CreatureTypes::hops(36, false, false));
    EXPECT_FALSE(CreatureTypes::hops(36, true, false));
    EXPECT_TRUE(CreatureTypes::hops(36, true, true));
}

TEST(CreatureLook, SourcesInTheirOrderFromTheRecordAndThePackagedFiles) {
    // Stands in for the packaged files and is declared before the worlds that point to it, so it
    // outlives them. The sheet's header is built with an explicit length of 29 because it holds
    // zero bytes, where a plain C string would end.
    test::MemoryContent content;
    // Only the header is read (six 32-px frames), never the picture.
    content.files_by_path["Character Sprites/Original/minions/dwarf.png"] =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\xc0\0\0\0\x20\x08\x06\0\0\0", 29) + "not decoded";
    content.files_by_path["animations/creatures/golem/golem.json"] =
        R"({"default": {"frames": ["a", "b", "c", "d", "e"]}, "attack": {"frames": ["x"]}})";
    content.files_by_path["animations/creatures/elf/elf_parts.json"] = R"({"part_scale": 1.5})";
    MinionWorld w;
    // Set before any creature is made, because each look is chosen during the making.
    w.m.content_dir = &content;
    using Source = CreatureLookChoice::Source;

    SpellPtr pictured = minion_spell("Summon Dwarf", 1);
    // The record's own picture wins, even though a classic sheet for the dwarf is there too.
    pictured->creature_sprite.path = "Spells/Spell Texture/Dwarf.png";
    EXPECT_EQ(w.make(pictured, Vec2{100.0f, 50.0f})->look_choice.source, Source::STATIC_PICTURE);
    Creature* dwarf = w.make(minion_spell("Summon Dwarf", 1), Vec2{120.0f, 50.0f});
    EXPECT_EQ(dwarf->look_choice.source, Source::CLASSIC_SHEET);
    EXPECT_EQ(dwarf->look_choice.classic_state, 1);
    EXPECT_TRUE(dwarf->has_original_minion());
    EXPECT_EQ(w.make(minion_spell("Summon Elves", 33), Vec2{140.0f, 50.0f})->look_choice.source, Source::LIMB_PARTS);
    // No file matches this one, which gives NONE and still a valid creature.
    EXPECT_EQ(w.make(minion_spell("Summon Cyclops", 3), Vec2{160.0f, 50.0f})->look_choice.source, Source::NONE);

    // The frame animation draws its start frame from the shared sequence, on a
    // host that never decodes a picture as on any other.
    MinionWorld twin;
    // The twin makes no creature, so its next number is the one the golem should have drawn. That
    // holds only if the four creatures made before the golem drew none.
    twin.m.content_dir = &content;
    Creature* golem = w.make(minion_spell("Summon Rock Golem", 2), Vec2{180.0f, 50.0f});
    EXPECT_EQ(golem->look_choice.source, Source::FRAME_ANIMATION);
    EXPECT_EQ(golem->look_choice.default_frames, 5);
    EXPECT_TRUE(golem->look_choice.has_attack);
    EXPECT_EQ(golem->look_choice.animation, "default");
    const uint32_t drawn = twin.m.shared_u32();
    // The remainder keeps the start frame within the five frames, 0 to 4.
    EXPECT_EQ(golem->look_choice.start_frame, static_cast<int>(drawn % 5));
    // Equal next numbers mean that the golem took exactly one. An extra draw would put hosts that
    // share the sequence out of step.
    EXPECT_EQ(w.m.shared_u32(), twin.m.shared_u32());
}

TEST(CreatureLook, ClassicStateFromTheNameForKindsWithoutAnId) {
    // An id of 0 sends the lookup to the name, and -1 means that there is no state. Kind 18 gets
    // -1 even with an id.
    EXPECT_EQ(CreatureLookSource::state_for(0, "Swarm"), 6);
    EXPECT_EQ(CreatureLookSource::state_for(0, "Pixies"), 10);
    EXPECT_EQ(CreatureLookSource::state_for(0, "Wraith Lord"), 8);
    EXPECT_EQ(CreatureLookSource::state_for(0, "Goblin"), -1);
    EXPECT_EQ(CreatureLookSource::state_for(29, ""), 29);
    EXPECT_EQ(CreatureLookSource::state_for(18, "Storm Sprite"), -1);
}

TEST(CreatureLook, SwingClearsTheLungeOffsetOnTheMinion) {
    MinionWorld w;
    Creature* c = w.make(minion_spell("Summon Rock Golem", 2), Vec2{200.0f, 100.0f});
    // Both values start away from zero, so the checks fail if swing() leaves them as they are.
    c->visual_offset = Vec2{5.0f, -2.0f};
    c->visual_spin = 0.3;
    c->swing(Vec2{160.0f, 0.0f});
    EXPECT_EQ(c->visual_offset, (Vec2{}));
    EXPECT_EQ(c->visual_spin, 0.0);
}

TEST(CreatureBody, LightHashEntryFromTheMoverAndTheHitPoints) {
    MinionWorld w;
    Creature* c = w.make(minion_spell("Summon Dwarf", 1), Vec2{200.0f, 100.0f});
    // The entry counts in sixteenths: 10.53125 * 16 = 168.5 and -3.03125 * 16 = -48.5. Both are
    // exact halves and round away from zero, to 169 and -49.
    c->mover->set_position(10.53125, -3.03125);
    // A decoy: the entry has to come from the mover, not from this position.
    c->position = Vec2{999.0f, 999.0f};
    c->creature_hp = 17;
    EXPECT_EQ(c->light_hash_entry(), (std::array<int64_t, 3>{169, -49, 17}));
}

}  // namespace qel

namespace qel {

TEST(CreatureBody, OddRecordsAreMadeByTheRulesWithALoggedLine) {
    MinionWorld w;
    SpellPtr s = minion_spell("Summon Oddity", 99, 0, 40);
    // One negative side clears the whole rectangle, including the valid 12, so the body falls back
    // to the disc.
    s->creature_hitbox_rect = SpellVector{-4.0f, 12.0f};
    // The null entry is dropped when the creature is made, which leaves one spell. As the record's
    // name gives no type, that spell also provides the display name.
    s->creature_spells = {nullptr, test::plain_spell(5, "Odd Bolt")};
    Creature* c = w.make(s, Vec2{200.0f, 100.0f});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->hitbox_rect, (Vec2{}));
    EXPECT_EQ(c->creature_type_id, 99);
    // An id outside the table still gets a usable jump, with the same values as the high jump of
    // kind 18.
    EXPECT_EQ(c->_get_jump_velocities(1), (Vec2{1.0f, 8.0f}));
    ASSERT_EQ(c->get_creature_spells().size(), 1u);
    EXPECT_EQ(c->get_creature_name(), "Odd Bolt");
    // Made with no hit points, it is removed at the next tick's start.
    w.run(1);
    EXPECT_TRUE(w.m.creatures().empty());
    // Without a record there is nothing to make: both calls return null instead of a creature.
    EXPECT_EQ(w.m.summon(nullptr, 0, Vec2{}), nullptr);
    EXPECT_EQ(w.m.plant_seed(nullptr, 0, Vec2{}), nullptr);
}

}  // namespace qel
