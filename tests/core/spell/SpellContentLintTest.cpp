// The shipped spell content, loaded through the real loader and catalogue:
// every record reads without a dropped key, every reference resolves, and the
// id tables the match, the minions and the bots key on agree with the records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/BehaviorRegistry.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellFields.h"
#include "core/SpellLoader.h"
#include "forms/FormsInstall.h"
#include "platform/image/ImageIO.h"
#include "platform/log/Log.h"
#include "spells/SpellBehaviours.h"
#include "SpellContentRules.h"
#include "SpellFixture.h"

namespace qel {
namespace {

using nlohmann::json;
using test::SpellContentRules;
namespace fs = std::filesystem;

// Built once on first use and returned by reference. Paths from the records and the tests are
// relative to this folder, so they are joined onto it before a file is opened.
const fs::path& content_root() {
    static const fs::path root = QEL_CONTENT_DIR;
    return root;
}

// Binary mode keeps the bytes as they lie on disk. A file that can't be opened gives an empty
// string and no error here, so it is the JSON parse after it that reports the trouble.
std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every record file under Spells/, by content path, in sorted order.
std::vector<std::string> record_paths() {
    std::vector<std::string> out;
    // The iterator throws when the Spells folder is missing, which fails the calling test at once.
    // It visits files in no fixed order, hence the sort at the end, which keeps failure output and
    // the first match in any() the same from run to run.
    for (const auto& e : fs::recursive_directory_iterator(content_root() / "Spells")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        // generic_string writes forward slashes on each platform, so the comparison below and the
        // "Spells/Book of Seas/" prefix test also hold on Windows. The ".json" ending stays on,
        // while the paths written out in the tests leave it off; SpellLoader::fetch is given both
        // forms.
        std::string rel = fs::relative(e.path(), content_root()).generic_string();
        // This file maps ids to names and texts and is no spell record, so the record checks must
        // not see it. The descriptions test reads it by itself.
        if (rel == "Spells/classic_descriptions.json") continue;
        out.push_back(rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Makes a spell name comparable with the lower-case keys of a table, so " Summon Imps " becomes
// "summon imps". Only spaces are cut from the ends; tabs and inner spaces stay.
std::string lower_trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    // tolower is undefined for negative values other than EOF, and plain char may be signed, so
    // each byte goes through unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Behaviour names the records use that no code registers yet, by the record
// field that names them; a name leaves this list when its class lands.
const std::map<std::string, std::set<std::string>>& still_to_build() {
    // The keys are the record fields that name a behaviour. A field with nothing outstanding keeps
    // an empty set, because resolves() looks the field up with at(), which throws for a key that
    // is absent.
    static const std::map<std::string, std::set<std::string>> names = {
        {"behavior_script", {"light_glow", "shock_bomb_explosion"}},
        {"creature_behavior_script", {"practice_target_behavior"}},
        {"deflection_entity_script", {}},
        {"buff_aura_script", {"energiser"}},
    };
    return names;
}

// Turns a record field into the registry kind its names are registered under. The fall-through to
// PROJECTILE is what behavior_script relies on, so a new behaviour field of another kind needs its
// own line here.
BehaviorKind kind_of(const std::string& field) {
    if (field == "creature_behavior_script") return BehaviorKind::MINION;
    if (field == "deflection_entity_script") return BehaviorKind::DEFLECTION;
    if (field == "buff_aura_script") return BehaviorKind::BUFF_AURA;
    return BehaviorKind::PROJECTILE;
}

// A name resolves when the registration table builds it or it is still to build.
bool resolves(const std::string& field, const std::string& name) {
    // The registry is asked first and the list only when it has no such name. The lookup is by
    // field, so a name that is outstanding under one field does not pass under another.
    return BehaviorRegistry::has(kind_of(field), name) || still_to_build().at(field).count(name) > 0;
}

// Behaviours that throw their own children when their shot explodes: their
// records leave secondary_count at 0, or the blast throws a second set.
const std::set<std::string>& self_throwers() {
    // Compared with a record's behavior_script name as a whole string, so an entry must be spelled
    // exactly as the records spell it. A behaviour that starts to throw its own children belongs
    // here, so that its records are held to a secondary_count of 0.
    static const std::set<std::string> names = {"frost_arrow_behavior",
                                                "sylph_arrow_behavior",
                                                "ice_ball_behavior",
                                                "ice_bomb_behavior",
                                                "frost_dragon_breath_behavior",
                                                "flame_dragon_breath_behavior",
                                                "scatter_rock_behavior",
                                                "disruption_behavior",
                                                "snowball_behavior",
                                                "water_ball_behavior",
                                                "cuckoo_clock_behavior",
                                                "arcane_bomb_behavior",
                                                "clockwork_bomb_behavior",
                                                "thorn_ball_behavior",
                                                "thorn_bomb_behavior",
                                                "meteor_behavior",
                                                "comet_behavior"};
    return names;
}

// Gives each test the real content folder and the real behaviour registrations. Loader, catalogue
// and registry are reached through static calls, so their state outlives a test: SetUp starts from
// a reset state and TearDown undoes the setup, or later tests in the same program would run on the
// shipped content.
class ShippedSpellContent : public ::testing::Test {
protected:
    void SetUp() override {
        test::reset_spell_state();
        SpellLoader::set_content(std::make_shared<FolderContentDir>(content_root()));
        // Cleared before registering, so a name left over from another test can't make a reference
        // resolve that the real registration does not provide.
        BehaviorRegistry::clear();
        SpellBehaviours::register_all();
        // The flame entities register beside the spells, as the program's installs do.
        FormsInstall::install();
    }
    void TearDown() override {
        BehaviorRegistry::clear();
        test::reset_spell_state();
        // Drops the loader's hold on the folder content, so that a test which sets up its own
        // content does not start on the shipped one.
        SpellLoader::set_content(nullptr);
    }

    // Looks only in the catalogue. The check is an EXPECT because gtest's ASSERT macros return
    // without a value and can't be used in a function that returns one; the caller therefore gets
    // null after the failure is noted and must test for it.
    static SpellPtr id(int spell_id) {
        SpellPtr s = Loadout::by_id(spell_id);
        EXPECT_NE(s, nullptr) << "no catalogue record for id " << spell_id;
        return s;
    }
    // The record of an id wherever it lies, also outside the books' folders
    // (the familiar charge).
    static SpellPtr any(int spell_id) {
        // Goes through the record files in sorted order and returns the first with this id,
        // fetching as it goes. That is far more work than a catalogue lookup, so callers try
        // Loadout::by_id first.
        for (const std::string& path : record_paths()) {
            SpellPtr s = SpellLoader::fetch(path);
            if (s && s->spell_id == spell_id) return s;
        }
        ADD_FAILURE() << "no record for id " << spell_id;
        return nullptr;
    }
    // Calling this is itself a check: a missing record is noted as a failure with its path. Tests
    // that only need the record to exist drop the result, and the others test it for null before
    // use.
    static SpellPtr at(const std::string& path) {
        SpellPtr s = SpellLoader::fetch(path);
        EXPECT_NE(s, nullptr) << path;
        return s;
    }
};

TEST_F(ShippedSpellContent, EveryRecordLoadsWholeAndEveryReferenceResolves) {
    const std::vector<std::string> paths = record_paths();
    // The loop below passes when there is nothing to loop over. This floor makes an empty or
    // half-copied content folder fail instead.
    ASSERT_GE(paths.size(), 200u);
    for (const std::string& path : paths) {
        // Made afresh for each record and before the fetch, so the warnings counted belong to the
        // path named in the message.
        LogCapture log;
        SpellPtr spell = SpellLoader::fetch(path);
        ASSERT_NE(spell, nullptr) << path;
        EXPECT_EQ(log.errors_and_warnings(), 0u) << path << " dropped a key or missed a reference";

        // The file is parsed a second time without the loader, so that what is written in it can
        // be held against what reached the Spell. Only the top-level keys are walked.
        const json raw = json::parse(read_text(content_root() / path));
        for (const auto& [key, value] : raw.items()) {
            const SpellField* field = SpellFields::find(key);
            // An ASSERT, since the field is dereferenced just below. An unknown key ends the whole
            // test, and the records after it are not looked at in that run.
            ASSERT_NE(field, nullptr) << path << ": " << key;
            const std::string where = path + ": " + key;
            switch (field->kind) {
                case SpellFieldKind::RECORD:
                    // The slot is a variant of pointers to Spell members, and the kind tells which
                    // alternative it holds. std::get throws when the two disagree, so a field
                    // registered with the wrong kind fails here as well as a reference that loaded
                    // as null.
                    EXPECT_NE(spell.get()->*std::get<SpellPtr Spell::*>(field->slot), nullptr) << where;
                    break;
                case SpellFieldKind::RECORDS: {
                    const SpellList& list = spell.get()->*std::get<SpellList Spell::*>(field->slot);
                    // Compares the list with the number of entries in the file, so a dropped entry
                    // shows up even if the rest loaded. Three names in the file and two records in
                    // the list fail here, and the loop below then catches entries that are kept
                    // but null.
                    EXPECT_EQ(list.size(), value.size()) << where;
                    for (const SpellPtr& r : list) EXPECT_NE(r, nullptr) << where;
                    break;
                }
                case SpellFieldKind::PICTURE:
                    // The path is taken from the raw JSON and checked on disk, so a misspelt
                    // picture name fails without the picture being decoded. A value that is not a
                    // string makes get throw, which also fails the test.
                    EXPECT_TRUE(fs::is_regular_file(content_root() / value.get<std::string>())) << where;
                    break;
                case SpellFieldKind::PICTURES:
                    for (const json& p : value) {
                        EXPECT_TRUE(fs::is_regular_file(content_root() / p.get<std::string>())) << where;
                    }
                    break;
                case SpellFieldKind::PROJECTILE_BEHAVIOR:
                case SpellFieldKind::MINION_BEHAVIOR:
                case SpellFieldKind::DEFLECTION_BEHAVIOR:
                case SpellFieldKind::AURA_BEHAVIOR:
                    // The JSON key is passed on as the field name, and kind_of() picks the
                    // registry kind from it. The key must therefore be one of the names listed in
                    // still_to_build() whenever the behaviour is not registered yet.
                    EXPECT_TRUE(resolves(key, value.get<std::string>())) << where << " = " << value;
                    break;
                // The other kinds refer to nothing outside the record, so the log count above is
                // their whole check here.
                default:
                    break;
            }
        }
    }
}

TEST_F(ShippedSpellContent, NoNameStillToBuildIsBuiltAndSelfThrowersThrowOneSet) {
    // Keeps the list honest from the other side: once a class registers a name, the entry must go.
    // Left in, it would let resolves() accept the name even if the registration were lost again.
    for (const auto& [field, names] : still_to_build())
        for (const std::string& n : names) EXPECT_FALSE(BehaviorRegistry::has(kind_of(field), n)) << n << " has landed";
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr) << path;
        // The script name is matched against the list. The engine-side throw is switched off by a
        // secondary_count of 0, which leaves the behaviour's own set as the only one.
        if (self_throwers().count(s->behavior_script.name)) {
            EXPECT_EQ(s->secondary_count, 0) << path;
        }
    }
}

TEST_F(ShippedSpellContent, CatalogueHoldsEveryBookSpellOnceInItsBook) {
    // Every id of every record file, so a second record of an id, which the
    // catalogue would silently skip, shows up.
    std::map<int, std::vector<std::string>> files_of_id;
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr) << path;
        // A negative id marks a record without an id of its own. Many records may share it, so it
        // is left out of the duplicate check.
        if (s->spell_id >= 0) files_of_id[s->spell_id].push_back(path);
    }
    for (const auto& [spell_id, files] : files_of_id) EXPECT_EQ(files.size(), 1u) << "id " << spell_id;
    // The familiar texts own these ids in the description file.
    for (int taken : {140, 141, 142, 143, 144, 145, 146, 147, 156, 157}) EXPECT_EQ(files_of_id.count(taken), 0u);

