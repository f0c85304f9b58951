/*
 * Checks how spell paths are brought to one form, how records are turned into Spell objects and
 * back, and how fetched records are shared. Text goes through SpellLoader::parse or, for files,
 * SpellLoader::fetch; the result is then compared field by field or by pointer, while LogCapture
 * counts the lines written on the way. The loader's content folder and cache are shared by the
 * whole process. The tests on SpellContentTest get them set and emptied by that fixture, the round
 * trip does this itself, and the other tests work on text or paths alone.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/SpellFields.h"
#include "core/SpellLoader.h"
#include "core/SpellPath.h"
#include "platform/log/Log.h"
#include "SpellFixture.h"

namespace qel {
namespace {

using nlohmann::json;
using test::SpellContentTest;

// The accepted rows show that backslashes become slashes and that empty parts, "." parts and a
// closing slash vanish. A ".." is refused even where the result would stay inside the root, as are
// absolute, share, drive and scheme forms and control characters. "./" leaves nothing over, so it
// is refused like the empty string.
TEST(SpellPath, NormalisesAndRefusesEscapes) {
    struct Case {
        const char* in;
        const char* out;  // null: refused
    };
    const Case cases[] = {
        {"Spells/Book of Flame/fireball.json", "Spells/Book of Flame/fireball.json"},
        {"Spells\\Book of Flame\\fireball.json", "Spells/Book of Flame/fireball.json"},
        {"Spells//Book of Flame/./fireball.json", "Spells/Book of Flame/fireball.json"},
        {"./Spells/x.json/", "Spells/x.json"},
        {"Spells/../secret.json", nullptr},
        {"..", nullptr},
        {"/etc/passwd", nullptr},
        {"\\\\server\\share", nullptr},
        {"C:/Windows/x.json", nullptr},
        {"res://Spells/x.json", nullptr},
        {"Spells/a\tb.json", nullptr},
        {"", nullptr},
        {"./", nullptr},
    };
    for (const Case& c : cases) {
        auto got = SpellPath::normalise(c.in);
        if (c.out) {
            // The optional is dereferenced on the next line, so an empty one has to end the test
            // here.
            ASSERT_TRUE(got.has_value()) << c.in;
            EXPECT_EQ(*got, c.out) << c.in;
        } else {
            EXPECT_FALSE(got.has_value()) << c.in;
        }
    }
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and test only "Spells/a". The 15 counts 8 characters before it, the zero byte itself and 6
    // after it.
    EXPECT_FALSE(SpellPath::normalise(std::string("Spells/a\0b.json", 15)).has_value());
    EXPECT_FALSE(SpellPath::normalise(std::string(SpellPath::MAX_LENGTH + 1, 'a')).has_value());

    // The ending is added only where it is absent, so both spellings lead to the same file.
    EXPECT_EQ(*SpellPath::record("Spells/Book of Flame/Spells/napalm_drop"), "Spells/Book of Flame/Spells/napalm_drop.json");
    EXPECT_EQ(*SpellPath::record("Spells/x.json"), "Spells/x.json");
    // A record needs the Spells folder, the .json ending and a name in front of that ending, which
    // "Spells/.json" lacks.
    EXPECT_TRUE(SpellPath::is_spell_record("Spells/Book of Flame/x.json"));
    EXPECT_FALSE(SpellPath::is_spell_record("Other/x.json"));
    EXPECT_FALSE(SpellPath::is_spell_record("Spells/x.txt"));
    EXPECT_FALSE(SpellPath::is_spell_record("Spells/.json"));
}

// Writes a record with fields of many kinds set away from their defaults, reads the text back and
// compares. A field left at its default passes without testing the writer, so a new kind of field
// needs a value here too.
TEST(SpellLoader, EveryKindSurvivesWritingAndReading) {
    SpellLoader::set_content(std::make_shared<FolderContentDir>(test::spell_fixture_root()));
    SpellLoader::clear_cache();
    // The child must be a record that can be fetched, since only its path is written and reading
    // has to load it again.
    SpellPtr bits = SpellLoader::fetch("Spells/Book of Flame/Spells/fireball_bits");
    ASSERT_NE(bits, nullptr);

    Spell s;
    s.spell_name = "Everything";
    s.description = "Line one\nline \"two\"";
    s.spell_type = SpellType::SEAS;
    s.spell_category = SpellCategory::AERIAL;
    s.sub_projectile_pattern = ScatterPattern::BRINE_RING;
    s.spell_id = 97;
    s.damage_max = -3;
    s.explosion_radius = 12.125;
    s.splash_damage = false;
    s.projectile_color = {0.7f, 0.1f, 0.3f, 0.5f};
    s.explosion_frame_size = {128, 32};
    s.sprite_sheet_region = {96, 0, 32, 16};
    s.icon.path = "Spells/Spell Sprite Sheet/icons/97.png";
    s.cast_sound.path = "Audio/cast.ogg";
    s.creature_scene.path = "Units/imp.scene";
    s.terrain_stamp_textures = {{"Spells/a.png"}, {"Spells/b.png"}};
    s.secondary_spell = bits;
    // The same child twice shows that the list keeps repeated entries.
    s.creature_spells = {bits, bits};
    s.instakill_creature_types = {3, 11};
    s.behavior_script.name = "homing_bolt";
    s.buff_aura_script.name = "energiser-glow";

    json written = SpellLoader::to_json(s);
    EXPECT_EQ(written["secondary_spell"], "Spells/Book of Flame/Spells/fireball_bits.json");
    // 0.7f widened to double is about 0.69999999, which is not equal to the parsed 0.7, so the
    // writer has to give the short decimal form.
    EXPECT_EQ(written["projectile_color"], json::parse("[0.7, 0.1, 0.3, 0.5]"));
    EXPECT_FALSE(written.contains("damage_min"));  // defaults are left out

    // Starts after the fetch above, so the count covers only the reading back.
    LogCapture log;
    SpellPtr back = SpellLoader::parse(written.dump(1, '\t'), "Spells/test/everything");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(log.errors_and_warnings(), 0u);
    // Goes through the loader's own field table, so a field added there is compared without a
    // change here.
    for (const SpellField& f : SpellFields::all()) EXPECT_TRUE(SpellFields::same_value(s, *back, f)) << f.name;
    EXPECT_EQ(back->resource_path, "Spells/test/everything.json");
    SpellLoader::set_content(nullptr);
    SpellLoader::clear_cache();
}

// Each bad value must cost one log line and leave every field at its default, without losing the
// record.
TEST(SpellLoader, ValuesOfTheWrongFormAreDroppedWithALine) {
    struct Case {
        const char* record;
        // Null for keys that are no field at all; for those only the number of log lines is
        // checked.
        const char* field;
    };
    // Whole numbers must have no fraction and fit their type, so 3.5 and 1e12 are dropped. One bad
    // entry drops its whole list: with "Spells/a.png" and 3 not even the good path is kept. Keys
    // are case-sensitive, which makes Damage_Max unknown.
    const Case cases[] = {
        {R"({"damage_max": "50"})", "damage_max"},
        {R"({"damage_max": 3.5})", "damage_max"},
        {R"({"damage_max": 1e12})", "damage_max"},
        {R"({"damage_max": true})", "damage_max"},
        {R"({"damage_max": null})", "damage_max"},
        {R"({"explosion_radius": "wide"})", "explosion_radius"},
        {R"({"splash_damage": 0})", "splash_damage"},
        {R"({"spell_name": 7})", "spell_name"},
        {R"({"spell_type": 12})", "spell_type"},
        {R"({"spell_type": -1})", "spell_type"},
        {R"({"spell_category": 11})", "spell_category"},
        {R"({"sub_projectile_pattern": 6})", "sub_projectile_pattern"},
        {R"({"projectile_color": [1, 0.5]})", "projectile_color"},
        {R"({"projectile_color": [1, 0.5, 0.2, 1, 1]})", "projectile_color"},
        {R"({"projectile_color": "red"})", "projectile_color"},
        {R"({"explosion_frame_size": [64]})", "explosion_frame_size"},
        {R"({"sprite_sheet_region": [0, 0, "32", 32]})", "sprite_sheet_region"},
        {R"({"icon": "../../etc/passwd"})", "icon"},
        {R"({"icon": "/etc/passwd"})", "icon"},
        {R"({"icon": 5})", "icon"},
        {R"({"terrain_stamp_textures": ["Spells/a.png", 3]})", "terrain_stamp_textures"},
        {R"({"instakill_creature_types": [1, "x"]})", "instakill_creature_types"},
        {R"({"instakill_creature_types": 4})", "instakill_creature_types"},
        {R"({"behavior_script": "two words"})", "behavior_script"},
        {R"({"behavior_script": 1})", "behavior_script"},
        {R"({"secondary_spell": 12})", "secondary_spell"},
        {R"({"creature_spells": "Spells/x"})", "creature_spells"},
        {R"({"wobble": 1})", nullptr},
        {R"({"Damage_Max": 10})", nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the expected count is 1 every time.
        LogCapture log;
        SpellPtr s = SpellLoader::parse(c.record, "Spells/test/case");
        ASSERT_NE(s, nullptr) << c.record;
        EXPECT_EQ(log.errors_and_warnings(), 1u) << c.record;
        for (const SpellField& f : SpellFields::all()) EXPECT_TRUE(SpellFields::is_default(*s, f)) << c.record;
        if (c.field) {
            EXPECT_TRUE(log.contains(c.field)) << c.record;
        }
    }
    LogCapture log;
    // Text that is no JSON object gives no record at all, unlike a single bad value.
    EXPECT_EQ(SpellLoader::parse("[1, 2]", "Spells/test/list"), nullptr);
    EXPECT_EQ(SpellLoader::parse("{not json", "Spells/test/bad"), nullptr);
    EXPECT_EQ(log.errors_and_warnings(), 2u);
}

TEST(SpellLoader, AcceptedFormsAreNormalised) {
    LogCapture log;
    // No path is given, so resource_path must stay empty. 40.0 is taken for a whole number because
    // it has no fraction, and the empty sound and the null script mean "none" without a log line.
    SpellPtr s = SpellLoader::parse(R"({
        "damage_max": 40.0,
        "explosion_radius": 60,
        "projectile_color": [1, 0.5, 0.25],
        "icon": "Spells\\Spell Sprite Sheet\\icons\\x.png",
        "cast_sound": "",
        "behavior_script": null
    })");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.errors_and_warnings(), 0u);
    EXPECT_EQ(s->damage_max, 40);
    EXPECT_EQ(s->explosion_radius, 60.0);
    EXPECT_EQ(s->projectile_color, (SpellColour{1.0f, 0.5f, 0.25f, 1.0f}));  // alpha defaults to 1
    EXPECT_EQ(s->icon.path, "Spells/Spell Sprite Sheet/icons/x.png");
    EXPECT_TRUE(s->cast_sound.empty());
    EXPECT_TRUE(s->resource_path.empty());
}

// The capture is opened before the fetch because the lines are written while the file is being
// read.
TEST_F(SpellContentTest, BrokenRecordKeepsItsGoodFieldsAndStaysOutOfTheCatalogue) {
    LogCapture log;
    SpellPtr s = SpellLoader::fetch("Spells/Book of Stone/broken.json");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spell_name, "Broken Boulder");
    EXPECT_EQ(s->spell_id, 25);
    EXPECT_EQ(s->explosion_radius, 60.0);
    EXPECT_EQ(s->cooldown_turns, 2);
    // Dropped: wrong forms keep the defaults.
    EXPECT_EQ(s->damage_max, 50);
    EXPECT_TRUE(s->splash_damage);
    EXPECT_EQ(s->spell_type, SpellType::ARCANE);
    EXPECT_EQ(s->projectile_color, (SpellColour{1, 1, 1, 1}));
    EXPECT_TRUE(s->creature_spells.empty());
    // One line per dropped key: five bad values and two unknown keys.
    EXPECT_EQ(log.errors_and_warnings(), 7u);
    EXPECT_TRUE(log.contains("wobble_factor"));
    EXPECT_TRUE(log.contains("Damage_Max"));
    // No icon: never a catalogue entry, though its id is free.
    EXPECT_EQ(Loadout::by_id(25), nullptr);
}

// The checks compare pointers, not contents. The spelling with backslashes and the ending must
// give the same object as the one without, so the sharing goes by the normalised path. The child
// of a record and the catalogue entry are shared in the same way.
TEST_F(SpellContentTest, FetchSharesOneRecordPerPath) {
    SpellPtr fireball = SpellLoader::fetch("Spells/Book of Flame/Spells/fireball");
    ASSERT_NE(fireball, nullptr);
    EXPECT_EQ(fireball->resource_path, "Spells/Book of Flame/Spells/fireball.json");
    EXPECT_EQ(SpellLoader::fetch("Spells\\Book of Flame\\Spells\\fireball.json"), fireball);
    ASSERT_NE(fireball->secondary_spell, nullptr);
    EXPECT_EQ(fireball->secondary_spell, SpellLoader::fetch("Spells/Book of Flame/Spells/fireball_bits.json"));
    EXPECT_EQ(fireball->secondary_spell->damage_max, 8);
    EXPECT_EQ(fireball->sub_projectile_pattern, ScatterPattern::RANDOM_SCATTER);
    EXPECT_EQ(Loadout::by_id(12), fireball);

    EXPECT_EQ(SpellLoader::fetch("Spells/Book of Flame/Spells/nothing_here"), nullptr);
    EXPECT_EQ(SpellLoader::fetch("Spells/../Other/outside"), nullptr);
    EXPECT_EQ(SpellLoader::fetch("Spells/Book of Seas/notes.json"), nullptr);  // an array, not a record
}

// The link from B back to A is left null, so following secondary_spell from A ends after B, and A
// itself still loads.
TEST_F(SpellContentTest, ReferenceCycleIsCutInsteadOfRecursing) {
    LogCapture log;
    SpellPtr a = SpellLoader::fetch("Spells/Book of Cogs/Spells/loop_a.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->secondary_spell, nullptr);
    EXPECT_EQ(a->secondary_spell->spell_name, "Loop B");
    EXPECT_EQ(a->secondary_spell->secondary_spell, nullptr);
    EXPECT_TRUE(log.contains("references itself"));
}

}  // namespace
}  // namespace qel
