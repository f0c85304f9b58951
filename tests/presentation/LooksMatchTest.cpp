// The looks attached to a whole headless match: every tick's state is the
// same with them and without them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "HudTestFolder.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "platform/gfx/TextureRegistry.h"
#include "presentation/MatchBackdrop.h"
#include "presentation/MatchLooks.h"
#include "presentation/SeaLayers.h"
#include "presentation/ShotWhoosh.h"
#include "presentation/WaterBorder.h"
#include "presentation/WendrelLook.h"

namespace qel {
namespace {

using test::MatchRig;

// Plays one scripted match twice from the same seed, once bare and once with the looks attached
// and drawn, and requires equal state hashes and traces. The other tests cover the whoosh switch,
// which is kept for the whole process and stored in the settings file, and the timing of the
// whoosh itself. Because the switch outlives a test, those tests call ShotWhoosh::reset before
// they begin and again when they end.
class LooksMatchTest : public test::HudFolder {};

// The figure count and the flags stay at zero and false in a run without looks. In the other run
// they prove that there was something on screen that could have disturbed the match.
struct LookedRun {
    std::vector<int64_t> hashes;
    std::vector<std::string> trace;
    int figures = 0;
    bool sea = false, border = false;
    bool backdrop = false;
};

// Both runs share the seed, the arena and the script, so the looks are the one difference between
// them. The trace is switched on in the rig's setup callback, ahead of the start, so the lines
// cover the match from its beginning.
LookedRun scripted(bool with_looks) {
    // Before the match: the sea under its water releases into it.
    TextureRegistry textures;
    std::shared_ptr<MatchCombat> combat;
    MatchRig rig(
        nlohmann::json{{"players", 3}, {"sim_seed", 2024}, {"turn_time", 3.0}}, test::script_arena(),
        [&](Game& g) {
            g.trace().keep_in_memory();
            g.trace().set_exact(true);
        },
        test::assembled(&combat));
    test::MatchScript script;
    change_ports(*rig.game, [&](MatchPorts& p) { p.local_sample = [&](Game& g) { return script.next(g, rig.wall); }; });
    EXPECT_TRUE(rig.start());
    MatchLooks* looks = nullptr;
    if (with_looks) {
        looks = rig.tree.root()->add(std::make_unique<MatchLooks>(*rig.game, textures));
        looks->shots = [&] { return combat->combat().shots(); };
        looks->visible_world_width = [] { return 1280.0f; };
    }
    LookedRun run;
    for (int i = 0; i < 1200; ++i) {
        rig.tick();
        // The hash is taken before the looks sync, so a change they made to the game would show
        // from the next tick's hash on.
        run.hashes.push_back(rig.game->full_state_hash());
        if (looks) {
            looks->sync();
            // The drawing code is called by hand, since it too must leave the match alone.
            for (int s = 0; s < rig.game->seat_count(); ++s)
                if (WendrelLook* w = looks->wendrel(s)) w->update_drawing();
            if (looks->sea()) looks->sea()->front_plane()->update_drawing();
            if (looks->border()) looks->border()->update_drawing();
            if (looks->backdrop()) looks->backdrop()->painter()->update_drawing();
        }
    }
    if (looks) {
        for (int s = 0; s < rig.game->seat_count(); ++s) run.figures += looks->wendrel(s) != nullptr;
        run.sea = looks->sea() != nullptr;
        run.border = looks->border() != nullptr;
        run.backdrop = looks->backdrop() != nullptr;
        (void)rig.tree.root()->remove_child(looks);
    }
    run.trace = rig.game->trace().lines();
    return run;
}

TEST_F(LooksMatchTest, TheMatchHashesTheSameWithLooksAndWithout) {
    const LookedRun plain = scripted(false);
    const LookedRun shown = scripted(true);
    EXPECT_EQ(shown.figures, 3);
    EXPECT_TRUE(shown.sea);
    EXPECT_TRUE(shown.border);
    EXPECT_TRUE(shown.backdrop);
    // Two empty or shortened runs would also be equal, so the length is checked first.
    ASSERT_EQ(plain.hashes.size(), 1200u);
    EXPECT_EQ(plain.hashes, shown.hashes);
    EXPECT_EQ(plain.trace, shown.trace);
}

TEST_F(LooksMatchTest, TheWhooshSwitchIsReadOnceAndWrittenBesideTheOtherKeys) {
    ShotWhoosh::reset();
    write_settings("[audio]\nwhoosh=false\nmusic=0.5\n[ui]\nhud_scale=2\n");
    // The first read fixes the value for the process; the file rewritten below is not looked at
    // again.
    EXPECT_FALSE(ShotWhoosh::whoosh_enabled());
    write_settings("[audio]\nwhoosh=true\n");
    EXPECT_FALSE(ShotWhoosh::whoosh_enabled()) << "read once per process";
    write_settings("[audio]\nmusic=0.5\n[ui]\nhud_scale=2\n");
    ShotWhoosh::set_whoosh_enabled(true);
    EXPECT_TRUE(ShotWhoosh::whoosh_enabled());
    const std::string text = read_settings();
    EXPECT_NE(text.find("whoosh=true"), std::string::npos) << text;
    EXPECT_NE(text.find("music=0.5"), std::string::npos) << text;
    EXPECT_NE(text.find("hud_scale=2"), std::string::npos) << text;
    // Dropping the kept value makes the next read go to the file, which is then gone, so the
    // default shows.
    ShotWhoosh::reset();
    std::filesystem::remove(dir / "settings.cfg");
    EXPECT_TRUE(ShotWhoosh::whoosh_enabled()) << "no file: on";
    ShotWhoosh::reset();
}

TEST_F(LooksMatchTest, AnUnreadableSettingsFileIsNeverReplacedByTheSwitchAlone) {
    ShotWhoosh::reset();
    // A folder in the file's place can neither be read nor overwritten as a file, and the entry
    // inside shows whether its contents survived.
    std::filesystem::create_directories(dir / "settings.cfg" / "inside");
    EXPECT_TRUE(ShotWhoosh::whoosh_enabled());
    ShotWhoosh::set_whoosh_enabled(false);
    EXPECT_FALSE(ShotWhoosh::whoosh_enabled()) << "kept for the run";
    // The shared settings file moves what it cannot read aside, whole, before anything is written.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "settings.cfg" / "inside") ||
                std::filesystem::is_directory(dir / "settings.cfg.bad" / "inside"));
    ShotWhoosh::reset();
}

// The first moving tick sounds, then every sixth after it. The nearly motionless third step and
// the still fourth one do not count, so the voice returns at the ninth step and seven ticks have
// aged the sound. A speed of 2 gives 32 / 512, about -24.1 dB, whichever way the shot flies.
TEST(ShotWhooshTest, AVoiceEverySixthMovingTickAtASpeedsVolumeAndPitch) {
    ShotWhoosh w;
    struct Step {
        double vx, vy;
        int still;
        bool voice;
    };
    const Step steps[] = {{2, 0, 0, true},  {2, 0, 0, false}, {0.01, 0.02, 0, false},
                          {2, 0, 1, false}, {2, 0, 0, false}, {2, 0, 0, false},
                          {2, 0, 0, false}, {2, 0, 0, false}, {0, -2, 0, true}};
    int i = 0;
    for (const Step& s : steps) {
        const auto v = w._tick_whoosh(s.vx, s.vy, s.still);
        ASSERT_EQ(v.has_value(), s.voice) << i;
        if (v) {
            EXPECT_NEAR(v->volume_db, 20 * std::log10(32.0 / 512.0), 1e-9);
            EXPECT_DOUBLE_EQ(v->pitch, 1.032);
        }
        ++i;
    }
    EXPECT_EQ(w.age(), 7) << "still ticks do not age the sound";
}

}  // namespace
}  // namespace qel
