// The content rules against records as they once shipped (their texts below,
// descriptions left out) or mutated copies: every rule must catch the fault
// it is for, and pass the record as it ships now.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/FolderContentDir.h"
#include "core/SpellLoader.h"
#include "SpellContentRules.h"
#include "SpellFixture.h"

namespace qel {
namespace {

using test::SpellContentRules;
using Rule = SpellContentRules::Faults (*)(const Spell&);

// Where an old child record goes when the rule is read on the record that
// uses it.
enum class Slot { NONE, SECONDARY, ABILITY };

// A row holds only literals and a function pointer, so nothing is parsed until the test loop runs,
// after SetUp has installed the content. The loop parses text under path, lets subject() put the
// result into a host where slot asks for one, runs rule on that and looks for fault in what the
// rule returns. Host and slot go together: a row with Slot NONE leaves host null, a row with
// another slot must name one.
struct OldRecord {
    // Handed to SCOPED_TRACE so that a failing check names its row; nothing compares it.
    const char* what;
    // Takes a single record. A rule that needs more, such as uncast_abilities with its whole list
    // or look_sheets with its size lookup, does not fit this signature and has a test of its own
    // below.
    Rule rule;
    // Written without the .json ending, which the loader adds to resource_path. The old record is
    // parsed under this path, and for Slot NONE the shipped record is fetched from it too. For
    // Slot ABILITY it must be the path of a child the host already lists, because subject() finds
    // the entry to replace by it.
    const char* path;
    // Children named in the text, such as chain_lightning in the first row, are loaded from the
    // installed content, so a rule that looks into them sees them as they ship now. A key the
    // loader does not know is dropped with a log line that this test does not read, so a mistyped
    // key just leaves its field at the default.
    const char* text;  // the record as it shipped before
    // In a row that has a host, this record and not path is the one that must pass the rule as
    // shipped.
    const char* host;  // the shipped record that uses it, for Slot SECONDARY and ABILITY
    Slot slot;
    // Searched for as plain text, so these pieces and the messages of the rules have to change
    // together. Some carry a value of the record: the pebble's bounce_count of 2 must come back as
    // "bounce_count 2 runs out". A piece must not be empty, since an empty string is found at
    // position 0 of any output, even when there are no faults.
    const char* fault;  // a piece of the fault line the rule must give
};

// Rows of one rule stand together. The fault need not show in the text alone: star_beam is judged
// through rising_star, whose secondary_spell it becomes, and brine_spit through the summon that
// lists it. In the summon_fit rows a creature_size of 40 is over the 32 px of the spot, while the
// storm sprite's 28 fits and is caught for its missing look instead.
const OldRecord OLD_RECORDS[] = {
    {"a bolt's strike launches a whole chain ball", &SpellContentRules::strike_records,
     "Spells/Book of Storm/Spells/thundershock",
     R"({"spell_name": "Thunder Shock", "spell_id": 36, "spell_type": 4, "spell_category": 1,
         "projectile_texture": "Spells/Spell Texture/Spark.png", "damage_min": 6, "damage_max": 12,
         "explosion_radius": 20, "knockback_force": 60, "base_speed": 900.0, "gravity_strength": 0.0,
         "behavior_script": "thundershock_behavior", "behavior_owns_movement": true, "behavior_draws_visual": true,
         "secondary_spell": "Spells/Book of Storm/Spells/chain_lightning", "projectile_count": 1})",
     nullptr, Slot::NONE, "a strike is a plain blast"},
    {"the rod's sky strike leaves a chain ball", &SpellContentRules::strike_records,
     "Spells/Book of Storm/Spells/storm_strike",
     R"({"spell_name": "Lightning Strike", "spell_type": 4, "spell_category": 1,
         "projectile_texture": "Spells/Spell Texture/Spark.png", "damage_min": 8, "damage_max": 18,
         "explosion_radius": 28, "knockback_force": 90, "behavior_script": "thundershock_behavior",
         "behavior_owns_movement": true, "secondary_spell": "Spells/Book of Storm/Spells/chain_lightning",
         "gravity_strength": 0.0})",
     nullptr, Slot::NONE, "a strike is a plain blast"},
    {"each storm strike fires ten bolts from under the ground", &SpellContentRules::strike_records,
     "Spells/Book of Storm/Spells/storm",
     R"({"spell_name": "Storm", "spell_id": 46, "spell_type": 4, "spell_category": 3,
         "behavior_script": "storm_behavior", "behavior_owns_movement": true, "behavior_draws_visual": true,
         "is_overhead_emitter": true, "emitter_persists": true, "persistent_lifetime_turns": 5,
         "secondary_spell": "Spells/Book of Storm/Spells/storm_strike", "damage_min": 0, "damage_max": 0,
         "cooldown_turns": 6})",
     nullptr, Slot::NONE, "a strike is a plain blast"},
    {"a rod whose strike is the plain blast marches no bolt (mutated)", &SpellContentRules::strike_records,
     "Spells/Book of Storm/Spells/shock_strike",
     R"({"spell_name": "Shock Strike", "spell_type": 4, "spell_category": 1, "damage_min": 5, "damage_max": 5,
         "explosion_radius": 8, "knockback_force": 64})",
     "Spells/Book of Storm/Spells/conductor_rod", Slot::SECONDARY, "must march a sky strike"},
    {"the star's beams hang without gravity", &SpellContentRules::emitter_children,
     "Spells/Book of Overlight/Spells/star_beam",
     R"({"spell_name": "Star Beam", "spell_type": 6, "spell_category": 1,
         "projectile_texture": "Spells/Spell Texture/Sky Ray.png", "damage_min": 6, "damage_max": 14,
         "explosion_radius": 22, "knockback_force": 60, "light_damage": true, "gravity_strength": 0.0,
         "behavior_script": "light_glow", "light_glow_mode": 1, "light_glow_radius": 12.0, "trail_enabled": false})",
     "Spells/Book of Overlight/Spells/rising_star", Slot::SECONDARY, "would hang above the arena"},
    {"swallowing plants a storm shield round the caster", &SpellContentRules::planted_auras,
     "Spells/Book of Undardark/Spells/swallowing_pit",
     R"({"spell_name": "Swallowing Pit", "spell_id": 70, "spell_type": 5, "spell_category": 5,
         "is_self_cast": true, "damage_min": 0, "damage_max": 0, "terrain_damage": false,
         "destroys_all_minions": true, "is_damage_aura": true, "aura_radius": 48.0, "aura_damage_per_turn": 10,
         "aura_duration_turns": 2, "cooldown_turns": 6})",
     nullptr, Slot::NONE, "set aura_is_decay"},
    {"a pebble runs out of bounces", &SpellContentRules::settling_bounces, "Spells/Book of Stone/Spells/pebble",
     R"({"spell_name": "Pebble", "spell_type": 3, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Pebble.png", "damage_min": 3, "damage_max": 6,
         "explosion_radius": 10, "knockback_force": 40, "behavior_script": "pebble_behavior", "bounce_enabled": true,
         "bounce_count": 2, "base_speed": 600.0, "trail_enabled": false})",
     nullptr, Slot::NONE, "bounce_count 2 runs out"},
    {"a mechanical bit runs out of bounces", &SpellContentRules::settling_bounces,
     "Spells/Book of Cogs/Spells/mechanical_bit",
     R"({"spell_name": "Mechanical Bit", "spell_type": 9, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Mechanical Bit.png", "damage_min": 4, "damage_max": 9,
         "explosion_radius": 14, "knockback_force": 50, "behavior_script": "mechanical_bit_behavior",
         "bounce_enabled": true, "bounce_count": 2, "trail_enabled": false})",
     nullptr, Slot::NONE, "bounce_count 2 runs out"},
    {"a droplet runs out of bounces", &SpellContentRules::settling_bounces,
     "Spells/Book of Seas/Spells/water_droplet",
     R"({"spell_name": "Droplet", "spell_type": 8, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Water Droplet.png", "damage_min": 3, "damage_max": 8,
         "explosion_radius": 12, "knockback_force": 40, "behavior_script": "droplet_visual", "bounce_enabled": true,
         "bounce_count": 1, "trail_enabled": false})",
     nullptr, Slot::NONE, "bounce_count 1 runs out"},
    {"a maelstrom drop runs out of bounces", &SpellContentRules::settling_bounces,
     "Spells/Book of Seas/Spells/maelstrom_drop",
     R"({"spell_name": "Maelstrom Drop", "spell_type": 8, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Big Droplet.png", "damage_min": 5, "damage_max": 12,
         "explosion_radius": 18, "knockback_force": 70, "behavior_script": "big_droplet_behavior",
         "bounce_enabled": true, "bounce_count": 1, "trail_enabled": false})",
     nullptr, Slot::NONE, "bounce_count 1 runs out"},
    {"the swarm's bite is not the fixed bite", &SpellContentRules::melee_blows,
     "Spells/Book of Undardark/Spells/swarm_bite",
     R"({"spell_name": "Swarm Bite", "spell_id": 131, "spell_type": 5, "spell_category": 1,
         "behavior_script": "bite_behavior", "behavior_owns_movement": true, "behavior_draws_visual": true,
         "damage_min": 10, "damage_max": 15, "explosion_radius": 24, "knockback_force": 60, "dig_radius": 0,
         "original_particle_type": 78, "gravity_strength": 0.0, "trail_enabled": false})",
     nullptr, Slot::NONE, "the record says otherwise"},
    {"the void's bite is not the fixed bite", &SpellContentRules::melee_blows,
     "Spells/Book of Void/Spells/void_bite",
     R"({"spell_name": "Void Bite", "spell_id": 180, "spell_type": 10, "spell_category": 1,
         "behavior_script": "bite_behavior", "behavior_owns_movement": true, "behavior_draws_visual": true,
         "damage_min": 15, "damage_max": 20, "explosion_radius": 28, "knockback_force": 120, "dig_radius": 0,
         "original_particle_type": 78, "gravity_strength": 0.0, "trail_enabled": false,
         "cast_sound": "Audio/Spells/void_cast.wav"})",
     nullptr, Slot::NONE, "the record says otherwise"},
    {"the assassin's stab is not the fixed stab", &SpellContentRules::melee_blows,
     "Spells/Book of Smoke/Spells/stab",
     R"({"spell_name": "Stab", "spell_id": 204, "spell_type": 11, "spell_category": 1,
         "behavior_script": "stab_behavior", "behavior_owns_movement": true, "behavior_draws_visual": true,
         "damage_min": 20, "damage_max": 25, "explosion_radius": 28, "knockback_force": 120, "dig_radius": 0,
         "original_particle_type": 78, "gravity_strength": 0.0, "trail_enabled": false,
         "cast_sound": "Audio/Spells/smoke_cast.wav"})",
     nullptr, Slot::NONE, "the record says otherwise"},
    {"the host flies the leaf column and blasts it", &SpellContentRules::behaviour_needs,
     "Spells/Book of Nature/Spells/natures_wrath",
     R"({"spell_name": "Nature's Wrath", "spell_id": 94, "spell_type": 7, "spell_category": 5,
         "behavior_script": "natures_wrath_behavior", "behavior_draws_visual": true, "damage_min": 15,
         "damage_max": 30, "explosion_radius": 40.0, "knockback_force": 120.0, "cooldown_turns": 6})",
     nullptr, Slot::NONE, "set behavior_owns_movement"},
    {"the elves' solved arrows home and miss", &SpellContentRules::solver_arrows,
     "Spells/Book of Nature/Spells/elf_arrow",
     R"({"spell_name": "Elf Arrow", "spell_type": 7, "spell_category": 2,
         "projectile_texture": "Spells/Spell Texture/Elf Arrow.png", "damage_min": 6, "damage_max": 12,
         "explosion_radius": 18, "knockback_force": 50, "homing_enabled": true, "homing_target_speed": 650.0,
         "trail_enabled": false})",
     "Spells/Book of Nature/Spells/flurry", Slot::SECONDARY, "ballistic solver"},
    {"the arcane bomb bursts before its lens is full", &SpellContentRules::arcane_bomb_fuse,
     "Spells/Book of Arcane/Spells/arcane_bomb",
     R"({"spell_name": "Arcane Bomb", "spell_id": 1, "spell_type": 0, "spell_category": 8,
         "projectile_texture": "Spells/Spell Texture/Arcane Bomb.png", "damage_min": 20, "damage_max": 45,
         "explosion_radius": 52, "knockback_force": 180, "fuse_frames": 150, "bounce_enabled": true,
         "bounce_count": 0, "full_terrain_radius": true, "behavior_script": "arcane_bomb_behavior",
         "cooldown_turns": 1})",
     nullptr, Slot::NONE, "before its lens is full"},
    {"the goblin's death bomb keeps its frame fuse", &SpellContentRules::death_bomb,
     "Spells/Book of Seas/Spells/brine_bomb",
     R"({"spell_name": "Brine Bomb", "spell_type": 8, "spell_category": 8,
         "projectile_texture": "Spells/Spell Texture/Brine Bomb.png", "damage_min": 15, "damage_max": 30,
         "explosion_radius": 40, "knockback_force": 140, "fuse_frames": 90, "bounce_enabled": true})",
     nullptr, Slot::NONE, "use fuse_time"},
    {"a napalm glob marked for the harpy's carpet bombs", &SpellContentRules::flag_placement,
     "Spells/Book of Flame/Spells/napalm_drop",
     R"({"spell_name": "Napalm", "spell_type": 1, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Napalm Glob.png", "damage_min": 4, "damage_max": 8,
         "explosion_radius": 14, "knockback_force": 20, "behavior_script": "napalm_glob_smoke",
         "original_particle_type": 16, "sticks_to_terrain": true, "mine_lifetime_turns": 2, "trail_enabled": false,
         "harpy_napalm_boost": true})",
     nullptr, Slot::NONE, "no carpet_bomb_spell"},
    {"the stalker is larger than its spot", &SpellContentRules::summon_fit,
     "Spells/Book of Void/Spells/summon_stalker",
     R"({"spell_name": "Summon Stalker", "spell_id": 175, "spell_type": 10, "spell_category": 6,
         "summon_creature": true, "creature_type_id": 42, "creature_hp": 90, "creature_size": 40,
         "summon_count": 1, "damage_min": 0, "damage_max": 0, "terrain_damage": false,
         "creature_spells": ["Spells/Book of Void/Spells/void_bite"], "cast_sound": "Audio/Spells/void_cast.wav",
         "cooldown_turns": 4})",
     nullptr, Slot::NONE, "larger than its 32-px summon spot"},
    {"the decoy is larger than its spot", &SpellContentRules::summon_fit, "Spells/Book of Smoke/Spells/decoy",
     R"({"spell_name": "Decoy", "spell_id": 201, "spell_type": 11, "spell_category": 6, "summon_creature": true,
         "creature_type_id": 0, "creature_hp": 50, "creature_size": 40, "summon_count": 1, "damage_min": 0,
         "damage_max": 0, "terrain_damage": false, "creature_behavior_script": "decoy_behavior",
         "cast_sound": "Audio/Spells/smoke_cast.wav", "cooldown_turns": 4})",
     nullptr, Slot::NONE, "larger than its 32-px summon spot"},
    {"the storm sprite has no look", &SpellContentRules::summon_fit,
     "Spells/Book of Storm/Spells/summon_storm_sprite",
     R"({"spell_name": "Summon Storm Sprite", "spell_id": 44, "spell_type": 4, "spell_category": 6,
         "summon_creature": true, "creature_type_id": 18, "creature_hp": 50, "creature_size": 28,
         "summon_count": 1, "damage_min": 0, "damage_max": 0, "terrain_damage": false,
         "creature_spells": ["Spells/Book of Storm/Spells/cyclops_shock", "Spells/Book of Storm/Spells/thunder_clap"],
         "creature_is_flying": true, "cooldown_turns": 3})",
     nullptr, Slot::NONE, "has no look"},
    {"the cyclops's chain lightning is a blank bar slot", &SpellContentRules::ability_icons,
     "Spells/Book of Storm/Spells/chain_lightning",
     R"({"spell_name": "Chain Lightning", "spell_type": 4, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Storm Orb.png", "damage_min": 10, "damage_max": 20,
         "explosion_radius": 30, "knockback_force": 80, "behavior_script": "chain_lightning_behavior",
         "behavior_owns_movement": true, "chain_lightning": true, "chain_count": 2, "gravity_strength": 0.0})",
     "Spells/Book of Storm/Spells/summon_cyclops", Slot::ABILITY, "has no icon for the bar"},
    {"the goblin's brine spit is a blank bar slot", &SpellContentRules::ability_icons,
     "Spells/Book of Seas/Spells/brine_spit",
     R"({"spell_name": "Brine Spit", "spell_type": 8, "spell_category": 0,
         "projectile_texture": "Spells/Spell Texture/Water Droplet.png", "damage_min": 8, "damage_max": 18,
         "explosion_radius": 26, "knockback_force": 80})",
     "Spells/Book of Seas/Spells/summon_brine_goblin", Slot::ABILITY, "has no icon for the bar"},
    {"the monkeys' event indicator is empty", &SpellContentRules::event_icon, "Spells/Map Events/monkey",
     R"({"spell_name": "Summon Monkeys", "spell_type": 7, "spell_category": 6, "summon_creature": true,
         "creature_type_id": 36, "creature_hp": 50, "creature_size": 32, "summon_count": 1, "damage_min": 0,
         "damage_max": 0, "terrain_damage": false, "projectile_texture": "Spells/Spell Texture/Thorn Ball.png"})",
     nullptr, Slot::NONE, "no icon for the event indicator"},
    {"the comet's event indicator is empty", &SpellContentRules::event_icon, "Spells/Book of Frost/Spells/comet",
     R"({"spell_name": "Comet Fall", "spell_type": 2, "spell_category": 3, "is_sky_volley": true,
         "sky_volley_spell": "Spells/Book of Frost/Spells/comet_drop", "sky_volley_count": 1,
         "sky_volley_spread": 0.0, "sky_volley_h_speed": 200.0, "damage_min": 0, "damage_max": 0})",
     nullptr, Slot::NONE, "no icon for the event indicator"},
};