    const auto& catalog = Loadout::catalog();
    int book_spells = 0;
    for (int book = 0; book < Loadout::BOOK_COUNT; ++book) {
        for (int k = 0; k < 12; ++k) {
            // Ids come from first_id and not from book * 12. With twelve books that product would
            // give 120 to 143 for the last two, which runs into the ability ids checked further
            // down.
            const int spell_id = Loadout::first_id(book) + k;
            SpellPtr s = id(spell_id);
            // id() has already noted the failure. Skipping the count also leaves the total below
            // short of 144, which is twelve books of twelve spells.
            if (!s) continue;
            ++book_spells;
            // The folder decides here, not a field of the record, so a record moved to another
            // book's folder without a new id fails.
            EXPECT_TRUE(s->resource_path.starts_with(Loadout::BOOK_DIRS[static_cast<size_t>(book)]))
                << spell_id << " lies in " << s->resource_path;
            EXPECT_TRUE(fs::is_regular_file(content_root() / s->icon.path)) << spell_id;
        }
    }
    EXPECT_EQ(book_spells, 144);
    // Abilities and the Overlight shield that takes slot 72 enter the
    // catalogue too, as they carry icons.
    for (int ability : {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137,
                        138, 139, 148, 149, 150, 151, 152, 153, 154, 155, 180, 181, 204}) {
        EXPECT_TRUE(catalog.count(ability)) << ability;
    }
    EXPECT_EQ(Loadout::slot_id(id(135)), 72);
    // The 144 book spells and the 31 abilities listed above make 175. Since each of those is
    // checked by id, a larger size means some further record has entered the catalogue, and its id
    // must be added to the list and the count.
    EXPECT_EQ(catalog.size(), 144u + 31u);

