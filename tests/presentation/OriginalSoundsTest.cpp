/*
 * Checks how OriginalSounds turns spell, particle type, unit state and book numbers into clips,
 * gains and pitches. Each test writes a JSON description and small sound files into a test folder,
 * then asks the static lookups and compares the file stem of the clip they return. The lookups
 * read that folder, so the description and the files have to be in place before the first call.
 * The fixture tests share one well-formed bank; the later tests build their own folder with broken
 * descriptions, wrong forms or bad files and expect null instead of a clip.
 */
#include <gtest/gtest.h>

#include "SoundTestFolder.h"
#include "core/Loadout.h"
#include "core/Spell.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneTree.h"
#include "presentation/OriginalSounds.h"
#include "presentation/SfxPlayer.h"

namespace qel {
namespace {

using nlohmann::json;

// Builds one bank section keyed by the id as text, as in {"64": {"name": "s64", "volume": 128}}.
// The name carries the id, so a test can read from the clip's file name which entry was picked.
json bank_of(std::initializer_list<int> ids, int volume = 128) {
    json b = json::object();
    for (int id : ids) b[std::to_string(id)] = {{"name", "s" + std::to_string(id)}, {"volume", volume}};
    return b;
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own folder and
// a freshly written description.
class OriginalSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        json d;
        d["spell"] = bank_of({25, 26, 27, 40, 41, 42, 64, 70, 150, 151, 160, 161, 200, 220, 223, 226, 230, 231,
                              232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242});
        d["spell"]["201"] = {{"name", "s201"}};  // no volume: full gain
        d["unit"] = bank_of({3, 4, 5, 48, 49, 50});
        // The second value is written as a real on purpose: the lookup has to accept 78.0 where it
        // expects a whole type number.
        d["spell_particle"] = {{"5", 100}, {"6", 78.0}};
        // Three cases in one table: a filled list, an empty list, and a list whose id 999 has no
        // entry in the spell section.
        d["impact"] = {{"100", {150, 151}}, {"101", json::array()}, {"102", {999}}};
        d["strike_by_owner_state"] = {{"5", 160}};
        d["fist_by_owner_state"] = {{"7", 161}};
        d["whoosh_types"] = {100, 101};
        d["whoosh_unnatural_types"] = {101};
        // Type 103 stands in both "types" and "water_types" to test which list wins. Type 104
        // stands only in "clam_types", and as a real, so a match there also proves the number form
        // is tolerated.
        d["bounce"] = {{"types", {100, 103}},        {"sound", 200},       {"water_types", {103}},
                       {"water_sound", 201},         {"water_gain", 0.5},  {"clam_types", {104.0}},
                       {"clam_sound", 200},          {"clam_gain", 0.25}};
        d["unit_sounds"] = {{"8", {3, 4, 5}}, {"12", {3}}};
        d["familiar_charge"] = {230, 231};
        d["charge_up"] = {232, 233, 234, 235, 236, 237, 238, 239};
        // Ten positions: book 1 reads the first and book 0 the last. The value 230 appears only at
        // the end, so a wrong position for book 0 would show up as one of 240 to 242.
        d["select_spell"] = {240, 241, 242, 240, 241, 242, 240, 241, 242, 230};
        folder.description(d);
        for (int id : {25, 26, 27, 40, 41, 42, 64, 70, 150, 151, 160, 161, 200, 201, 220, 223, 226, 230, 231,
                       232, 233, 234, 235, 236, 237, 238, 239, 240, 241, 242})
            folder.bank_file("s" + std::to_string(id));
        // 50 is in the unit section but gets no file here. AMissingFileIsLookedForOnce depends on
        // that gap.
        for (int id : {3, 4, 5, 48, 49}) folder.bank_file("s" + std::to_string(id));
        folder.file("Audio/Void/shade_death.wav");
    }
    // A particle type of -1 means the spell has none of its own, so the lookup falls back to the
    // "spell_particle" table. Type 0 is a real type and must not be treated as missing.
    static Spell spell(int id, int particle = -1, bool mute = false) {
        Spell s;
        s.spell_id = id;
        s.original_particle_type = particle;
        s.impact_sound_off = mute;
        return s;
    }
    // Folds a null clip into "none", so one string comparison covers both the picked file and the
    // silent case.
    static std::string name(const SoundPtr& s) {
        if (!s) return "none";
        return std::filesystem::path(s->path).stem().string();
    }
    test::SoundTestFolder folder{"bank"};
};

TEST_F(OriginalSoundsTest, CastIdsMapOntoTheSpellBank) {
    // Cast sounds sit at 64 plus the spell id: 0 gives 64 and 159 gives 223. Ids 159 and 160 stand
    // on either side of the upper end of the range, and -1 lies below the lower one.
    const Spell s159 = spell(159), s160 = spell(160), none = spell(-1), s0 = spell(0);
    EXPECT_EQ(name(OriginalSounds::cast(&s159)), "s223");
    EXPECT_EQ(name(OriginalSounds::cast(&s0)), "s64");
    EXPECT_EQ(name(OriginalSounds::cast(&s160)), "none");
    EXPECT_EQ(name(OriginalSounds::cast(&none)), "none");
    EXPECT_EQ(name(OriginalSounds::cast(nullptr)), "none");
    // The gain rides beside the clip: volume 128 of 256, absent volume full.
    EXPECT_DOUBLE_EQ(OriginalSounds::cast(&s159)->original_gain, 0.5);
    EXPECT_DOUBLE_EQ(OriginalSounds::stream("spell", 201)->original_gain, 1.0);
}

TEST_F(OriginalSoundsTest, ParticleTypeAndImpactRules) {
    // Spell 5 without its own type resolves to 100 through the table and so to s150; the muted
    // copy differs only in the flag, which pins its silence on the mute. Spells 9 with type 77
    // form the same kind of pair, muted here and audible in loud77.
    const Spell own0 = spell(5, 0), table = spell(5), strike = spell(123, 78, true), other_strike = spell(6),
                seventy_seven = spell(9, 77, true), muted = spell(5, -1, true), empty_list = spell(9, 101),
                dangling = spell(9, 102);
    EXPECT_EQ(OriginalSounds::particle_type(&own0), 0);
    EXPECT_EQ(OriginalSounds::particle_type(&table), 100);
    EXPECT_EQ(OriginalSounds::particle_type(&other_strike), 78);  // written as a real
    EXPECT_EQ(OriginalSounds::particle_type(nullptr), -1);
    EXPECT_EQ(name(OriginalSounds::impact(&table)), "s150");     // first of the list
    EXPECT_EQ(name(OriginalSounds::impact(&strike)), "s160");    // the strike step comes before the mute
    EXPECT_EQ(name(OriginalSounds::impact(&other_strike)), "none");  // id 6 has no owner state
    EXPECT_EQ(name(OriginalSounds::impact(&seventy_seven)), "none");
    EXPECT_EQ(name(OriginalSounds::impact(&muted)), "none");
    EXPECT_EQ(name(OriginalSounds::impact(&empty_list)), "none");
    EXPECT_EQ(name(OriginalSounds::impact(&dangling)), "none");
    const Spell loud77 = spell(9, 77);
    EXPECT_EQ(name(OriginalSounds::impact(&loud77)), "s42");  // book 9, sound 2
}

TEST_F(OriginalSoundsTest, WhooshWindowsAndBounceLists) {
    const Spell natural = spell(9, 100), unnatural = spell(9, 101), still = spell(9, 102);
    struct Case {
        int age;
        const char* want;
    };
    // The ages sit on both sides of each switch: 25 is the last with s220, 26 the first with s226,
    // 249 the last with it, and 250 is back to s220. Type 101 is in both whoosh lists; type 100,
    // only in the plain one, keeps s220 at age 100.
    for (const Case c : {Case{0, "s220"}, Case{25, "s220"}, Case{26, "s226"}, Case{249, "s226"},
                         Case{250, "s220"}})
        EXPECT_EQ(name(OriginalSounds::whoosh(&unnatural, c.age)), c.want) << c.age;
    EXPECT_EQ(name(OriginalSounds::whoosh(&natural, 100)), "s220");
    EXPECT_EQ(name(OriginalSounds::whoosh(&still, 0)), "none");
    // Type 102 is in no whoosh list, yet its flight counts as known. A null whoosh alone therefore
    // does not mean that the description says nothing about flights.
    EXPECT_TRUE(OriginalSounds::knows_flight(&still));

    const Spell plain = spell(9, 100), water = spell(9, 103), clam = spell(9, 104), no = spell(9, 105);
    auto b = OriginalSounds::bounce(&water);  // in "water_types" and "types": water wins
    ASSERT_TRUE(b);
    EXPECT_EQ(name(b->sound), "s201");
    EXPECT_DOUBLE_EQ(b->gain, 0.5);
    EXPECT_TRUE(b->pitched);
    b = OriginalSounds::bounce(&clam);
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->gain, 0.25);
    b = OriginalSounds::bounce(&plain);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->pitched);
    EXPECT_DOUBLE_EQ(b->gain, 1.0);
    EXPECT_FALSE(OriginalSounds::bounce(&no));
    // The pitch varies from call to call, so only its range can be checked, over 50 draws: from
    // about 0.78 up to but not including about 2.73.
    for (int i = 0; i < 50; ++i) {
        const double p = OriginalSounds::bounce_pitch();
        EXPECT_GE(p, 200.0 / 256);
        EXPECT_LT(p, 700.0 / 256);
    }
}

