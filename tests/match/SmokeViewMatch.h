/*
 * Builds a match rig over the content folder and ticks it until seat 0 may move. The settings step
 * also installs the content and resets the loadout catalog through static calls, and it runs
 * before the rig is constructed. Tests call start() first, then reach the game, combat and view
 * through the accessors.
 */
#pragma once
// A two-seat match as the window plays it, with its smoke view, started at
// seat 0's first move.

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "MatchRig.h"
#include "combat/UnitRef.h"
#include "core/FolderContentDir.h"
#include "core/Loadout.h"
#include "core/SpellLoader.h"
#include "match/MatchCombat.h"
#include "match/SmokeView.h"

namespace qel::test {

struct ViewMatch {
    // Stays declared before rig, whose initializer takes its address: declared after it, this
    // pointer would be initialized later and lose what was stored there.
    std::shared_ptr<MatchCombat> c;
    MatchRig rig;
    // `server`: the lobby's match host, which shows nobody the match.
    explicit ViewMatch(nlohmann::json extra = nlohmann::json::object(), bool server = false)
        : rig(settings(std::move(extra)), flat_land(1280, 560, 460), nullptr,
              assembled(&c, server ? MatchKind::MATCH_HOST : MatchKind::WINDOW)) {}
    static nlohmann::json settings(nlohmann::json extra) {
        SpellLoader::set_content(std::make_shared<FolderContentDir>(std::filesystem::path(QEL_CONTENT_DIR)));
        Loadout::reset_catalog();
        nlohmann::json s{{"players", 2}, {"seed", 11}, {"turn_time", 0}, {"map", "Grassy Hills"}};
        for (auto& [k, v] : extra.items()) s[k] = v;
        return s;
    }
    Game& g() { return *rig.game; }
    GameCombat& combat() { return dynamic_cast<GameCombat&>(c->combat()); }
    // Null when the game has no such child, as on a match host.
    SmokeView* view() { return dynamic_cast<SmokeView*>(g().find_child(SmokeView::NAME)); }
    UnitRef unit(int seat) { return UnitRef(g().player(seat)); }
    bool start() {
        if (!rig.start()) return false;
        // The bound turns a match that does not get to that move into a false result instead of an
        // endless loop.
        for (int i = 0; i < 3000; ++i) {
            if (g().current_player_index() == 0 && g().turn_phase() == TurnPhase::MOVE) return true;
            rig.tick();
        }
        return false;
    }
};

}  // namespace qel::test