    // A full legal spellbook can be built from the shipped books: the first
    // two books whole, which the level-3 rule allows.
    std::vector<int> two_books;
    for (int k = 0; k < 12; ++k) two_books.push_back(k);
    // Twelve spells of the first book and four of the second make 16. A size of 16 from from_ids
    // shows that none of them was refused.
    for (int k = 0; k < 4; ++k) two_books.push_back(12 + k);
    EXPECT_EQ(Loadout::from_ids(json(two_books)).size(), 16u);
}

TEST_F(ShippedSpellContent, IdTablesOfTheMatchAgreeWithTheRecords) {
    using Check = std::function<bool(const Spell&)>;
    // For tables whose ids need no particular flag. The lookup in the loop below notes a missing
    // record by itself, so the check has nothing left to ask.
    const auto exists = [](const Spell&) { return true; };
    const auto category = [](SpellCategory c) { return [c](const Spell& s) { return s.spell_category == c; }; };
    // One id table with the property its records must have. The check runs from listed id to
    // record: a new record that has the property but is not in the list goes unnoticed, so the
    // list must be extended along with the table it mirrors.
    struct Row {
        const char* table;
        std::vector<int> ids;
        Check check;
    };
    const Row rows[] = {
        {"targeted click mode: teleport_enabled",
         {4, 5, 7, 9, 30, 132, 170, 181, 193},
         [](const Spell& s) { return s.teleport_enabled; }},
        {"SUMMON_CAST_IDS: summon_creature",
         {6, 23, 32, 33, 42, 44, 47, 56, 57, 59, 64, 65, 67, 76, 77, 79, 90, 92, 98, 104, 107, 112, 118},
         [](const Spell& s) { return s.summon_creature; }},
        {"towers: is_tower", {2, 31, 55, 60, 81, 91, 114}, [](const Spell& s) { return s.is_tower; }},
        {"bot sky volleys: is_sky_volley", {20, 21, 58, 61, 73}, [](const Spell& s) { return s.is_sky_volley; }},
        {"arrows: ARROW", {0, 13, 51, 110, 177}, category(SpellCategory::ARROW)},
        {"aimed point: AERIAL", {35, 93, 100, 124, 130, 148, 150, 199, 203}, category(SpellCategory::AERIAL)},
        // Cast by a confirming click at the caster: a self cast, or the buff
        // and glyph ring whose own dispatch rows come after the self cast's.
        {"SELF_CAST_IDS: cast at the caster",
         {3,  8,   11,  16,  26,  38,  39,  41,  45,  54,  69,  70,  71,  72,  82, 83,
          95, 106, 109, 119, 120, 133, 134, 135, 139, 153, 154, 171, 179, 196, 202},
         [](const Spell& s) { return s.is_self_cast || s.applies_buff || s.is_glyph; }},
        {"BOLT_STAR_SPELLS",
         {18, 24, 36, 37, 50, 86, 87, 102, 116, 121, 126, 127, 128, 129, 136, 149, 173, 176},
         exists},
        {"SMALL_METER_SPELLS", {10, 123, 125, 137, 138, 155, 180, 195, 204}, exists},
        {"AIM_45_SPELLS", {127, 128, 129, 130, 136, 155}, exists},
        {"RIM_SPELLS", {10, 18, 102, 108, 109, 110, 113, 123, 125, 137, 138, 155, 180, 195, 204}, exists},
        {"STUN_BLOCKED_SPELLS / MINION_ONLY_SPELLS", {124, 130, 93, 95}, exists},
        {"ZERO_SHIELD_ALLOWED (save 157, a familiar text)",
         {2, 3, 4, 5, 16, 30, 31, 38, 45, 54, 55, 60, 72, 78, 81, 87, 88, 91, 108, 109, 112, 114, 152, 158, 159},
         exists},
        {"SPELL_FIRST_ROUND",
         {20,  26,  29,  33,  37,  39,  42,  46,  53,  57,  61,  67,  70,  73,  76,  90,  93, 97, 100,
          105, 109, 111, 115, 169, 173, 177, 201, 202, 203, 21,  22,  23,  34,  35,  43,  47, 58, 59,
          65,  69,  71,  75,  77,  82,  83,  94,  95,  99,  101, 106, 107, 118, 119, 178, 179},
         exists},
        {"storm shields zap: a damage aura that is no decay",
         {41, 134},
         [](const Spell& s) { return s.is_damage_aura && !s.aura_is_decay && s.aura_damage_per_turn > 0; }},
        {"Aura of Decay: decay aura at the target",
         {68},
         [](const Spell& s) { return s.is_damage_aura && s.aura_is_decay && s.aura_at_target; }},
        {"Flight", {45}, [](const Spell& s) { return s.grants_flight; }},
        {"Sanctuary cleanses", {91}, [](const Spell& s) { return s.tower_cleanses_buffs; }},
        {"Arcane Tower drinks arcane", {2}, [](const Spell& s) { return s.tower_absorbs_arcane; }},
        {"Volcano", {22}, [](const Spell& s) { return s.is_volcano; }},
        {"Ice Shield builds a ring", {54}, [](const Spell& s) { return s.is_terrain_ring && s.projectile_texture; }},
        {"Drain Bolt drains", {62}, [](const Spell& s) { return s.drain_enabled; }},
        {"fire spells of the Flame book",
         {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 127},
         [](const Spell& s) { return s.resource_path.find("/Book of Flame/") != std::string::npos; }},
        {"arcane charges: the tower drinks them, the fountain needs the flash's",
         {1, 10},
         [](const Spell& s) { return s.arcane_charge; }},
        // The rules and the bots' models launch these at 24 px a step.
        {"launched at 24 px a step: base_speed 1200",
         {18, 24, 86, 102, 127, 128, 149},
         [](const Spell& s) { return s.base_speed == 1200.0; }},
        {"SHOCKS: lightning marches that leave a plain strike",
         {36, 126},
         [](const Spell& s) {
             // The secondary spell is tested for null before its script is read. Having no script
             // is what makes the strike a plain one, so a secondary with a behaviour of its own
             // fails the row.
             return s.behavior_script.name == "thundershock_behavior" && s.behavior_owns_movement &&
                    s.secondary_spell && !s.secondary_spell->behavior_script;
         }},
        {"raises the dead it kills", {68}, [](const Spell& s) { return s.raise_dead; }},
        {"one-turn overhead emitters: rain over the aimed column",
         {100},
         [](const Spell& s) { return s.is_overhead_emitter && s.persistent_lifetime_turns == 1; }},
        {"Recall lets the turn go on (from below the water it ends it)",
         {154},
         [](const Spell& s) { return s.is_non_terminal; }},
    };
    for (const Row& row : rows) {
        for (int spell_id : row.ids) {
            SpellPtr s = Loadout::by_id(spell_id);
            // Some listed ids are outside the catalogue, such as 159, the familiar charge, so the
            // record files are searched next. any() notes the failure when they hold no such id
            // either, and the null test below only keeps the check from a null record.
            if (!s) s = any(spell_id);
            if (s) {
                EXPECT_TRUE(row.check(*s)) << row.table << ": " << spell_id << " " << s->spell_name;
            }
        }
    }
    // The cast dispatch takes the first flag that matches; a self cast would
    // shadow every flag whose row comes after it.
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr);
        if (!s->is_self_cast) continue;
        // One expectation covers all the later flags, and its message names the record but not the
        // flag. A new dispatch row that comes after the self cast needs its flag added here.
        EXPECT_FALSE(s->applies_buff || s->teleport_enabled || s->imp_destruction || s->creates_portal ||
                     s->is_glyph || s->is_sky_volley || s->is_rain_spell || s->is_overhead_emitter ||
                     s->recall_device || s->redo_spell || s->summon_creature || s->creates_terrain)
            << path << " is a self cast that also asks for a later dispatch row";
    }
    // Ids of 160 and more have no classic cast sound of their own.
    for (const auto& [spell_id, s] : Loadout::catalog()) {
        if (spell_id >= 160) {
            EXPECT_FALSE(s->cast_sound.empty()) << spell_id;
        }
    }
    // The dagger is checked by path because its id, 2031, is not among those expected in the
    // catalogue, so the loop above does not reach it.
    EXPECT_FALSE(at("Spells/Book of Smoke/Spells/dagger")->cast_sound.empty());

    // Familiar rules that act only on records marked for them.
    for (const char* arcane : {"Spells/Book of Arcane/Spells/arcane_arrow_bolt",
                               "Spells/Book of Arcane/Spells/arcane_glyph_blast"}) {
        if (SpellPtr s = at(arcane)) {
            EXPECT_TRUE(s->arcane_charge) << arcane;
        }
    }
    if (SpellPtr snow = at("Spells/Book of Frost/Spells/snow_drop")) {
        EXPECT_TRUE(snow->snow_heals_frost);
    }
    // Walks the twelve ids 36 to 47. Only spells that have a cooldown must carry the mark; one
    // with cooldown_turns of 0 passes as it is.
    for (int storm = 36; storm <= 47; ++storm) {
        SpellPtr s = id(storm);
        if (s && s->cooldown_turns > 0) {
            EXPECT_TRUE(s->storm_cloud_cooldown) << storm;
        }
    }
    for (const std::string& path : record_paths()) {
        // Selects by folder and not by catalogue id, so fragments and secondary shots in the book
        // are held to the rule too. Records that deal no damage need no divisor.
        if (!path.starts_with("Spells/Book of Seas/")) continue;
        SpellPtr s = SpellLoader::fetch(path);
        if (s && s->damage_max > 0) {
            EXPECT_GT(s->seahorse_water_divisor, 0) << path;
        }
    }
}

