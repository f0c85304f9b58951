/*
 * Checks the bus table's volume arithmetic without opening a sound device. Volumes are stored in
 * decibels and turned into linear factors, which multiply from a bus up to Master to give its
 * gain. Each bus test makes its own table, so no volume or mute carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioBuses.h"

namespace qel {
namespace {

// The scale is 20 times the base-10 logarithm, so half is about -6.02 dB and a tenth is -20 dB.
// Zero, negative and NaN input has no usable logarithm and gives the floor of -80 dB.
TEST(AudioBuses, LinearVolumesToDecibels) {
    struct Case {
        float linear, db;
    } cases[] = {
        {1.0f, 0.0f},          {0.5f, -6.0206f},  {0.1f, -20.0f}, {2.0f, 6.0206f},
        {0.0f, -80.0f},        {-0.5f, -80.0f},   {1e-5f, -80.0f},  // -100 dB is floored
        {std::numeric_limits<float>::quiet_NaN(), -80.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(AudioBuses::linear_to_db(c.linear), c.db, 1e-3) << c.linear;
}

TEST(AudioBuses, DecibelsToLinearWithSilenceAtTheFloor) {
    EXPECT_FLOAT_EQ(AudioBuses::db_to_linear(0.0f), 1.0f);
    EXPECT_NEAR(AudioBuses::db_to_linear(-6.0206f), 0.5f, 1e-4);
    // By the formula -80 dB would be 0.0001; the floor counts as true silence instead, hence the
    // exact comparison.
    EXPECT_EQ(AudioBuses::db_to_linear(-80.0f), 0.0f);
    EXPECT_EQ(AudioBuses::db_to_linear(-200.0f), 0.0f);
    // Just above the floor the formula holds again, so the result is small but not zero.
    EXPECT_GT(AudioBuses::db_to_linear(-79.9f), 0.0f);
    // A round trip from the settings' linear factor comes back.
    for (float v : {0.01f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_NEAR(AudioBuses::db_to_linear(AudioBuses::linear_to_db(v)), v, 1e-5);
}

TEST(AudioBuses, GainMultipliesAlongTheSendsToMaster) {
    AudioBuses buses;
    EXPECT_TRUE(buses.has_bus("Master"));
    EXPECT_TRUE(buses.has_bus("Music"));
    EXPECT_TRUE(buses.has_bus("SFX"));
    EXPECT_FLOAT_EQ(buses.gain("SFX"), 1.0f);

    ASSERT_TRUE(buses.set_volume_db("Master", AudioBuses::linear_to_db(0.5f)));
    ASSERT_TRUE(buses.set_volume_db("SFX", AudioBuses::linear_to_db(0.5f)));
    // SFX at half sends into Master at half: 0.5 * 0.5 = 0.25. Music has no cut of its own and
    // gets Master's 0.5.
    EXPECT_NEAR(buses.gain("SFX"), 0.25f, 1e-5);
    EXPECT_NEAR(buses.gain("Music"), 0.5f, 1e-5);
    EXPECT_NEAR(buses.gain("Master"), 0.5f, 1e-5);

    // Music at 0 ( -80 dB) is silent whatever Master says.
    buses.set_volume_db("Music", AudioBuses::linear_to_db(0.0f));
    EXPECT_EQ(buses.gain("Music"), 0.0f);
    EXPECT_NEAR(buses.gain("SFX"), 0.25f, 1e-5);
}

TEST(AudioBuses, MuteSilencesTheBusAndWhatSendsIntoIt) {
    AudioBuses buses;
    buses.set_mute("Master", true);
    EXPECT_EQ(buses.gain("SFX"), 0.0f);
    EXPECT_EQ(buses.gain("Music"), 0.0f);
    buses.set_mute("Master", false);
    buses.set_mute("SFX", true);
    EXPECT_EQ(buses.gain("SFX"), 0.0f);
    // Muting SFX leaves its neighbour alone; a mute passes down from Master, not sideways.
    EXPECT_FLOAT_EQ(buses.gain("Music"), 1.0f);
    // The volume survives a mute.
    buses.set_volume_db("SFX", -12.0f);
    buses.set_mute("SFX", false);
    EXPECT_FLOAT_EQ(buses.volume_db("SFX"), -12.0f);
    buses.reset();
    // The reset brings SFX from -12 dB back to full volume.
    EXPECT_FLOAT_EQ(buses.gain("SFX"), 1.0f);
}

TEST(AudioBuses, UnknownBusesAndBadVolumesAreRefused) {
    AudioBuses buses;
    EXPECT_FALSE(buses.has_bus("Voice"));
    EXPECT_FALSE(buses.set_volume_db("Voice", -6.0f));
    EXPECT_FALSE(buses.set_mute("Voice", true));
    EXPECT_FALSE(buses.set_volume_db("SFX", std::numeric_limits<float>::infinity()));
    // The refused infinity left the old 0 dB in place.
    EXPECT_FLOAT_EQ(buses.volume_db("SFX"), 0.0f);
    // A player on an unknown bus plays on Master.
    buses.set_volume_db("Master", -6.0206f);
    // The name has no bus of its own, so the gain is Master's: -6.0206 dB, or about 0.5.
    EXPECT_NEAR(buses.gain("Voice"), 0.5f, 1e-4);
}

}  // namespace
}  // namespace qel
