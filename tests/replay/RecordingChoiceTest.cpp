/*
 * Starts one match for each pairing of QEL_NO_REPLAY and settings, and counts how often the match
 * asks its port for a recorder: once where a replay is due, otherwise not at all.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "replay/ReplayRecorder.h"

namespace qel {

using nlohmann::json;

// Which matches leave a replay: every one, except with QEL_NO_REPLAY set to
// anything non-empty (the match host) and in the sandbox.
TEST(RecordingChoice, QelNoReplayAndTheSandboxRecordNothing) {
    struct Case {
        const char* env;  // nullptr: unset
        json settings;
        bool records;
    };
    const std::vector<Case> cases = {
        {nullptr, {{"players", 2}, {"sim_seed", 3}}, true},
        {"", {{"players", 2}, {"sim_seed", 3}}, true},
        {"1", {{"players", 2}, {"sim_seed", 3}}, false},
        {"no", {{"players", 2}, {"sim_seed", 3}}, false},
        {nullptr, {{"players", 2}, {"sim_seed", 3}, {"sandbox", true}}, false},
    };
    for (const Case& c : cases) {
        // Null removes the variable while "" sets it to an empty value, and both must record. It
        // is done before the rig exists, so the match meets the right value whenever it reads it.
        if (c.env) ::setenv("QEL_NO_REPLAY", c.env, 1);
        else ::unsetenv("QEL_NO_REPLAY");
        // Declared before the rig, because the port holds a reference to it.
        int made = 0;
        test::MatchRig rig(c.settings, test::script_arena(), [&](Game& g) {
            change_ports(g, [&](MatchPorts& p) {
                p.make_recorder = [&](Game&) {
                    ++made;
                    auto rec = std::make_shared<ReplayRecorder>(RecordedShots::none());
                    rec->folder = std::filesystem::temp_directory_path() / "qel_recording_choice";
                    return rec;
                };
            });
        });
        ASSERT_TRUE(rig.start()) << (c.env ? c.env : "unset");
        EXPECT_EQ(made, c.records ? 1 : 0) << (c.env ? c.env : "unset") << " " << c.settings.dump();
    }
    ::unsetenv("QEL_NO_REPLAY");
}

}  // namespace qel