// Records that the map events cast; each shows its icon in the event
// indicator.
const char* const MAP_EVENT_RECORDS[] = {
    "Spells/Book of Flame/Spells/volcano",      "Spells/Book of Frost/Spells/comet",
    "Spells/Book of Stone/Spells/fissure",      "Spells/Book of Storm/Spells/storm",
    "Spells/Book of Undardark/Spells/rain_of_chaos", "Spells/Book of Overlight/Spells/sky_ray",
    "Spells/Map Events/monkey",                 "Spells/Book of Arcane/Spells/arcane_arrow",
    "Spells/Book of Smoke/Spells/smoke_bomb",
};

// The rule functions return fault texts, and an empty result means the record passes. Each text
// becomes a failure of its own, so one run lists the faults of all records instead of stopping at
// the first.
TEST_F(ShippedSpellContent, EveryRecordKeepsTheRulesOfWhatReadsIt) {
    std::vector<SpellPtr> records;
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr) << path;
        // Kept for uncast_abilities below, which is given the whole set at once because whether an
        // ability is cast depends on the other records.
        records.push_back(s);
        for (const std::string& fault : SpellContentRules::all(*s)) ADD_FAILURE() << fault;
    }
    for (const std::string& fault : SpellContentRules::uncast_abilities(records)) ADD_FAILURE() << fault;
    if (SpellPtr bomb = at("Spells/Book of Seas/Spells/brine_bomb")) {
        for (const std::string& fault : SpellContentRules::death_bomb(*bomb)) ADD_FAILURE() << fault;
    }
    for (const char* path : MAP_EVENT_RECORDS) {
        if (SpellPtr s = at(path)) {
            for (const std::string& fault : SpellContentRules::event_icon(*s)) ADD_FAILURE() << fault;
        }
    }
}

