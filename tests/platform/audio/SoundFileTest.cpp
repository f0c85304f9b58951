#include <gtest/gtest.h>

#include <fstream>

#include "SoundFixtures.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundFileReader.h"

namespace qel {
namespace {

TEST(SoundFileReader, ReadsEveryContainerTheGameShips) {
    struct Case {
        const char* name;
        int format;
    } cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    };
    for (const Case& c : cases) {
        const std::string path = test::write_tone(c.name, c.format, 0.5, 2);
        if (path.empty()) {
            ADD_FAILURE() << "this libsndfile cannot write " << c.name;
            continue;
        }
        SoundFileReader reader;
        ASSERT_TRUE(reader.open(path)) << c.name;
        EXPECT_EQ(reader.rate(), 22050);
        EXPECT_EQ(reader.channels(), 2);
        std::vector<std::int16_t> all;
        while (reader.read(all, 1000) > 0) {
        }
        EXPECT_NEAR(static_cast<double>(all.size()) / 2, 0.5 * 22050, 1) << c.name;
        ASSERT_TRUE(reader.rewind());
        std::vector<std::int16_t> again;
        EXPECT_EQ(reader.read(again, 10), 10u);
        EXPECT_EQ(again[2], all[2]);
    }
}

TEST(SoundFileReader, MoreThanTwoChannelsKeepTheFirstTwo) {
    const std::string path = test::write_tone("six.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1, 6);
    SoundFileReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.channels(), 2);
    std::vector<std::int16_t> out;
    ASSERT_EQ(reader.read(out, 100), 100u);
    EXPECT_EQ(out.size(), 200u);
    // Sample 40 of channel 1 (second) is the tone of factor 2.
    EXPECT_EQ(out[40 * 2 + 1], static_cast<short>(8000 * std::sin(40 * 0.05 * 2)));
}

TEST(AudioClip, MissingDamagedAndEmptyInputGiveNoClip) {
    EXPECT_EQ(AudioClip::load((test::sound_dir() / "nothing_here.wav").string()), nullptr);
    const auto junk = test::sound_dir() / "junk.wav";
    std::ofstream(junk) << "RIFF....WAVEnot really";
    EXPECT_EQ(AudioClip::load(junk.string()), nullptr);
    EXPECT_EQ(AudioClip::from_samples({}, 1, 22050), nullptr);
    EXPECT_EQ(AudioClip::from_samples({1, 2, 3}, 2, 22050), nullptr);  // half a frame
    EXPECT_EQ(AudioClip::from_samples({1, 2}, 3, 22050), nullptr);
    EXPECT_EQ(AudioClip::from_samples({1, 2}, 1, 10), nullptr);
}

TEST(AudioClip, LoadsAWholeFile) {
    auto clip = AudioClip::load(test::write_tone("clip.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.25));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frames(), static_cast<std::int64_t>(0.25 * 22050));
    EXPECT_NEAR(clip->seconds(), 0.25, 1e-3);
}

}  // namespace
}  // namespace qel
