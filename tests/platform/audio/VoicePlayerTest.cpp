// The many-voice player on OpenAL's silent output (skipped without a
// device) and headless: overlapping voices with their own volume and pitch,
// the oldest giving way past the limit, pauses, and stopping with the player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "SoundFixtures.h"
#include "platform/audio/AudioBuses.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/VoicePlayer.h"
#include "platform/scene/SceneTree.h"

namespace qel {
namespace {

class VoicePlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        AudioServer::shared().open();
    }
    static void TearDownTestSuite() { AudioServer::shared().close(); }
    void SetUp() override {
        if (!AudioServer::shared().is_open()) GTEST_SKIP() << "no OpenAL device";
        // CTest runs each case in its own process at the same time: one file each.
        const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".wav";
        clip = AudioClip::load(test::write_tone(name, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0));
        ASSERT_NE(clip, nullptr);
    }
    std::shared_ptr<AudioClip> clip;
};

TEST_F(VoicePlayerTest, VoicesOverlapEachAtItsOwnVolumeAndPitch) {
    SceneTree tree;
    auto* p = tree.root()->add(std::make_unique<VoicePlayer>(AudioBuses::SFX, -19.0f));
    p->set_stream(clip);
    struct Case {
        float db, pitch;
    };
    const Case cases[] = {{0, 1.0f}, {-24.08f, 1.032f}, {6, 2.5f}};
    std::vector<AudioServer::VoiceId> ids;
    for (const Case& c : cases) ids.push_back(p->play(c.db, c.pitch));
    EXPECT_EQ(p->voice_count(), 3);
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_NE(ids[i], 0u);
        EXPECT_NEAR(AudioServer::shared().voice_gain(ids[i]), AudioBuses::db_to_linear(-19.0f + cases[i].db), 1e-6);
        EXPECT_FLOAT_EQ(AudioServer::shared().voice_pitch(ids[i]), cases[i].pitch);
    }
    p->stop();
    EXPECT_EQ(p->voice_count(), 0);
}

TEST_F(VoicePlayerTest, PastSixteenTheOldestVoiceGivesWay) {
    SceneTree tree;
    auto* p = tree.root()->add(std::make_unique<VoicePlayer>());
    p->set_stream(clip);
    std::vector<AudioServer::VoiceId> ids;
    for (int i = 0; i < 17; ++i) ids.push_back(p->play());
    EXPECT_EQ(p->voice_count(), VoicePlayer::DEFAULT_MAX_VOICES);
    EXPECT_FALSE(AudioServer::shared().is_playing(ids[0]));
    EXPECT_TRUE(AudioServer::shared().is_playing(ids[1]));
    EXPECT_TRUE(AudioServer::shared().is_playing(ids[16]));
    // Leaving the tree stops every voice.
    tree.root()->remove_child(p);
    for (auto v : ids) EXPECT_FALSE(AudioServer::shared().is_playing(v));
}

TEST_F(VoicePlayerTest, APausedTreeHoldsAPausablePlayersVoices) {
    SceneTree tree;
    auto* p = tree.root()->add(std::make_unique<VoicePlayer>());
    p->set_stream(clip);
    const auto v = p->play();
    tree.set_paused(true);
    tree.run_frame(1.0 / 60);
    EXPECT_TRUE(AudioServer::shared().is_playing(v)) << "held, not ended";
    const auto w = p->play();
    EXPECT_EQ(p->voice_count(), 2) << "a voice started while held waits too";
    tree.set_paused(false);
    tree.run_frame(1.0 / 60);
    EXPECT_TRUE(AudioServer::shared().is_playing(w));
    p->queue_free();
    tree.run_frame(1.0 / 60);
    EXPECT_FALSE(AudioServer::shared().is_playing(v));
}

TEST(VoicePlayerHeadless, WithoutAStreamOrADeviceNothingStarts) {
    SceneTree tree;
    auto* p = tree.root()->add(std::make_unique<VoicePlayer>());
    EXPECT_EQ(p->play(), 0u);
    EXPECT_EQ(p->voice_count(), 0);
    EXPECT_EQ(VoicePlayer(AudioBuses::SFX, 0, 0).max_voices(), 1);
    EXPECT_EQ(VoicePlayer(AudioBuses::SFX, 0, 1000).max_voices(), VoicePlayer::MAX_VOICES_LIMIT);
}

}  // namespace
}  // namespace qel