// Runs on the game's own content folder, not on the small fixture folder that SpellContentTest
// installs, so an edit to a shipped record can make a test here fail. The loader's content and
// cache belong to the whole process, which is why both ends of a test reset them.
class SpellContentRulesTest : public ::testing::Test {
protected:
    // The reset comes first so that no record cached from another content folder is handed out
    // once this one is installed.
    void SetUp() override {
        test::reset_spell_state();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
    }
    // GoogleTest also runs this after an ASSERT has ended the test body early, so the next test
    // starts without this folder or its cached records either way.
    void TearDown() override {
        test::reset_spell_state();
        SpellLoader::set_content(nullptr);
    }

    // The record the rule reads: the old record itself, or a copy of its
    // shipped host that uses it.
    static SpellPtr subject(const OldRecord& c, const SpellPtr& old) {
        // No copy is needed here: the old record was parsed for this row alone, and nothing is
        // written to it.
        if (c.slot == Slot::NONE) return old;
        // A host that can't be fetched gives null, which the caller's ASSERT on the result reports
        // under the row's trace.
        SpellPtr host = SpellLoader::fetch(c.host);
        if (!host) return nullptr;
        // The loader shares one record per path, and the test fetches the same host again to check
        // it as shipped. Writing the old child into the host itself would put the fault into that
        // second check as well, so only the duplicate is changed.
        SpellPtr copy = host->duplicate();
        // Overwrites whatever child the host had, so the old record's path does not have to match
        // the one it displaces.
        if (c.slot == Slot::SECONDARY) {
            copy->secondary_spell = old;
        } else {
            // Swaps in place, so the other abilities keep their order and the list its length. The
            // match is by resource_path: the old chain_lightning, parsed under the path of the
            // shipped one, takes the entry of that path in summon_cyclops. If nothing matches, the
            // copy stays as shipped, the rule finds nothing, and the row fails instead of passing
            // unnoticed. The list may hold null entries, hence the test before the path is read.
            std::replace_if(
                copy->creature_spells.begin(), copy->creature_spells.end(),
                [&](const SpellPtr& a) { return a && a->resource_path == old->resource_path; }, old);
        }
        return copy;
    }