TEST_F(ShippedSpellContent, SummonsNameTheirMinionKind) {
    // The summon's lower-case name gives the minion's look; the type id must
    // be the kind of that name.
    const std::map<std::string, int> kind_of_name = {
        {"summon imps", 11},        {"summon dwarf", 1},         {"summon rock golem", 2},
        {"summon man-trap", 31},    {"summon flame dragon", 13}, {"summon sylph", 4},
        {"summon frost giant", 5},  {"summon frost dragon", 15}, {"summon storm dragon", 14},
        {"summon cyclops", 3},      {"summon wraith", 8},        {"summon dark knight", 7},
        {"summon swarm", 6},        {"summon pegasus", 17},      {"summon paladin", 9},
        {"summon pixies", 10},      {"summon water trolls", 28}, {"summon brine goblin", 34},
        {"summon water lord", 32},  {"summon elves", 33},        {"recall device", 37},
        {"steam dragon", 39},
    };
    std::set<std::string> named;
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr);
        if (!s->summon_creature) continue;
        const std::string name = lower_trimmed(s->spell_name);
        // "imp" in a summon's name makes its minions explode.
        EXPECT_EQ(name.find("imp") != std::string::npos, s->creature_type_id == 11) << path;
        auto it = kind_of_name.find(name);
        // A summon whose name is not in the table is let through with only the "imp" check above,
        // so a new minion kind needs an entry here for its type id to be checked.
        if (it == kind_of_name.end()) continue;
        EXPECT_EQ(s->creature_type_id, it->second) << path;
        named.insert(name);
    }
    // Only names found in the table enter the set, and two records of one name count once, so
    // equal sizes mean that each table entry was met by a record.
    EXPECT_EQ(named.size(), kind_of_name.size()) << "a minion kind has no summon";

    SpellPtr imps = id(6);
    ASSERT_NE(imps, nullptr);
    // An ASSERT, because front() on an empty list is undefined. The order of the list counts: it
    // is the first creature spell that must be id 120.
    ASSERT_FALSE(imps->creature_spells.empty());
    EXPECT_EQ(imps->creature_spells.front()->spell_id, 120);
    struct Fixed {
        const char* path;
        int type;
    };
    // These are looked up by path, so their type ids are held even if the spell's display name
    // changes and the table above no longer matches it.
    for (const Fixed& f : {Fixed{"Spells/Book of Storm/Spells/summon_cyclops", 3},
                           Fixed{"Spells/Map Events/monkey", 36}, Fixed{"Spells/Tutorial/practice_target", 40}}) {
        SpellPtr s = at(f.path);
        if (s) {
            EXPECT_EQ(s->creature_type_id, f.type) << f.path;
        }
    }
}

