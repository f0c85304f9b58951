#include "progression/MatchProgression.h"

#include "match/Game.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"

namespace qel {

void MatchProgression::attach(Game& game, std::shared_ptr<AchievementReportSink> lobby) {
    auto log = std::make_shared<Achievements::Log>();
    log->bind(&game);
    if (lobby) log->lobby = std::move(lobby);
    game.ach_log = log;
    game.awards = std::make_shared<Awards>();
}

}  // namespace qel
