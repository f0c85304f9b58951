/*
 * Creates one achievement log and one awards object and hands the same pair to the match's ports
 * and to the event view that feeds them, so both sides work on shared state.
 */
#include "progression/MatchProgression.h"

#include "match/Game.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"
#include "progression/MatchTally.h"

namespace qel {

void MatchProgression::attach(Game& game, std::shared_ptr<AchievementReportSink> lobby) {
    auto log = std::make_shared<Achievements::Log>();
    log->bind(&game);
    if (lobby) log->lobby = std::move(lobby);
    auto awards = std::make_shared<Awards>();
    MatchPorts ports = game.ports();
    ports.ach_log = log;
    ports.awards = awards;
    game.bind(std::move(ports));
    // One tally per match: a second attach replaces the first.
    const std::vector<std::shared_ptr<MatchEventView>> views = game.events().views();
    // Walks a copy of the view list, because detach() is called on the match's own list during the
    // loop.
    for (const std::shared_ptr<MatchEventView>& v : views)
        if (dynamic_cast<const MatchTally*>(v.get())) game.events().detach(v.get());
    game.events().attach(std::make_shared<MatchTally>(std::move(log), std::move(awards)));
}

}  // namespace qel
