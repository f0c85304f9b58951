// A shot's flight sound: a voice on the first moving step and every sixth
// after, none while the shot stands still, louder and higher the faster it
// flies; the bank's unnatural whoosh in the middle of a long flight; the
// record's travel sound or the default loop when the bank knows no flight;
// nothing when the user switched it off; voices stop with the shot.

#include <gtest/gtest.h>

#include <cmath>

#include "SoundTestFolder.h"
#include "core/Spell.h"
#include "platform/scene/SceneTree.h"
#include "presentation/SfxPlayer.h"
#include "presentation/ShotFlightSound.h"

namespace qel {
namespace {

using json = nlohmann::json;

class ShotFlightSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        json d;
        d["spell"] = {{"220", {{"name", "whoosh"}}}, {"226", {{"name", "unnatural"}}}};
        d["whoosh_types"] = {100, 101};
        d["whoosh_unnatural_types"] = {101};
        folder.description(d);
        folder.bank_file("whoosh");
        folder.bank_file("unnatural");
        folder.file(ShotFlightSound::DEFAULT_LOOP);
        folder.file("Audio/Spells/own_travel.wav");
        UserPaths::set_user_dir(folder.root / "user");
        ShotWhoosh::reset();
        SfxPlayer::set_observer([this](const SfxStart& s) { starts.push_back(s); });
    }
    void TearDown() override {
        SfxPlayer::set_observer({});
        ShotWhoosh::reset();
        UserPaths::set_user_dir({});
    }
    std::string name(std::size_t i) const {
        return starts.at(i).sound ? std::filesystem::path(starts.at(i).sound->path).stem().string() : "-";
    }

    test::SoundTestFolder folder{"flight"};
    SceneTree tree;
    std::vector<SfxStart> starts;
};

TEST_F(ShotFlightSoundTest, AVoiceEverySixthMovingStep) {
    auto natural = std::make_shared<Spell>();
    natural->original_particle_type = 100;
    auto sound = ShotFlightSound::start(tree.root(), natural);
    ASSERT_TRUE(sound);
    sound->step(2.0, 0.0, 0);  // the first moving step sounds
    for (int i = 0; i < 5; ++i) sound->step(2.0, 0.0, 0);
    EXPECT_EQ(starts.size(), 1u);
    sound->step(0.01, 0.01, 0);  // slower than 1/16 px a step: nothing, not even counted
    sound->step(2.0, 0.0, 3);    // stood still last step: nothing
    EXPECT_EQ(starts.size(), 1u);
    sound->step(1.0, -1.0, 0);
    ASSERT_EQ(starts.size(), 2u);
    // speed16 = 32: volume 32/512 below −19 dB, pitch 1.032
    EXPECT_NEAR(starts[1].volume_db, -19.0 + 20.0 * std::log10(32.0 / 512.0), 1e-3);
    EXPECT_NEAR(starts[1].pitch, 1.032f, 1e-5);
    EXPECT_EQ(starts[1].bus, "SFX");
    EXPECT_EQ(name(1), "whoosh");
}

TEST_F(ShotFlightSoundTest, StreamsByBankRecordAndDefault) {
    auto unnatural = std::make_shared<Spell>(), own = std::make_shared<Spell>(), plain = std::make_shared<Spell>();
    unnatural->original_particle_type = 101;
    own->travel_sound = SpellAsset{"Audio/Spells/own_travel.wav"};
    auto a = ShotFlightSound::start(tree.root(), unnatural);
    ASSERT_TRUE(a);
    for (int i = 0; i < 31; ++i) a->step(3.0, 0.0, 0);  // ages 1..31: voices at 1, 7, 13, 19, 25, 31
    ASSERT_EQ(starts.size(), 6u);
    EXPECT_EQ(name(4), "whoosh");     // age 25
    EXPECT_EQ(name(5), "unnatural");  // past 25
    starts.clear();
    for (const SpellPtr& s : {own, plain, SpellPtr()}) {
        auto b = ShotFlightSound::start(tree.root(), s);
        ASSERT_TRUE(b);
        b->step(3.0, 0.0, 0);
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(name(0), "own_travel");
    EXPECT_EQ(name(1), "natural_trajectile_loop");
    EXPECT_EQ(name(2), "natural_trajectile_loop");
}

TEST_F(ShotFlightSoundTest, SwitchedOffOrNoHostMakesNone) {
    auto plain = std::make_shared<Spell>();
    EXPECT_FALSE(ShotFlightSound::start(nullptr, plain));
    ShotWhoosh::set_whoosh_enabled(false);
    EXPECT_FALSE(ShotFlightSound::start(tree.root(), plain));
}

TEST_F(ShotFlightSoundTest, VoicesStopWithTheShotAndNeverPassSixteen) {
    auto sound = ShotFlightSound::start(tree.root(), std::make_shared<Spell>());
    ASSERT_TRUE(sound);
    for (int i = 0; i < 6 * 20; ++i) sound->step(3.0, 0.0, 0);
    EXPECT_EQ(starts.size(), ShotFlightSound::MAX_VOICES);  // headless voices never end by themselves
    EXPECT_EQ(tree.root()->child_count(), ShotFlightSound::MAX_VOICES);
    sound.reset();
    tree.run_frame(0.0);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

}  // namespace
}  // namespace qel
