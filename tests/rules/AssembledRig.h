#pragma once
// A headless match as the root assembles it for its kind, on a test's scene
// tree: the rig drives the seat's samples and the clock, and the ports the
// root bound (rule hooks, combat side, connection, looks) stay bound. A
// fixture that needs only the combat side hands `assembled` to a MatchRig.

#include <memory>

#include <nlohmann/json.hpp>

#include "app/MatchAssembly.h"
#include "app/ProcessInstalls.h"
#include "match/Game.h"
#include "match/MatchCombat.h"
#include "match/MatchRig.h"
#include "core/FolderContentDir.h"

namespace qel::test {

struct AssembledRig {
    AssembledMatch match;
    std::unique_ptr<MatchRig> rig;

    AssembledRig(MatchKind kind, nlohmann::json settings, std::shared_ptr<Image> arena = flat_land(960, 480, 400),
                 std::shared_ptr<GameConnection> peers = nullptr) {
        MatchNeeds needs;
        needs.quit_program = [](int) {};
        needs.connection = std::move(peers);
        match = MatchAssembly::build(kind, std::move(needs));
        // The rig keeps the root's ports: it only drives the samples and the clock.
        rig = std::make_unique<MatchRig>(std::move(settings), std::move(arena), std::function<void(Game&)>{},
                                         [this] { return std::move(match.game); });
    }

    Game& game() const { return *rig->game; }
    MatchCombat& combat() const { return *match.combat; }
};

// The shipped spell records and behaviours for the whole test program.
inline void install_content() {
    static ProcessInstalls installs(std::make_shared<FolderContentDir>(QEL_CONTENT_DIR));
}

}  // namespace qel::test
