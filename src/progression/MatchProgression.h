#pragma once
// Puts the achievement tally and the end-of-match awards into a match, as a
// view of its events, and names the lobby client the achievement report
// goes to. Every machine does it, so the tally is fed everywhere.

#include <memory>

namespace qel {

class AchievementReportSink;
class Game;

class MatchProgression {
public:
    // lobby: null keeps the neutral sink (not logged in: nothing reported).
    static void attach(Game& game, std::shared_ptr<AchievementReportSink> lobby = nullptr);
};

}  // namespace qel
