/*
 * Checks how stored volumes, scene changes and sound starts reach the shared audio server. The
 * first fixture puts an AudioManager into a SceneTree, runs frames by hand, and reads the result
 * from the bus volumes, the saved settings file and the state of the theme. The second opens the
 * server on a silent driver, so that a bank sound gets a real voice and its player can be followed
 * until it leaves the tree. The server and its buses are shared by the whole process, so both
 * fixtures put back what they change.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "SoundTestFolder.h"
#include "platform/audio/AudioServer.h"
#include "platform/audio/OneShotPlayer.h"
#include "platform/io/ConfigFile.h"
#include "platform/scene/SceneTree.h"
#include "presentation/AudioManager.h"
#include "presentation/ElementAudio.h"
#include "presentation/SfxPlayer.h"

namespace qel {
namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    // The user folder has to be set before start(), because the manager takes its stored volumes
    // from settings.cfg in that folder.
    void SetUp() override {
        user = folder.root / "user";
        std::filesystem::create_directories(user);
        UserPaths::set_user_dir(user);
        AudioServer::shared().buses().reset();
    }
    void TearDown() override {
        UserPaths::set_user_dir({});
        AudioServer::shared().buses().reset();
    }
    // The tree owns the manager; the returned pointer is good only while the tree lives. The cast
    // is sound because the object was made as an AudioManager on the same line. One frame runs
    // before a test looks at the result.
    AudioManager* start(SceneTree& tree) {
        auto* m = static_cast<AudioManager*>(tree.add_singleton(std::make_unique<AudioManager>()));
        tree.run_frame(1.0 / 60);
        return m;
    }
    test::SoundTestFolder folder{"manager"};
    std::filesystem::path user;
};

TEST_F(AudioManagerTest, StoredVolumesAreClampedAndApplied) {
    {
        ConfigFile cfg;
        // Both ends of the range: 1.5 is cut to 1.0, which is 0 dB, and 0.0 becomes the floor of
        // -80 dB, since the logarithm of zero has no finite value.
        cfg.set_real("audio", "music", 1.5);
        cfg.set_real("audio", "sfx", 0.0);
        cfg.set_text("ui", "backdrop", "x");
        ASSERT_TRUE(cfg.save(user / "settings.cfg"));
    }
    SceneTree tree;
    AudioManager* m = start(tree);
    EXPECT_DOUBLE_EQ(m->get_volume(), 1.0);
    EXPECT_FLOAT_EQ(AudioServer::shared().buses().volume_db("Music"), 0.0f);
    EXPECT_FLOAT_EQ(AudioServer::shared().buses().volume_db("SFX"), -80.0f);
    m->set_volume(0.25);
    // A negative volume is cut to 0 before it is stored, so the file read back below holds 0.0 and
    // not -3.0.
    m->set_sfx_volume(-3.0);
    // 20 * log10(0.25) = -12.041.
    EXPECT_NEAR(AudioServer::shared().buses().volume_db("Music"), -12.041f, 1e-3);
    ConfigFile back;
    ASSERT_TRUE(back.load(user / "settings.cfg"));
    EXPECT_DOUBLE_EQ(back.get_real("audio", "music"), 0.25);
    EXPECT_DOUBLE_EQ(back.get_real("audio", "sfx"), 0.0);
    EXPECT_EQ(back.get_text("ui", "backdrop"), "x");  // other keys survive
    // With false as second argument the volume is not written to the file, which still holds the
    // 0.25 saved earlier.
    m->set_music_volume(0.75, false);
    ASSERT_TRUE(back.load(user / "settings.cfg"));
    EXPECT_DOUBLE_EQ(back.get_real("audio", "music"), 0.25);
}

TEST_F(AudioManagerTest, MissingSettingsKeepTheDefaults) {
    SceneTree tree;
    AudioManager* m = start(tree);
    EXPECT_DOUBLE_EQ(m->get_volume(), 0.5);
    EXPECT_DOUBLE_EQ(m->get_sfx_volume(), 0.5);
    EXPECT_FALSE(m->theme().is_open());  // no theme in this folder: silent, no crash
}

TEST_F(AudioManagerTest, ThemePausesOnTheMatchScreenAndResumesInPlace) {
    folder.file(std::string(AudioManager::THEME));
    SceneTree tree;
    AudioManager* m = start(tree);
    ASSERT_TRUE(m->theme().is_open());
    tree.change_scene_to(std::make_unique<Node>("MainMenu"));
    tree.run_frame(1.0 / 60);
    EXPECT_TRUE(m->theme().is_playing());
    EXPECT_FALSE(m->theme().is_paused());
    const double before = m->theme().position();
    tree.change_scene_to(std::make_unique<Node>("Game"));
    tree.run_frame(1.0 / 60);
    tree.run_frame(1.0 / 60);
    EXPECT_TRUE(m->theme().is_paused());
    tree.change_scene_to(std::make_unique<Node>("MainMenu"));
    tree.run_frame(1.0 / 60);
    EXPECT_FALSE(m->theme().is_paused());
    EXPECT_TRUE(m->theme().is_playing());
    EXPECT_GE(m->theme().position(), before);  // not started again from the top
}

TEST_F(AudioManagerTest, ThemeIsSilentWhileAMatchIsShownInsideAnotherScreen) {
    folder.file(std::string(AudioManager::THEME));
    SceneTree tree;
    AudioManager* m = start(tree);
    ASSERT_TRUE(m->theme().is_open());
    tree.change_scene_to(std::make_unique<Node>("Window"));
    tree.run_frame(1.0 / 60);
    EXPECT_FALSE(m->theme().is_paused());
    // The scene's own name stays "Window", so only the group of a node below it can cause the
    // pause.
    Node* match = tree.current_scene()->make_child<Node>("Shown");
    match->add_to_group(AudioManager::SILENT_GROUP);
    tree.run_frame(1.0 / 60);
    EXPECT_TRUE(m->theme().is_paused());
    tree.current_scene()->remove_child(match);
    tree.run_frame(1.0 / 60);
    EXPECT_FALSE(m->theme().is_paused()) << "the match left: the theme goes on";
}

TEST_F(AudioManagerTest, ElementAudioHasNoVoidOrSmokeSound) {
    // Every packaged file is created, so a missing VOID or SMOKE sound cannot be put down to a
    // missing file.
    for (auto p : ElementAudio::PACKAGED) folder.file(std::string(p));
    const ElementAudio a = ElementAudio::packaged();
    EXPECT_TRUE(a.get_charge_sound(SpellType::FLAME));
    EXPECT_TRUE(a.get_charge_sound(SpellType::COGS));
    EXPECT_FALSE(a.get_charge_sound(SpellType::VOID));
    EXPECT_FALSE(a.get_charge_sound(SpellType::SMOKE));
}

// Through OpenAL's silent output, which mixes in real time like a card.
class NullOutput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The last argument 0 keeps a driver already chosen in the environment. The variable must
        // be set before open(), when OpenAL Soft picks its output.
        setenv("ALSOFT_DRIVERS", "null", 0);
        AudioServer::shared().open();
    }
    static void TearDownTestSuite() { AudioServer::shared().close(); }
    void SetUp() override {
        if (!AudioServer::shared().is_open()) GTEST_SKIP() << "no OpenAL device";
    }
};

TEST_F(NullOutput, BankVoicesPlayOnSfxThroughPausesAndFreeThemselves) {
    test::SoundTestFolder folder("null_output");
    // A volume of 64 comes out as -12.041 dB below, a gain of 0.25, or 64 / 256.
    folder.description({{"spell", {{"64", {{"name", "c"}, {"volume", 64}}}}}});
    folder.bank_file("c");
    std::vector<SfxStart> starts;
    SfxPlayer::set_observer([&](const SfxStart& s) { starts.push_back(s); });
    SceneTree tree;
    OriginalSounds::play(tree.root(), OriginalSounds::stream("spell", 64), 2.0f);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].bus, "SFX");
    EXPECT_NEAR(starts[0].volume_db, -12.041f, 1e-3);
    EXPECT_FLOAT_EQ(starts[0].pitch, 2.0f);
    // The tree stays paused to the end, so the player has to finish and free itself while paused.
    tree.set_paused(true);
    tree.run_frame(1.0 / 60);
    ASSERT_EQ(tree.root()->child_count(), 1u);
    auto* player = dynamic_cast<OneShotPlayer*>(tree.root()->child(0));
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->voice(), 0u);
    EXPECT_EQ(AudioServer::shared().voice_count(), 1u);
    // The clip lasts 8 ms: run frames (no sleeping) until it has ended.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The silent output runs on the real clock, so the frame's delta does not hasten the clip. The
    // five seconds keep a voice that never ends from hanging the test.
    while (tree.root()->child_count() > 0 && std::chrono::steady_clock::now() < give_up) {
        tree.run_frame(1.0 / 60);
        AudioServer::shared().update();
    }
    EXPECT_EQ(tree.root()->child_count(), 0u);
    EXPECT_EQ(AudioServer::shared().voice_count(), 0u);
    SfxPlayer::set_observer({});
}

}  // namespace
}  // namespace qel
