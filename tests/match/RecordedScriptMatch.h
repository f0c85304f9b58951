#pragma once
// A scripted two-seat match on the script arena whose recorder saves its
// replay into a folder of the test's own: the replay tests' source of files.

#include <cstdint>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "match/MatchRig.h"
#include "match/MatchScript.h"
#include "replay/ReplayRecorder.h"

namespace qel::test {

struct RecordedScriptMatch {
    std::shared_ptr<ReplayRecorder> rec;
    MatchRig rig;
    MatchScript script;

    RecordedScriptMatch(const std::filesystem::path& dir, int64_t sim_seed)
        : rig(nlohmann::json{{"players", 2}, {"sim_seed", sim_seed}, {"turn_time", 3.0}}, script_arena(),
              [this, dir](Game& g) {
                  change_ports(g, [&](MatchPorts& p) {
                      p.make_recorder = [this, dir](Game&) {
                          rec = std::make_shared<ReplayRecorder>(RecordedShots::none());
                          rec->folder = dir;
                          return rec;
                      };
                  });
              }) {
        change_ports(*rig.game,
                     [&](MatchPorts& p) { p.local_sample = [this](Game& g) { return script.next(g, rig.wall); }; });
    }

    // The saved file's path, or "" when nothing was recorded or saving failed.
    std::filesystem::path save() { return rec && rec->save() ? rec->saved_path : std::filesystem::path(); }
};

}  // namespace qel::test
