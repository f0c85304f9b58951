/*
 * Checks which sounds a match starts, how loud and how often, by driving MatchSound against a
 * stubbed match, a hand-moved clock and a small sound bank written to a test folder. Spells go in
 * through the play calls, and an observer on SfxPlayer collects the started voices in starts, so
 * expectations are read from that list and not from audio output. SetUp must install the bank and
 * the observer before the first sound is asked for, and TearDown must remove the observer again.
 */
#include <gtest/gtest.h>

#include "SoundTestFolder.h"
#include "core/Spell.h"
#include "platform/scene/SceneTree.h"
#include "presentation/MatchSound.h"
#include "presentation/SfxPlayer.h"

namespace qel {
namespace {

// The defaults describe an offline match on a person's turn, so a test sets only what differs.
// Seat arguments are ignored: a flag answers for every seat at once. The frame number moves
// independently of the millisecond clock, which lets a test tell frame-based limits from
// time-based ones.
struct FakeMatch : MatchSoundView {
    std::int64_t frame = 0;
    bool bot = false, lock = false, drives = true, replay = false, pictures = false, watch = false;
    std::string music;
    std::vector<SeatForm> forms;
    std::int64_t fixed_frame() const override { return frame; }
    bool bot_turn(int) const override { return bot; }
    bool lockstep() const override { return lock; }
    bool drives_input(int) const override { return drives; }
    bool input_replay() const override { return replay; }
    bool picture_replay() const override { return pictures; }
    bool watching() const override { return watch; }
    std::string arena_music() const override { return music; }
    std::vector<SeatForm> forms_from_seat(int) const override { return forms; }
};

class MatchSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.description({{"spell",
                             {{"64", {{"name", "cast0"}, {"volume", 0}}},
                              {"65", {{"name", "cast1"}}},
                              {"150", {{"name", "boom"}}},
                              {"222", {{"name", "click"}}},
                              {"240", {{"name", "pick"}}}}},
                            {"impact", {{"100", {150}}}},
                            {"select_spell", {240, 240, 240, 240, 240, 240, 240, 240, 240, 240}}});
        for (const char* n : {"cast0", "cast1", "boom", "click", "pick"}) folder.bank_file(n);
        folder.file("Audio/Spells/own_cast.wav");
        SfxPlayer::set_observer([this](const SfxStart& s) { starts.push_back(s); });
        // The two spells differ in id but share particle type 100, so both resolve to impact entry
        // 150 while keeping separate cast sounds. That lets a test separate a limit kept per spell
        // from one kept per sound.
        a.spell_id = 0;
        a.original_particle_type = 100;
        b.spell_id = 1;
        b.original_particle_type = 100;
    }
    // The observer is static and its lambda holds this, so leaving it set would let a later voice
    // write into a destroyed fixture.
    void TearDown() override { SfxPlayer::set_observer({}); }

    test::SoundTestFolder folder{"match"};
    SceneTree tree;
    FakeMatch match;
    std::int64_t now = 10000;
    // Members initialise in declaration order, so tree, match and now must stay above this one.
    // The lambda reads now at each call, so adding to now is enough to advance the time MatchSound
    // sees.
    MatchSound sound{*tree.root(), match, [this] { return now; }};
    std::vector<SfxStart> starts;
    Spell a, b;
};

TEST_F(MatchSoundTest, CastWindowCountsFromTheLastSoundPlayed) {
    for (int i = 0; i < 5; ++i, now += 50) sound._play_cast_sound(&a);  // five casts in 250 ms
    EXPECT_EQ(starts.size(), 1u);
    sound._play_cast_sound(&b);  // another spell plays and restarts the window
    sound._play_cast_sound(&a);
    EXPECT_EQ(starts.size(), 3u);
    starts.clear();
    now += 1000;
    // The calls fall at 0, 200, 400, 600, 800 and 1000 ms, and those at 0, 400 and 800 sound: 200
    // ms after a played cast is still too soon, 400 ms is enough. If a refused call also restarted
    // the window, only the first would be heard.
    for (int i = 0; i < 6; ++i, now += 200) sound._play_cast_sound(&b);
    EXPECT_EQ(starts.size(), 3u);  // every second call of a 200 ms rhythm
}