TEST_F(ShippedSpellContent, NamedRecordsAndMapEventsAreWhereTheRulesLookForThem) {
    const char* books[] = {
        "Spells/Book of Arcane/Spells/arcane_arrow",        "Spells/Book of Arcane/Spells/arcane_arrow_bolt",
        "Spells/Book of Arcane/Spells/arcane_glyph_blast",  "Spells/Book of Arcane/Spells/arcane_flash",
        "Spells/Book of Flame/Spells/fireball",             "Spells/Book of Flame/Spells/napalm_bomb",
        "Spells/Book of Flame/Spells/napalm_drop",          "Spells/Book of Flame/Spells/firewalk_glob",
        "Spells/Book of Flame/Spells/fire_arrow",           "Spells/Book of Stone/Spells/pebble",
        "Spells/Book of Stone/Spells/disruption_fragment",  "Spells/Book of Stone/Spells/scatter_rock",
        "Spells/Book of Stone/Spells/meteor",               "Spells/Book of Storm/Spells/thundershock",
        "Spells/Book of Storm/Spells/chain_lightning",      "Spells/Book of Storm/Spells/cancel_flight",
        "Spells/Book of Frost/Spells/frost_shard",          "Spells/Book of Frost/Spells/ice_ball_fragment",
        "Spells/Book of Frost/Spells/ice_ball_fragment_icebomb", "Spells/Book of Frost/Spells/snow_drop",
        "Spells/Book of Undardark/Spells/zombie_breath",    "Spells/Book of Undardark/Spells/drain_bolt",
        "Spells/Book of Void/Spells/black_hole_core",       "Spells/Book of Void/Spells/pounce_strike",
        "Spells/Book of Nature/Spells/vine_bomb",           "Spells/Book of Nature/Spells/elf_arrow",
        "Spells/Book of Seas/Spells/brine_bomb",            "Spells/Book of Seas/Spells/droplet_skid_spray",
        "Spells/Book of Cogs/Spells/mechanical_bit",        "Spells/Book of Smoke/Spells/dagger",
        "Spells/Familiars/familiar_charge",
    };
    // The result is dropped, as at() fails the test by itself when a path finds no record.
    // Renaming or moving one of these files means changing the name here and wherever the rules
    // look it up.
    for (const char* path : books) at(path);

    // Map events: the sky events are cast as sky volleys of their record, the
    // storm lasts over turns, the fissure is thrown at its own speed.
    for (const char* sky : {"Spells/Book of Frost/Spells/comet", "Spells/Book of Undardark/Spells/rain_of_chaos",
                            "Spells/Book of Overlight/Spells/sky_ray"}) {
        SpellPtr s = at(sky);
        if (!s) continue;
        EXPECT_NE(s->sky_volley_spell, nullptr) << sky;
        EXPECT_GE(s->sky_volley_count, 1) << sky;
    }
    if (SpellPtr v = at("Spells/Book of Flame/Spells/volcano")) {
        EXPECT_TRUE(v->is_volcano);
    }
    if (SpellPtr s = at("Spells/Book of Storm/Spells/storm")) {
        // More than one turn is the point: a value of 1 would be over in the turn it was cast.
        EXPECT_GT(s->persistent_lifetime_turns, 1);
    }
    if (SpellPtr s = at("Spells/Book of Stone/Spells/fissure")) {
        EXPECT_GT(s->base_speed, 0.0);
    }
    if (SpellPtr s = at("Spells/Book of Smoke/Spells/smoke_bomb")) {
        EXPECT_EQ(s->spell_id, 192);
    }
    if (SpellPtr s = at("Spells/Book of Arcane/Spells/arcane_arrow")) {
        EXPECT_NE(s->secondary_spell, nullptr);
    }
    at("Spells/Book of Nature/Spells/thorn_ball");
    at("Spells/Book of Nature/Spells/thorn_bomb");
    if (SpellPtr d = at("Spells/Book of Smoke/Spells/dagger")) {
        EXPECT_EQ(d->spell_id, 2031);
    }
    if (SpellPtr c = at("Spells/Familiars/familiar_charge")) {
        EXPECT_EQ(c->spell_id, 159);
    }
}