TEST_F(OriginalSoundsTest, ChargePickAndUnitTables) {
    // "charge_up" has eight entries, 232 to 239. Spell 24 takes the second and spell 96 the last,
    // while 84 and 150 get the first, the same one as spell 12.
    const Spell flame = spell(12), nature = spell(84), seas = spell(96), stone = spell(24), big = spell(150);
    EXPECT_EQ(name(OriginalSounds::charge_up(&flame)), "s232");
    EXPECT_EQ(name(OriginalSounds::charge_up(&nature)), "s232");
    EXPECT_EQ(name(OriginalSounds::charge_up(&stone)), "s233");
    EXPECT_EQ(name(OriginalSounds::charge_up(&seas)), "s239");
    EXPECT_EQ(name(OriginalSounds::charge_up(&big)), "s232");

    // The first spells of books 10 and 11 sound like those of books 5 and 3. That sharing belongs
    // to select_spell: asking select_spell_of_book for 10 directly gives none.
    const Spell void_spell = spell(Loadout::first_id(10)), underdark = spell(Loadout::first_id(5)),
                smoke = spell(Loadout::first_id(11)), storm = spell(Loadout::first_id(3));
    EXPECT_EQ(name(OriginalSounds::select_spell(&void_spell)), name(OriginalSounds::select_spell(&underdark)));
    EXPECT_EQ(name(OriginalSounds::select_spell(&smoke)), name(OriginalSounds::select_spell(&storm)));
    EXPECT_EQ(name(OriginalSounds::select_spell_of_book(0)), "s230");  // Arcane takes the last position
    EXPECT_EQ(name(OriginalSounds::select_spell_of_book(1)), "s240");
    EXPECT_EQ(name(OriginalSounds::select_spell_of_book(10)), "none");

    EXPECT_EQ(name(OriginalSounds::unit(41, OriginalSounds::DEATH)), "shade_death");  // ours, not state 8's
    EXPECT_DOUBLE_EQ(OriginalSounds::unit(41, OriginalSounds::DEATH)->original_gain, 1.0);
    EXPECT_EQ(name(OriginalSounds::unit(43, OriginalSounds::HIT)), "none");  // state 0: no entry
    // HIT reads the third position of the state's list {3, 4, 5}, hence s5.
    EXPECT_EQ(name(OriginalSounds::unit(8, OriginalSounds::HIT)), "s5");
    EXPECT_EQ(name(OriginalSounds::unit(12, OriginalSounds::DEATH)), "none");  // list too short
    EXPECT_EQ(name(OriginalSounds::familiar_charge(1)), "s231");
    EXPECT_EQ(name(OriginalSounds::familiar_charge(2)), "none");
    EXPECT_EQ(name(OriginalSounds::fist(7)), "s161");
    EXPECT_EQ(name(OriginalSounds::book_impact(3, 1)), "none");  // 35: not in this bank
    EXPECT_EQ(name(OriginalSounds::book_impact(0, 0)), "s25");
    EXPECT_DOUBLE_EQ(OriginalSounds::pitch_of_state(28), 2.0);
    EXPECT_DOUBLE_EQ(OriginalSounds::pitch_of_state(7), 1.0);
}