    // Turns the faults into one text, each on a line of its own, so that a single find searches
    // them all and a failure message can print them. An empty list gives an empty string, in which
    // no fault piece is found. The line breaks also keep a piece from matching across the end of
    // one fault and the start of the next.
    static std::string joined(const SpellContentRules::Faults& faults) {
        std::string out;
        for (const std::string& f : faults) out += f + "\n";
        return out;
    }
};

// Runs each rule in both directions. On the old record the expected piece must be among the
// faults, and further faults are allowed; on the shipped record the list must be empty. A rule
// that reports everything fails the second half, and one that reports nothing fails the first.
TEST_F(SpellContentRulesTest, EachRuleCatchesTheOldRecordAndPassesTheShippedOne) {
    for (const OldRecord& c : OLD_RECORDS) {
        // Lasts until the end of this pass of the loop, so it covers the checks of both halves.
        SCOPED_TRACE(c.what);
        SpellPtr old = SpellLoader::parse(c.text, c.path);
        // The rule takes a reference, so a null has to stop the test before it is dereferenced.
        // ASSERT leaves the whole test, and the rows after this one are then not run; the EXPECT
        // checks further down let the loop go on.
        ASSERT_NE(old, nullptr);
        SpellPtr read = subject(c, old);
        // Null here means that the host named in the row could not be fetched.
        ASSERT_NE(read, nullptr);
        const SpellContentRules::Faults faults = c.rule(*read);
        // Prints the faults that did come back, which shows whether the rule stayed silent or only
        // words its message differently from the row.
        EXPECT_NE(joined(faults).find(c.fault), std::string::npos) << joined(faults);

        // Fetches the same kind of record the rule has just read. The elf_arrow row, for example,
        // checks flurry, whose arrows then come from the content folder instead of from the row's
        // text.
        SpellPtr shipped = SpellLoader::fetch(c.slot == Slot::NONE ? c.path : c.host);
        ASSERT_NE(shipped, nullptr);
        // The second call of the rule only builds the message, and GoogleTest evaluates that part
        // only when the check fails.
        EXPECT_TRUE(c.rule(*shipped).empty()) << joined(c.rule(*shipped));
    }
}

