/*
 * Checks how a table of hotfixes is laid over the loaded spell records and taken off again. A
 * table is JSON with a spells object, whose keys name a record by id or path and whose entries
 * hold field values and perhaps a first_round. Tuning writes into the shared records and remembers
 * what to put back, so the tests hold a record, apply a table and read the change through their
 * own pointer. Applying another table or reverting must bring back the shipped values first. The
 * last test adds matches, whose own table takes the place of the lobby's until they end.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "core/Tuning.h"
#include "SpellFixture.h"

namespace qel {
namespace {

using nlohmann::json;
using test::SpellContentTest;

// Splices the entries into the outer object as text, so the argument must itself be valid JSON;
// parse throws otherwise. table("{}") gives a table with an empty spells object.
json table(const char* spells) { return json::parse(std::string(R"({"spells": )") + spells + "}"); }

TEST_F(SpellContentTest, HotfixChangesTheSharedRecordAndUndoesIt) {
    SpellPtr fireball = Loadout::by_id(12);
    ASSERT_NE(fireball, nullptr);
    ASSERT_EQ(fireball->cooldown_turns, 1);

    // The cooldown is written into the record, 2.0 becoming the whole number 2. first_round goes
    // elsewhere and is asked for through Tuning by id.
    Tuning::apply(table(R"({"12": {"cooldown_turns": 2.0, "first_round": 3}})"));
    EXPECT_EQ(fireball->cooldown_turns, 2);
    EXPECT_EQ(Tuning::first_round(12, 0), 3);
    // The second argument is the fallback: 13 has no entry, so the 5 comes back.
    EXPECT_EQ(Tuning::first_round(13, 5), 5);
    EXPECT_EQ(Tuning::applied(), table(R"({"12": {"cooldown_turns": 2.0, "first_round": 3}})"));
    // Every holder of the record sees the change: it is one object.
    EXPECT_EQ(SpellLoader::fetch("Spells/Book of Flame/Spells/fireball.json")->cooldown_turns, 2);

    // An empty table still takes the previous one off, which is why the cooldown returns to 1.
    Tuning::apply(json::object());
    EXPECT_EQ(fireball->cooldown_turns, 1);
    EXPECT_EQ(Tuning::first_round(12, 0), 0);
    EXPECT_EQ(Tuning::applied(), json::object());
}

TEST_F(SpellContentTest, HotfixValuesConvertToTheFieldKind) {
    SpellPtr s = Loadout::by_id(12);
    struct Case {
        const char* fields;
        std::function<bool(const Spell&)> holds;
    };
    // Whole number fields cut towards zero, so 37.9 gives 37 and -37.9 gives -37, and values out
    // of range stop at the limits of int. The limit must be applied before the conversion, as
    // casting 1e300 to int is undefined. For flags, anything but zero is true, even 0.5.
    const Case cases[] = {
        {R"({"damage_max": 37.9})", [](const Spell& r) { return r.damage_max == 37; }},
        {R"({"damage_max": -37.9})", [](const Spell& r) { return r.damage_max == -37; }},
        {R"({"damage_max": 1e300})", [](const Spell& r) { return r.damage_max == INT_MAX; }},
        {R"({"damage_max": -1e300})", [](const Spell& r) { return r.damage_max == INT_MIN; }},
        {R"({"damage_max": 99999999999})", [](const Spell& r) { return r.damage_max == INT_MAX; }},
        {R"({"damage_max": true})", [](const Spell& r) { return r.damage_max == 1; }},
        {R"({"explosion_radius": 12})", [](const Spell& r) { return r.explosion_radius == 12.0; }},
        {R"({"explosion_radius": false})", [](const Spell& r) { return r.explosion_radius == 0.0; }},
        {R"({"splash_damage": 0})", [](const Spell& r) { return !r.splash_damage; }},
        {R"({"piercing": 0.5})", [](const Spell& r) { return r.piercing; }},
        // Never changed: texts, colours, lists, references, enumerations,
        // identities, unknown fields and values that are no number or flag.
        {R"({"spell_name": 5, "description": "x"})", [](const Spell& r) { return r.spell_name == "Fireball"; }},
        {R"({"projectile_color": 0})", [](const Spell& r) { return r.projectile_color == SpellColour{}; }},
        {R"({"spell_type": 3, "secondary_count": "9"})",
         [](const Spell& r) { return r.spell_type == SpellType::FLAME && r.secondary_count == 3; }},
        {R"({"spell_id": 13, "creature_type_id": 11})",
         [](const Spell& r) { return r.spell_id == 12 && r.creature_type_id == 0; }},
        {R"({"secondary_spell": 0, "no_such_field": 4})", [](const Spell& r) { return r.secondary_spell != nullptr; }},
        {R"({"damage_max": [40], "damage_min": null})",
         [](const Spell& r) { return r.damage_max == 40 && r.damage_min == 15; }},
    };
    for (const Case& c : cases) {
        // The JSON library reads a braced list of pairs that start with a string as an object.
        // With one pair of braces fewer around the id, the inner part would become an array.
        Tuning::apply(json{{"spells", {{"12", json::parse(c.fields)}}}});
        EXPECT_TRUE(c.holds(*s)) << c.fields;
        Tuning::revert();
        // These are the shipped values, checked after each case so that no case can leave its
        // change behind for the next.
        EXPECT_EQ(s->damage_max, 40) << c.fields;
        EXPECT_EQ(s->explosion_radius, 45.0) << c.fields;
        EXPECT_TRUE(s->splash_damage) << c.fields;
    }
    EXPECT_TRUE(Tuning::can_tune("damage_max"));
    EXPECT_FALSE(Tuning::can_tune("spell_id"));
    EXPECT_FALSE(Tuning::can_tune("spell_name"));
    EXPECT_FALSE(Tuning::can_tune("nonsense"));
}

TEST_F(SpellContentTest, HotfixKeysNameCatalogueIdsOrRecordsInsideTheSpellFolder) {
    struct Case {
        const char* key;
        const char* name;  // null: no record
    };
    // A key of digits alone is an id, and leading zeros don't matter. A space or a letter spoils
    // it. Other keys are paths: backslashes, single dots and doubled slashes are evened out before
    // the folder is judged, so going up with two dots doesn't get past that rule.
    const Case cases[] = {
        {"12", "Fireball"},
        {"135", "Overlight 135"},
        {"999", nullptr},
        {"25", nullptr},   // a record without icon is in no catalogue
        {"141", nullptr},
        {"012", "Fireball"},
        {" 12", nullptr},
        {"12a", nullptr},
        {"Spells/Book of Flame/Spells/fireball.json", "Fireball"},
        {"Spells\\Book of Flame\\Spells\\fireball.json", "Fireball"},
        {"Spells/Book of Flame/./Spells//fireball.json", "Fireball"},
        {"Spells/Book of Stone/broken.json", "Broken Boulder"},  // by path, no catalogue needed
        {"Spells/Book of Flame/Spells/fireball", nullptr},       // the extension is required
        {"Spells/Book of Flame/Spells/missing.json", nullptr},
        {"Spells/../Other/outside.json", nullptr},
        {"Other/outside.json", nullptr},  // exists, but outside the spell folder
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SpellPtr got = Tuning::_target(c.key);
        if (c.name) {
            ASSERT_NE(got, nullptr) << c.key;
            EXPECT_EQ(got->spell_name, c.name) << c.key;
        } else {
            EXPECT_EQ(got, nullptr) << c.key;
        }
    }
    // Both keys must lead to the same object. With two objects, a hotfix given by path would miss
    // those who got the record by id.
    EXPECT_EQ(Tuning::_target("Spells/Book of Flame/Spells/fireball.json"), Loadout::by_id(12));
}

TEST_F(SpellContentTest, UnknownIdStillSetsItsFirstRound) {
    // 999 has no record, so its damage is dropped but its first round stays. A text is no round
    // and leaves the fallback, 2.7 is cut to 2, and an entry that is a bare 7 is ignored.
    Tuning::apply(table(R"({"999": {"first_round": 4, "damage_max": 1}, "Spells/x.json": {"first_round": 2},
                            "13": {"first_round": "soon"}, "14": {"first_round": 2.7}, "15": 7})"));
    EXPECT_EQ(Tuning::first_round(999, 0), 4);
    EXPECT_EQ(Tuning::first_round(13, 1), 1);
    EXPECT_EQ(Tuning::first_round(14, 0), 2);
    EXPECT_EQ(Tuning::first_round(15, 0), 0);
}

TEST_F(SpellContentTest, ApplyingTheSameTableTwiceEqualsOnce) {
    SpellPtr s = Loadout::by_id(12);
    SpellPtr by_path = SpellLoader::fetch("Spells/Book of Flame/Spells/fireball.json");
    // Both keys name the same record; the first value seen is the one undone.
    json t = table(R"({"12": {"damage_max": 60}, "Spells/Book of Flame/Spells/fireball.json": {"damage_max": 70}})");
    Tuning::apply(t);
    // Whether 60 or 70 wins isn't pinned here, only that a second pass ends at the same value.
    int once = s->damage_max;
    Tuning::apply(t);
    EXPECT_EQ(s->damage_max, once);
    EXPECT_EQ(by_path, s);
    Tuning::revert();
    // If undoing used the value seen at the later write, the first hotfix would remain. Getting 40
    // back shows that the value from before both was kept.
    EXPECT_EQ(s->damage_max, 40);
}

TEST_F(SpellContentTest, TablesThatAreNoDictionaryLeaveNoOverlay) {
    SpellPtr s = Loadout::by_id(12);
    // Puts an overlay in place first, so the first bad table has something to take off. The others
    // must not add anything.
    Tuning::apply(table(R"({"12": {"damage_max": 1}})"));
    for (const json& bad : {json::array(), json("spells"), json::parse(R"({"spells": [1]})"), json(nullptr)}) {
        Tuning::apply(bad);
        EXPECT_EQ(s->damage_max, 40) << bad.dump();
    }
    // A dictionary without a spells part counts as an empty table.
    Tuning::apply(json::parse(R"({"other": {"12": {"damage_max": 1}}})"));
    EXPECT_EQ(s->damage_max, 40);
}

TEST_F(SpellContentTest, RevertSkipsRecordsThatNoLongerExist) {
    SpellPtr loop = SpellLoader::fetch("Spells/Book of Cogs/Spells/loop_a.json");
    // Watches the record without keeping it alive.
    std::weak_ptr<Spell> watch = loop;
    Tuning::apply(table(R"({"Spells/Book of Cogs/Spells/loop_a.json": {"damage_max": 3}})"));
    EXPECT_EQ(loop->damage_max, 3);
    loop.reset();
    // The record can be held by the pointer above, the catalogue and the loader's cache, so all
    // three are let go. If Tuning held a strong reference to it, the assert below would fail.
    Loadout::reset_catalog();
    SpellLoader::clear_cache();
    ASSERT_TRUE(watch.expired());
    Tuning::revert();  // nothing to put back, nothing to crash on
    EXPECT_EQ(Tuning::first_round(109, 0), 0);
}

TEST_F(SpellContentTest, DescribeWritesOneLinePerEntry) {
    EXPECT_EQ(Tuning::describe(json::object()), "No hotfixes.");
    EXPECT_EQ(Tuning::describe(json::array({1})), "No hotfixes.");
    EXPECT_EQ(Tuning::describe(table("{}")), "No hotfixes.");
    // An entry that is no dictionary has no fields to list, so it adds no line.
    EXPECT_EQ(Tuning::describe(table(R"({"12": 5})")), "No hotfixes.");
    EXPECT_EQ(Tuning::describe(table(R"({"12": {"cooldown_turns": 2}})")), "Fireball (12): cooldown_turns = 2");
    // Each field gets its own line, in alphabetical order and not in the order given. Whole
    // numbers lose their fraction, so 3.0 is written as 3. Without a record there is no name, only
    // the key.
    EXPECT_EQ(Tuning::describe(table(R"({"999": {"first_round": 3.0, "damage_max": 37.5, "piercing": true}})")),
              "999: damage_max = 37.5\n999: first_round = 3\n999: piercing = true");
    EXPECT_EQ(Tuning::describe(table(R"({"Spells/Book of Flame/Spells/fireball.json": {"damage_max": 9}})")),
              "Fireball (Spells/Book of Flame/Spells/fireball.json): damage_max = 9");
}

}  // namespace
}  // namespace qel

namespace qel {
namespace {

using nlohmann::json;
using test::SpellContentTest;

// Matches side by side (a lockstep test's peers in one process): the lobby's
// table waits until the last of them has ended.
TEST_F(SpellContentTest, TheLobbysTableWaitsForTheLastMatchToEnd) {
    SpellPtr fireball = Loadout::by_id(12);
    ASSERT_NE(fireball, nullptr);
    // Read from the record, so the test works from whatever is shipped. With a cooldown of 1, the
    // matches use 2 and the lobby 5, and no two stages look alike.
    const int shipped = fireball->cooldown_turns;
    const json lobby = {{"spells", {{"12", {{"cooldown_turns", shipped + 4}}}}}};
    json first = {{"tuning", {{"spells", {{"12", {{"cooldown_turns", shipped + 1}}}}}}}};
    json second = first;
    Tuning::enter_match(first, false, lobby);
    Tuning::enter_match(second, false, lobby);
    EXPECT_TRUE(Tuning::in_game);
    EXPECT_EQ(fireball->cooldown_turns, shipped + 1);
    // One match is still running, so the lobby's table passed here must not be applied yet.
    Tuning::leave_match(lobby);
    EXPECT_TRUE(Tuning::in_game);
    EXPECT_EQ(fireball->cooldown_turns, shipped + 1);
    Tuning::leave_match(lobby);
    EXPECT_FALSE(Tuning::in_game);
    EXPECT_EQ(fireball->cooldown_turns, shipped + 4);
    // Leaving once more than entered changes nothing.
    Tuning::leave_match(json::object());
    EXPECT_EQ(fireball->cooldown_turns, shipped + 4);
    // A local match without a table takes the lobby's; a peer's match does not.
    json local = json::object(), peers = json::object();
    // enter_match writes the table it settled on into its first argument, which is why the
    // configurations are variables and are looked at afterwards.
    Tuning::enter_match(local, true, lobby);
    // Leaving with an empty table clears the lobby's values, so the peer's match starts from the
    // shipped ones.
    Tuning::leave_match(json::object());
    Tuning::enter_match(peers, false, lobby);
    Tuning::leave_match(json::object());
    EXPECT_EQ(local["tuning"], lobby);
    EXPECT_FALSE(peers.contains("tuning"));
    EXPECT_EQ(fireball->cooldown_turns, shipped);
}

}  // namespace
}  // namespace qel