TEST_F(OriginalSoundsTest, AMissingFileIsLookedForOnce) {
    LogCapture log;
    EXPECT_EQ(OriginalSounds::stream("unit", 50), nullptr);  // listed, file absent
    EXPECT_EQ(OriginalSounds::stream("unit", 50), nullptr);
    // Two lookups but one logged line: the second is answered from the remembered miss.
    EXPECT_EQ(log.lines().size(), 1u);
    folder.bank_file("s50");  // appears later: the miss stays cached for the process
    EXPECT_EQ(OriginalSounds::stream("unit", 50), nullptr);
}

TEST_F(OriginalSoundsTest, PlayNeedsAHostInTheTree) {
    int starts = 0;
    SfxStart last;
    // The observer holds references to the two locals above, so it has to be removed before the
    // test returns; otherwise a later start would write to dead variables.
    SfxPlayer::set_observer([&](const SfxStart& s) {
        ++starts;
        last = s;
    });
    SceneTree tree;
    const SoundPtr s = OriginalSounds::stream("spell", 64);
    OriginalSounds::play(tree.root(), s, 1.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(last.bus, "SFX");
    // The clip's gain of 128 / 256 = 0.5 reaches the player in decibels: 20 * log10(0.5) is about
    // -6.02.
    EXPECT_NEAR(last.volume_db, -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(last.pitch, 1.5f);
    Node loose;
    OriginalSounds::play(&loose, s);
    OriginalSounds::play(tree.root(), nullptr);
    OriginalSounds::play_id(tree.root(), 64);  // no sound screen: silent
    // Still 1 after three more calls: a node outside the tree, a null clip and play_id each start
    // nothing.
    EXPECT_EQ(starts, 1);
    SfxPlayer::set_observer({});
}

// Bad descriptions: each is refused with one logged line and every lookup
// gives none; the bank reads again at most once a second.
TEST(OriginalSoundsBadInput, BrokenDescriptionsYieldNothingAndRetrySlowly) {
    test::SoundTestFolder folder("bad");
    folder.bank_file("s64");
    const Spell s0 = [] {
        Spell s;
        s.spell_id = 0;
        return s;
    }();
    // Well-formed JSON, but nested 40 levels deep.
    std::string deep(40, '[');
    deep += std::string(40, ']');
    // In order: an array where an object is expected, text cut off in the middle, the deep
    // nesting, and a valid object nine bytes over MAX_DESCRIPTION_BYTES.
    for (const std::string& text : {std::string("[1, 2]"), std::string("{\"spell\": "), deep,
                                    std::string("{\"a\": \"") + std::string(OriginalSounds::MAX_DESCRIPTION_BYTES, 'x') + "\"}"}) {
        // Reset comes first in each round so that the read count starts again from zero. The clock
        // returns the folder's now_ms, which lets the test move time by hand instead of waiting.
        OriginalSounds::reset([&folder] { return folder.now_ms; });
        folder.text(text);
        LogCapture log;
        // Time stands still here, so all twenty lookups must share a single read of the broken
        // description.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(OriginalSounds::cast(&s0), nullptr);
        EXPECT_EQ(OriginalSounds::description_reads(), 1u) << text.substr(0, 20);
        EXPECT_LE(log.lines().size(), 2u);
        // 999 ms after the failed read is still too early; one more millisecond makes the full
        // second and allows the second read.
        folder.now_ms += 999;
        EXPECT_EQ(OriginalSounds::cast(&s0), nullptr);
        EXPECT_EQ(OriginalSounds::description_reads(), 1u);
        folder.now_ms += 1;
        EXPECT_EQ(OriginalSounds::cast(&s0), nullptr);
        EXPECT_EQ(OriginalSounds::description_reads(), 2u);
        // Fixed on disk: the next retry reads it.
        folder.description({{"spell", {{"64", {{"name", "s64"}}}}}});
        folder.now_ms += 1000;
        EXPECT_NE(OriginalSounds::cast(&s0), nullptr);
        folder.now_ms += 5000;
    }
}

TEST(OriginalSoundsBadInput, WrongFormsAndUnsafeNamesGiveNone) {
    test::SoundTestFolder folder("forms");
    // This file really exists one level above the bank folder, so "../escape" gives none because
    // of its name and not because nothing is there.
    folder.file("Audio/escape.wav");
    folder.bank_file("ok");
    nlohmann::json d;
    // Entries 64 to 69 answer the cast lookups of spells 0 to 5, one wrong form each.
    d["spell"] = {{"64", {{"name", "../escape"}}},
                  {"65", {{"name", "sub/ok"}}},
                  {"66", "ok"},
                  {"67", {{"name", 5}}},
                  {"68", {{"name", "ok"}, {"volume", "loud"}}},
                  {"69", {{"name", ".."}}}};
    d["unit_sounds"] = {{"8", "not a list"}};
    d["select_spell"] = {1, 2, 3};  // too short
    d["charge_up"] = json::object();
    d["impact"] = {{"100", "x"}};
    d["whoosh_types"] = {{"a", 1}};
    d["bounce"] = {{"types", {100}}};  // "sound" missing
    folder.description(d);
    LogCapture log;
    for (int id = 0; id < 5; ++id) {
        Spell s;
        s.spell_id = id;
        // Type 100 appears in the malformed impact and bounce tables, so those lookups reach the
        // bad data instead of merely finding no entry.
        s.original_particle_type = 100;
        EXPECT_EQ(OriginalSounds::cast(&s) != nullptr, id == 4) << id;  // 68: a bad volume plays at full gain
        EXPECT_EQ(OriginalSounds::impact(&s), nullptr);
        EXPECT_EQ(OriginalSounds::whoosh(&s, 0), nullptr);
        EXPECT_FALSE(OriginalSounds::bounce(&s));
        EXPECT_EQ(OriginalSounds::charge_up(&s), nullptr);
        EXPECT_EQ(OriginalSounds::select_spell(&s), nullptr);
    }
    Spell s5;
    s5.spell_id = 5;
    EXPECT_EQ(OriginalSounds::cast(&s5), nullptr);  // ".."
    EXPECT_EQ(OriginalSounds::unit(8, 0), nullptr);
    EXPECT_DOUBLE_EQ(OriginalSounds::stream("spell", 68)->original_gain, 1.0);
    EXPECT_EQ(OriginalSounds::stream("other", 64), nullptr);
}

TEST(OriginalSoundsBadInput, CorruptAndMissingSoundFilesGiveNone) {
    test::SoundTestFolder folder("files");
    // The file starts like a wave file but holds no valid sound. The temporary stream closes at
    // the end of this statement, so the bytes are on disk before the first lookup.
    std::ofstream(folder.root / "Audio/Original/junk.wav", std::ios::binary) << "RIFF not really";
    folder.description({{"spell", {{"64", {{"name", "junk"}}}, {"65", {{"name", "absent"}}}}}});
    Spell a, b;
    a.spell_id = 0;
    b.spell_id = 1;
    EXPECT_EQ(OriginalSounds::cast(&a), nullptr);
    EXPECT_EQ(OriginalSounds::cast(&b), nullptr);
}

}  // namespace
}  // namespace qel