TEST_F(MatchSoundTest, GainNeverFallsBelowMinusSixty) {
    sound._play_cast_sound(&a);  // bank volume 0
    ASSERT_EQ(starts.size(), 1u);
    // A gain of 0 has no finite decibel value, so the floor of -60 dB takes its place.
    EXPECT_NEAR(starts[0].volume_db, -60.0f, 1e-3);
    EXPECT_EQ(starts[0].bus, "SFX");
    sound._play_sound(OriginalSounds::stream("spell", 65), {}, 0.5f, 0.5f);
    // Half gain is 20 * log10(0.5) = -6.0206 dB.
    EXPECT_NEAR(starts[1].volume_db, -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(starts[1].pitch, 0.5f);
}

TEST_F(MatchSoundTest, OneImpactPerRecordPerFrame) {
    for (int i = 0; i < 3; ++i) sound._play_impact(&a);
    EXPECT_EQ(starts.size(), 1u);
    // This spell has the same impact sound in the same frame and is still heard, so the limit is
    // keyed by the spell record, not by the sound. The clock never moves in this test; only a new
    // frame number lets the first spell sound again.
    sound._play_impact(&b);
    EXPECT_EQ(starts.size(), 2u);
    match.frame = 1;
    sound._play_impact(&a);
    EXPECT_EQ(starts.size(), 3u);
    a.impact_sound_off = true;
    match.frame = 2;
    sound._play_impact(&a);
    EXPECT_EQ(starts.size(), 3u);
}

TEST_F(MatchSoundTest, RecordSoundsAreTheFallBack) {
    Spell own;
    own.spell_id = 170;  // outside the bank's cast range
    own.cast_sound.path = "Audio/Spells/own_cast.wav";
    own.explosion_sound.path = "Audio/Spells/own_cast.wav";
    ASSERT_TRUE(sound._cast_sound_for(&own));
    EXPECT_EQ(sound._cast_sound_for(&own)->path, "Audio/Spells/own_cast.wav");
    EXPECT_TRUE(sound._impact_sound_for(&own));
    EXPECT_FALSE(sound._cast_sound_for(nullptr));
}

TEST_F(MatchSoundTest, PicksAndClicksAreHeardOnlyWhereTheRulesSay) {
    struct Case {
        bool bot, lock, drives, replay, watch;
        bool pick, click;
    };
    const Case cases[] = {
        {false, false, true, false, false, true, true},   // offline, a person's turn
        {true, false, true, false, false, false, false},  // a bot's turn
        {false, true, false, false, false, false, false}, // online, another machine's turn
        {false, true, true, false, false, true, true},    // online, this machine drives
        {false, false, true, true, false, true, false},   // input replay: the pick plays, the click not
        {false, false, true, false, true, true, false},   // watching
    };
    // The clock stands still across the cases, yet the same spell's pick sounds in several of
    // them, so picks are not held back by the cast window.
    for (const Case& c : cases) {
        match.bot = c.bot;
        match.lock = c.lock;
        match.drives = c.drives;
        match.replay = c.replay;
        match.watch = c.watch;
        starts.clear();
        sound._pick_sound(&a, 0);
        EXPECT_EQ(starts.size(), c.pick ? 1u : 0u);
        starts.clear();
        sound._ui_sound(MatchSound::UI_SOUND_MAP_CLICK, 0);
        EXPECT_EQ(starts.size(), c.click ? 1u : 0u);
    }
}

TEST_F(MatchSoundTest, SummonsSoundTheBanksCastElseTheirOwnWithoutTheCastWindow) {
    Spell own;
    own.spell_id = 170;  // outside the bank's cast range
    own.summon_sound.path = "Audio/Spells/own_cast.wav";
    Spell silent;
    silent.spell_id = 170;
    sound._play_summon_sound(&a);
    sound._play_summon_sound(&a);
    EXPECT_EQ(starts.size(), 2u) << "no repeat window";
    sound._play_cast_sound(&a);
    EXPECT_EQ(starts.size(), 3u) << "nor does a summon open the cast sound's";
    ASSERT_TRUE(sound._summon_sound_for(&own));
    EXPECT_EQ(sound._summon_sound_for(&own)->path, "Audio/Spells/own_cast.wav");
    starts.clear();
    // This record has an id without a bank cast and no summon sound of its own, so neither source
    // yields anything.
    sound._play_summon_sound(&silent);
    sound._play_summon_sound(nullptr);
    EXPECT_TRUE(starts.empty());
}

TEST_F(MatchSoundTest, ABounceTakesTheBanksEntryElseTheRecordOfAShotWithoutAClassicFlight) {
    folder.description({{"spell", {{"65", {{"name", "cast1"}}}, {"150", {{"name", "boom"}}}}},
                        {"bounce",
                         {{"types", {100, 101}},
                          {"sound", 150},
                          {"water_types", {101}},
                          {"water_sound", 65},
                          {"water_gain", 0.5},
                          {"clam_types", {102}},
                          {"clam_sound", 999},
                          {"clam_gain", 1.0}}}});
    // The description has just replaced the one from SetUp, so the bank and the file cache are
    // reset before the first bounce is looked up.
    OriginalSounds::reset([this] { return folder.now_ms; });
    SoundFiles::clear_cache();
    struct Case {
        const char* name;
        int particle;
        bool own_sound;
        int heard;  // voices started
        float db;
        bool drawn_pitch;
    };
    // Type 101 sits in both types and water_types and takes the water entry at gain 0.5. Type 102
    // leads to sound 999, which the bank does not list, and stays silent even though the record
    // carries a sound.
    const Case cases[] = {
        {"plain list", 100, true, 1, 0.0f, false},
        {"water before plain, at its gain", 101, false, 1, -6.0206f, true},
        {"an entry without a sound: nothing, not the record's", 102, true, 0, 0, false},
        {"a classic flight outside every list: nothing", 103, true, 0, 0, false},
        {"no classic flight: the record's own", -1, true, 1, 0.0f, false},
        {"no classic flight and no own sound", -1, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        Spell shot;
        shot.spell_id = 170;
        shot.original_particle_type = c.particle;
        if (c.own_sound) shot.bounce_sound.path = "Audio/Spells/own_cast.wav";
        starts.clear();
        sound._play_bounce_sound(&shot);
        // A wrong count has to end the test here, because the checks below read the first element
        // of starts.
        ASSERT_EQ(static_cast<int>(starts.size()), c.heard) << c.name;
        if (!c.heard) continue;
        EXPECT_NEAR(starts[0].volume_db, c.db, 1e-3) << c.name;
        if (c.drawn_pitch) {
            // The pitch is drawn at random, so only its bounds can be checked: from 0.78125
            // inclusive to 2.734375 exclusive.
            EXPECT_GE(starts[0].pitch, 200.0f / 256.0f) << c.name;
            EXPECT_LT(starts[0].pitch, 700.0f / 256.0f) << c.name;
        } else {
            EXPECT_FLOAT_EQ(starts[0].pitch, 1.0f) << c.name;
        }
    }
    starts.clear();
    sound._play_bounce_sound(nullptr);
    EXPECT_TRUE(starts.empty());
}

TEST_F(MatchSoundTest, CreatureSoundsTakeTheBankThenTheRecord) {
    Spell minion;
    minion.select_sound.path = "Audio/Spells/own_cast.wav";
    minion.long_jump_sound.path = "Audio/Spells/own_cast.wav";
    const CreatureSounds c = sound._assign_creature_sounds(30, &minion);
    ASSERT_TRUE(c.select);
    EXPECT_EQ(c.select->path, "Audio/Spells/own_cast.wav");
    EXPECT_FALSE(c.death);
    EXPECT_FALSE(c.hit);
    // A missing high jump sound stays empty; it does not borrow the long jump's.
    EXPECT_FALSE(c.high_jump);
    EXPECT_TRUE(c.long_jump);
    EXPECT_DOUBLE_EQ(c.pitch, 0.5);
}

TEST_F(MatchSoundTest, MusicFallsBackToTheDefaultTrackAndFormThemesNeedIt) {
    // This call has to come before _start_music, since it checks that a form theme does not open
    // the music player by itself.
    sound._play_mod_theme(0);  // no music player yet: nothing
    EXPECT_FALSE(sound.music().is_open());
    sound._start_music();     // the default track is absent here: logged, nothing plays
    EXPECT_FALSE(sound.music().is_playing());
}

}  // namespace
}  // namespace qel