TEST_F(ShippedSpellContent, DescriptionsNameTheirSpellsAndHoldTheFamiliarTexts) {
    // With exceptions switched off, a missing or broken file gives a discarded value instead of a
    // throw. That value is no object, so the next line stops the test with a plain failure.
    const json texts = json::parse(read_text(content_root() / "Spells/classic_descriptions.json"), nullptr, false);
    ASSERT_TRUE(texts.is_object());
    for (const auto& [spell_id, s] : Loadout::catalog()) {
        const std::string key = std::to_string(spell_id);
        // Must be an ASSERT: texts is const, and operator[] on a const json object is undefined
        // for a key that is not there.
        ASSERT_TRUE(texts.contains(key)) << key;
        // The name must match to the letter, case and spaces included. A missing name reads as an
        // empty string and fails as a mismatch rather than throwing.
        EXPECT_EQ(texts[key].value("name", ""), s->spell_name) << key;
        EXPECT_FALSE(texts[key].value("description", "").empty()) << key;
    }
    // These ids have no record files, so the catalogue loop above can't reach their texts and they
    // are listed by hand.
    for (int familiar : {140, 141, 142, 143, 144, 145, 146, 147, 156, 157}) {
        const std::string key = std::to_string(familiar);
        ASSERT_TRUE(texts.contains(key)) << key;
        EXPECT_FALSE(texts[key].value("description", "").empty()) << key;
    }
    // The Arcane Neutrality text names its cost the way the familiar rewrites it.
    EXPECT_NE(texts["157"].value("description", "").find("drains 100 health"), std::string::npos);
}