// This rule judges a whole collection, because whether an ability is given to a creature depends
// on the other records. The test gathers every shipped record and expects no fault, then puts two
// old summons in place of the shipped ones and expects exactly the abilities that their shorter
// lists leave out.
TEST_F(SpellContentRulesTest, AbilitiesThatNoSummonGivesAreFound) {
    std::vector<SpellPtr> records;
    // The walk goes through all the book folders in an unspecified order. Nothing below depends on
    // it, since records are matched by path and the resulting ids are kept in a set.
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(QEL_CONTENT_DIR) /
                                                                       "Spells")) {
        // Folders are visited as entries too, and pictures or other files may lie beside the
        // records.
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // Made relative to the content root and written with forward slashes, for example
        // "Spells/Book of Void/Spells/void_bite.json". This is the form the loader takes, and the
        // form resource_path has.
        const std::string rel =
            std::filesystem::relative(e.path(), std::filesystem::path(QEL_CONTENT_DIR)).generic_string();
        // Has the ending of a record but is kept out by its exact path, so after a move or a new
        // name the loop would try to load it as a spell.
        if (rel == "Spells/classic_descriptions.json") continue;
        // Null results are not stored, so the code below can read resource_path from each entry
        // without a check.
        if (SpellPtr s = SpellLoader::fetch(rel)) records.push_back(s);
    }
    // The starting point has to be free of faults; otherwise the ids found after the swap could
    // not be put down to the two old summons.
    EXPECT_TRUE(SpellContentRules::uncast_abilities(records).empty())
        << joined(SpellContentRules::uncast_abilities(records));

    // The storm sprite and the stalker as they shipped before: Shock
    // Shield, Spirit Hurricane and Pounce were in no summon's list.
    const std::pair<const char*, const char*> old_summons[] = {
        {"Spells/Book of Storm/Spells/summon_storm_sprite",
         R"({"spell_name": "Summon Storm Sprite", "spell_id": 44, "summon_creature": true,
             "creature_spells": ["Spells/Book of Storm/Spells/cyclops_shock",
                                 "Spells/Book of Storm/Spells/thunder_clap"]})"},
        {"Spells/Book of Void/Spells/summon_stalker",
         R"({"spell_name": "Summon Stalker", "spell_id": 175, "summon_creature": true,
             "creature_spells": ["Spells/Book of Void/Spells/void_bite"]})"},
    };
    // Both summons are swapped before the rule runs again, so the expected set covers what they
    // leave out together. The texts give only a name, an id, the summon flag and the ability list;
    // other fields stay at their defaults.
    for (const auto& [path, text] : old_summons) {
        SpellPtr old = SpellLoader::parse(text, path);
        ASSERT_NE(old, nullptr);
        // Only the pointers in this list change; the records in the loader's cache stay as
        // shipped. Both sides of the comparison end in .json, because parse adds the ending to the
        // path given here. If no entry matched, the old summon would not get into the list, and
        // its lost abilities would be absent from the set below.
        std::replace_if(
            records.begin(), records.end(), [&](const SpellPtr& r) { return r->resource_path == old->resource_path; },
            old);
    }
    // A set, because neither the order of the faults nor a repeated id matters here.
    std::set<int> uncast;
    for (const std::string& fault : SpellContentRules::uncast_abilities(records)) {
        // Reads the spell id out of the message. The 2 skips the space and the bracket, and stoi
        // stops at the first character that is no digit, so a line that goes on "... (134) ..."
        // gives 134. Each fault line must therefore have the id straight after its first " (".
        uncast.insert(std::stoi(fault.substr(fault.find(" (") + 2)));
    }
    // Compared as a whole set, so an additional id fails the test just as a missing one does.
    EXPECT_EQ(uncast, (std::set<int>{134, 153, 181}));
}

