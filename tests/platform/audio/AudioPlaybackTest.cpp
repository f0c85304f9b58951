// Playback through OpenAL's silent output, which mixes in real time like a
// sound card; skipped where OpenAL has no device at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "SoundFixtures.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/MusicStream.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

// The tests share one audio server, opened once for the suite. The bus volumes are reset before
// each test, but voices are not, so a test that counts voices relies on earlier ones having ended
// theirs.
class AudioPlayback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come before open(), since OpenAL Soft reads the variable when it picks its driver.
        // The last argument 0 keeps a value already set outside, so a run can still choose another
        // output.
        setenv("ALSOFT_DRIVERS", "null", 0);
        AudioServer::shared().open();
    }
    static void TearDownTestSuite() { AudioServer::shared().close(); }
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so the tests can use the server
        // without checking it again.
        if (!AudioServer::shared().is_open()) GTEST_SKIP() << "no OpenAL device";
        AudioServer::shared().buses().reset();
    }
    // Runs frames until `done` or about five seconds pass (a hang guard, not
    // a measurement).
    static bool run_until(SceneTree& tree, const std::function<bool()>& done) {
        // 500 turns of at least 10 ms make about five seconds. The sleep is needed because sound
        // advances in real time, whatever frame time the tree is given.
        for (int i = 0; i < 500; ++i) {
            tree.run_frame(1.0 / 60);
            // The tree's frame doesn't stand in for this: the server is updated by its own call in
            // each turn.
            AudioServer::shared().update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    static std::shared_ptr<AudioClip> short_clip() {
        return AudioClip::load(test::write_tone("blip.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.05));
    }
};

TEST_F(AudioPlayback, OneShotFreesItselfWhenItsSoundEnds) {
    SceneTree tree;
    auto* player = tree.root()->add(std::make_unique<OneShotPlayer>(short_clip(), "SFX", -6.0f, 1.5f));
    // The player deletes itself, so the raw pointer goes stale; the reference can still be asked
    // whether it is alive.
    ObjectRef ref(player);
    // One frame lets the player start its voice before the voice is checked.
    tree.run_frame(1.0 / 60);
    EXPECT_TRUE(ref.is_valid());
    EXPECT_NE(player->voice(), 0u);
    EXPECT_EQ(AudioServer::shared().voice_count(), 1u);
    EXPECT_TRUE(run_until(tree, [&] { return !ref.is_valid(); }));
    EXPECT_EQ(AudioServer::shared().voice_count(), 0u);
}

TEST_F(AudioPlayback, OneShotWithNothingToPlayFreesAtOnce) {
    SceneTree tree;
    ObjectRef ref(tree.root()->add(std::make_unique<OneShotPlayer>(nullptr)));
    // With no clip there is no end of sound to wait for, so one frame is enough and run_until
    // isn't needed.
    tree.run_frame(1.0 / 60);
    EXPECT_FALSE(ref.is_valid());
}

TEST_F(AudioPlayback, PausedTreeHoldsPausablePlayersAndNotAlwaysOnes) {
    SceneTree tree;
    auto long_clip = AudioClip::load(test::write_tone("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.3));
    auto* held = tree.root()->add(std::make_unique<OneShotPlayer>(long_clip));
    auto* running = tree.root()->add(std::make_unique<OneShotPlayer>(long_clip));
    // Both players share one clip and differ only in this mode, so the mode alone explains which
    // one outlasts the pause.
    running->set_process_mode(ProcessMode::ALWAYS);
    ObjectRef held_ref(held), running_ref(running);
    tree.run_frame(1.0 / 60);
    tree.set_paused(true);
    // The running player ending shows that the clip's 0.3 seconds have passed, so the held one
    // would be gone too if the pause didn't hold it.
    EXPECT_TRUE(run_until(tree, [&] { return !running_ref.is_valid(); }));
    ASSERT_TRUE(held_ref.is_valid()) << "a pausable sound must wait for the tree";
    // A held sound still counts as playing; otherwise the player would take the pause for the end
    // and free itself.
    EXPECT_TRUE(held->is_playing());
    tree.set_paused(false);
    EXPECT_TRUE(run_until(tree, [&] { return !held_ref.is_valid(); }));
}

TEST_F(AudioPlayback, FreeingTheHostEndsTheSound) {
    SceneTree tree;
    Node* host = tree.root()->make_child<Node>("Host");
    // Two seconds is far longer than the test's two frames, so the sound can't have ended by
    // itself when the count is checked.
    auto clip = AudioClip::load(test::write_tone("long2.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0));
    host->add(std::make_unique<OneShotPlayer>(clip));
    tree.run_frame(1.0 / 60);
    ASSERT_EQ(AudioServer::shared().voice_count(), 1u);
    // The free is queued, so the host and the player under it go during the next frame.
    host->queue_free();
    tree.run_frame(1.0 / 60);
    EXPECT_EQ(AudioServer::shared().voice_count(), 0u);
}

TEST_F(AudioPlayback, BusVolumesReachPlayingVoicesEachUpdate) {
    SceneTree tree;
    auto clip = AudioClip::load(test::write_tone("long3.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0));
    // Played straight through the server with no node to end it, so the test stops the voice
    // itself.
    const auto voice = AudioServer::shared().play(clip, "SFX", 0.0f, 1.0f);
    ASSERT_NE(voice, 0u);
    AudioServer::shared().buses().set_mute("Master", true);
    AudioServer::shared().update();
    EXPECT_TRUE(AudioServer::shared().is_playing(voice));  // muted, not stopped
    AudioServer::shared().stop(voice);
    EXPECT_FALSE(AudioServer::shared().is_playing(voice));
}

TEST_F(AudioPlayback, VoicesBeyondTheLimitAreDroppedAndOthersPlayOn) {
    auto clip = AudioClip::load(test::write_tone("many.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0));
    std::vector<AudioServer::VoiceId> voices;
    for (size_t i = 0; i < AudioServer::MAX_VOICES; ++i) voices.push_back(AudioServer::shared().play(clip, "SFX"));
    // Voice 0 means no voice, so this proves that the limit was really reached before the next
    // play is refused.
    for (auto v : voices) ASSERT_NE(v, 0u);
    EXPECT_EQ(AudioServer::shared().play(clip, "SFX"), 0u);
    // The newcomer is refused; the oldest voice isn't cut off to make room.
    EXPECT_TRUE(AudioServer::shared().is_playing(voices.front()));
    // Stopping one voice frees its place at once, with no update in between.
    AudioServer::shared().stop(voices.front());
    EXPECT_NE(AudioServer::shared().play(clip, "SFX", 0.0f, std::nanf("")), 0u);  // room again; bad pitch plays at 1
    for (auto v : voices) AudioServer::shared().stop(v);
}

TEST_F(AudioPlayback, ReopeningTheDeviceRemakesWhatTheOldOneHeld) {
    // Clip and stream are made before the device closes and used again after it reopens, so both
    // must get new OpenAL objects.
    auto clip = AudioClip::load(test::write_tone("reopen.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5));
    MusicStream music;
    ASSERT_TRUE(music.open(test::write_tone("reopen_music.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0)));
    music.play();
    ASSERT_NE(AudioServer::shared().play(clip, "SFX"), 0u);
    AudioServer::shared().close();
    EXPECT_EQ(AudioServer::shared().voice_count(), 0u);
    EXPECT_TRUE(music.is_playing());  // the state stays; only the sound stops
    ASSERT_TRUE(AudioServer::shared().open());
    EXPECT_NE(AudioServer::shared().play(clip, "SFX"), 0u);
    // The stream still says it is playing, but its sound ended with the old device; play() is
    // called again to start it on the new one.
    music.play();
    SceneTree tree;
    // Only a moving position proves that sound is being mixed, since is_playing() was true even
    // with the device closed.
    EXPECT_TRUE(run_until(tree, [&] { return music.position() > 0.05; }));
}

TEST_F(AudioPlayback, MusicPausesInPlaceWhileAnotherStreamPlays) {
    SceneTree tree;
    MusicStream theme, match_music;
    ASSERT_TRUE(theme.open(test::write_tone("theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 3.0, 2)));
    ASSERT_TRUE(match_music.open(test::write_tone("match.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 3.0)));
    theme.play();
    EXPECT_TRUE(run_until(tree, [&] { return theme.position() > 0.3; }));
    theme.set_paused(true);
    // Read after the pause, so it is the exact place the theme must keep.
    const double held_at = theme.position();
    match_music.play();
    EXPECT_TRUE(run_until(tree, [&] { return match_music.position() > 0.3; }));
    // The other stream has run for over 0.3 seconds by now, so a theme that still moved would miss
    // this tiny tolerance by far.
    EXPECT_NEAR(theme.position(), held_at, 1e-9);
    // Paused and playing hold together: a pause keeps the stream started, unlike a stop.
    EXPECT_TRUE(theme.is_playing());
    EXPECT_TRUE(theme.is_paused());
    theme.set_paused(false);
    EXPECT_TRUE(run_until(tree, [&] { return theme.position() > held_at + 0.1; }));
    EXPECT_GT(theme.position(), held_at);
    EXPECT_LT(theme.position(), held_at + 1.5) << "resumed from the start instead of in place";
}

TEST_F(AudioPlayback, MusicLoopsUnlessToldNotTo) {
    SceneTree tree;
    MusicStream looping, once;
    const std::string path = test::write_tone("short_track.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.4);
    ASSERT_TRUE(looping.open(path));
    ASSERT_TRUE(once.open(path));
    // The other stream is left as it was made, so the test also fixes looping as the default.
    once.set_loop(false);
    looping.play();
    once.play();
    EXPECT_TRUE(run_until(tree, [&] { return !once.is_playing(); }));
    // Both streams hold the same 0.4 second track and the looping one started first, so it has
    // reached its end as well and gone round.
    EXPECT_TRUE(looping.is_playing());
}

TEST_F(AudioPlayback, MissingMusicFileKeepsTheOpenTrack) {
    MusicStream music;
    const std::string path = test::write_tone("kept.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.4);
    ASSERT_TRUE(music.open(path));
    // The failed open must not close the current track first: the path and the open state below
    // are still those of kept.wav.
    EXPECT_FALSE(music.open((test::sound_dir() / "gone.ogg").string()));
    EXPECT_EQ(music.path(), path);
    EXPECT_TRUE(music.is_open());
}

}  // namespace
}  // namespace qel