TEST_F(ShippedSpellContent, PicturesThatShapeTheSimulation) {
    const auto load = [](const std::string& rel) { return ImageIO::load((content_root() / rel).string()); };
    // The ice patch: frame 9 of the 16-pixel sheet, clear rows on top of ice.
    const Image sheet = load("Spells/Spell Sprite Sheet/16.png");
    // The size is asserted before any pixel is read, since the scan below goes up to x = 159 and y
    // = 15.
    ASSERT_EQ(sheet.width(), 256);
    ASSERT_EQ(sheet.height(), 16);
    int top_row = -1;
    for (int y = 0; y < 16 && top_row < 0; ++y) {
        // Frame 9 starts at 9 * 16 = 144 and ends before 160. The outer loop stops as soon as
        // top_row is set, so it holds the highest row with a visible pixel.
        for (int x = 144; x < 160; ++x) {
            if (sheet.get_pixel(x, y).a > 0) {
                top_row = y;
                break;
            }
        }
    }
    // A frame without a visible pixel leaves top_row at -1 and fails here too. Together with the
    // next line, the ice must begin somewhere in rows 1 to 11.
    EXPECT_GT(top_row, 0);
    EXPECT_LT(top_row, 12);

    // Towers stand on their pictures' opaque pixels; the Sanctuary's picture
    // is 80 pixels tall so its pedestal composite is 95.
    for (int tower_id : {2, 31, 55, 60, 81, 91, 114}) {
        SpellPtr s = id(tower_id);
        if (!s) continue;
        const Image pic = load(s->tower_sprite.path);
        ASSERT_FALSE(pic.empty()) << tower_id;
        // The record's width and height must be the picture's own, so a redrawn tower needs its
        // record changed along with it.
        EXPECT_EQ(pic.width(), s->tower_width) << tower_id;
        EXPECT_EQ(pic.height(), s->tower_height) << tower_id;
        // The bottom row carries the tower: something opaque to stand on.
        bool grounded = false;
        // Opaque means an alpha above 0 here, so a half-clear pixel counts as footing. An empty
        // bottom row fails, even if the row above it is full.
        for (int x = 0; x < pic.width(); ++x) grounded = grounded || pic.get_pixel(x, pic.height() - 1).a > 0;
        EXPECT_TRUE(grounded) << tower_id;
    }
    if (SpellPtr sanctuary = id(91)) {
        EXPECT_EQ(load(sanctuary->tower_sprite.path).height(), 80);
    }

    // Every projectile picture has a footprint: at least one opaque pixel.
    std::set<std::string> seen;
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr);
        std::vector<std::string> pictures;
        if (s->projectile_texture) pictures.push_back(s->projectile_texture.path);
        for (const SpellAsset& a : s->terrain_stamp_textures) pictures.push_back(a.path);
        if (s->creature_sprite) pictures.push_back(s->creature_sprite.path);
        for (const std::string& p : pictures) {
            // Many records can share a picture, so each path is decoded and checked only once.
            if (!seen.insert(p).second) continue;
            const Image pic = load(p);
            ASSERT_FALSE(pic.empty()) << p;
            bool opaque = false;
            // Both loops end at the first visible pixel, so only a fully clear picture is read to
            // the end.
            for (int y = 0; y < pic.height() && !opaque; ++y) {
                for (int x = 0; x < pic.width() && !opaque; ++x) opaque = pic.get_pixel(x, y).a > 0;
            }
            EXPECT_TRUE(opaque) << p;
        }
    }
    EXPECT_FALSE(load("Spells/Spell Texture/Rock Slab.png").empty());
    EXPECT_FALSE(load("Spells/Misc/volcano.png").empty());
    // The aim indicators' pictures.
    EXPECT_FALSE(load("Spells/Misc/Targeted Spell.png").empty());
    EXPECT_FALSE(load("Spells/Misc/Bolt Spell Fire.png").empty());
    // Pictures the code draws by name: the elves' target marker and the flame form's puffs.
    EXPECT_FALSE(load("Spells/Spell Sprite Sheet/icons/volley.png").empty());
    EXPECT_FALSE(load("Spells/Puff sprite sheets/flamepuff.png").empty());
    // The smoke cloud's six 32 px puffs.
    const Image smoke = load("Spells/Book of Smoke/Pictures/smoke_puffs.png");
    EXPECT_EQ(smoke.width(), 6 * 32);
    EXPECT_EQ(smoke.height(), 32);
    // The lasting fields' sheets, frames in one row.
    struct Sheet {
        const char* path;
        int frames, size;
    };
    // A sheet must be exactly its frames wide and one frame high: static_aura.png with 8 frames of
    // 128 has to be 1024 by 128. A frame added to a picture needs its count changed here.
    for (const Sheet& k : {Sheet{"Spells/Book of Cogs/Pictures/static_aura.png", 8, 128},
                           Sheet{"Spells/Book of Smoke/Pictures/choke_gas.png", 8, 32},
                           Sheet{"Spells/Book of Smoke/Pictures/choke_bubbles.png", 6, 16},
                           Sheet{"Spells/Book of Nature/Pictures/wrath_leaves.png", 8, 16}}) {
        const Image sheet = load(k.path);
        EXPECT_EQ(sheet.width(), k.frames * k.size) << k.path;
        EXPECT_EQ(sheet.height(), k.size) << k.path;
    }
}

// A PNG's size from its header; none for a missing file or another format.
std::optional<SpellContentRules::PictureSize> png_size(const std::string& rel) {
    std::ifstream in(content_root() / rel, std::ios::binary);
    // 24 bytes reach just past the two sizes: 16 bytes of fixed header, then four for the width
    // and four for the height. The pixel data is never decoded, which keeps this cheap enough to
    // ask for each record.
    unsigned char h[24] = {};
    // A file shorter than 24 bytes fails the read just as a missing one does, so h is used only
    // when it is full.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), h)) return std::nullopt;
    // PNG stores numbers with the highest byte first, so they are put together by hand and do not
    // depend on the machine's byte order. The bytes 0, 0, 1, 0 give 256.
    auto be32 = [&](int at) { return static_cast<int>(h[at]) << 24 | h[at + 1] << 16 | h[at + 2] << 8 | h[at + 3]; };
    return SpellContentRules::PictureSize{be32(16), be32(20)};
}

TEST_F(ShippedSpellContent, ShotSheetsHoldTheirFramesAndEveryBookShowsATrailAndABurst) {
    std::set<int> books_shown;
    for (const std::string& path : record_paths()) {
        SpellPtr s = SpellLoader::fetch(path);
        ASSERT_NE(s, nullptr) << path;
        // png_size is handed in as a function, so the rule asks for the sizes it needs by content
        // path and gets an empty optional for a picture that can't be read.
        for (const std::string& fault : SpellContentRules::look_sheets(*s, png_size)) ADD_FAILURE() << fault;
        // All of it must hold for one and the same record: a trail from one spell and a burst from
        // another do not count for the book. The set keeps each spell_type once, so the size below
        // counts types and not spells.
        if (s->spell_id >= 0 && s->explosion_sprite_sheet && s->puff_sprite_sheet && s->trail_enabled)
            books_shown.insert(static_cast<int>(s->spell_type));
    }
    // Each book has a catalogue shot that leaves a trail and bursts.
    EXPECT_EQ(books_shown.size(), 12u);
}

}  // namespace
}  // namespace qel