// The sizes come from a callback that the test supplies, so no picture file is opened and the
// cases do not depend on the shipped art.
TEST_F(SpellContentRulesTest, ShotSheetsMustExistAsPngsWideEnoughForTheirFrames) {
    // Two sheets: eight 100 px frames, six 16 px frames; anything else is missing or no PNG.
    const SpellContentRules::PictureSizes sizes = [](const std::string& path) {
        // The names are compared exactly, so the rule has to hand on the sheet's path just as it
        // stands in the record.
        if (path == "burst.png") return std::optional<SpellContentRules::PictureSize>({{800, 100}});
        if (path == "puff.png") return std::optional<SpellContentRules::PictureSize>({{96, 16}});
        return std::optional<SpellContentRules::PictureSize>{};
    };
    // Each case changes only the look fields; name and category are the same for all of them and
    // are added in the loop.
    struct Case {
        const char* what;
        // A piece of JSON without the outer braces. It is set directly after a comma, so it must
        // hold at least one field and must not end with a comma.
        const char* fields;  // look fields of a ball record
        const char* fault;   // nullptr: no fault
    };
    // Worked sizes: four frames of 100 px need 400 of the 800 px, so spare width is no fault.
    // Seven puff frames of 16 px need 112 px where the sheet has 96. Eight frames of 64 px need
    // 512 px and fit in width, but their height of 128 is more than the sheet's 100. Fields a case
    // leaves out use the record's defaults, which the expected messages show as 8 explosion frames
    // and a 16 x 16 puff. A count of 0 needs no width at all, so it has a message of its own.
    const Case cases[] = {
        {"sheets that fit exactly", R"("explosion_sprite_sheet": "burst.png", "explosion_frame_size": [100, 100],
             "puff_sprite_sheet": "puff.png")",
         nullptr},
        {"fewer frames than the sheet holds", R"("explosion_sprite_sheet": "burst.png", "explosion_frame_count": 4,
             "explosion_frame_size": [100, 100])",
         nullptr},
        {"a sheet that is not there", R"("explosion_sprite_sheet": "gone.png")", "gone.png is missing or no PNG"},
        {"a frame more than the sheet holds", R"("puff_sprite_sheet": "puff.png", "puff_frame_count": 7)",
         "is 96 x 16, too small for 7 frames of 16 x 16"},
        {"frames taller than the sheet", R"("explosion_sprite_sheet": "burst.png", "explosion_frame_size": [64, 128])",
         "too small for 8 frames of 64 x 128"},
        {"the record's default frame on the wide burst", R"("explosion_sprite_sheet": "burst.png")", nullptr},
        {"no frames", R"("secondary_puff_sprite_sheet": "puff.png", "secondary_puff_frame_count": 0)",
         "has 0 frames of 16 x 16, so nothing is shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first literal is made a std::string because two character pointers can't be joined
        // with a plus sign.
        const std::string text = std::string(R"({"spell_name": "Look Ball", "spell_category": 0, )") + c.fields + "}";
        // The path only names the record. The text is parsed from memory, so no look_ball file has
        // to exist.
        SpellPtr s = SpellLoader::parse(text, "Spells/Book of Flame/Spells/look_ball");
        ASSERT_NE(s, nullptr);
        const SpellContentRules::Faults faults = SpellContentRules::look_sheets(*s, sizes);
        // A null fault asks for an empty list, so in the first case the explosion sheet and the
        // puff sheet must both fit.
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << joined(faults);
        } else {
            EXPECT_NE(joined(faults).find(c.fault), std::string::npos) << joined(faults);
        }
    }
}

}  // namespace
}  // namespace qel
