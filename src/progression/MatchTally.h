#pragma once
// The match's tally as a view of its events: after each tick it hands the
// awards and the achievement log what the tick's rules decided, in the order
// they decided it, so the log's end-of-match judging reads the awards of the
// same moment.

#include <memory>
#include <span>

#include "match/MatchEventLog.h"
#include "progression/AchievementsLog.h"
#include "progression/Awards.h"

namespace qel {

class MatchTally : public MatchEventView {
public:
    MatchTally(std::shared_ptr<Achievements::Log> log, std::shared_ptr<Awards> awards)
        : _log(std::move(log)), _awards(std::move(awards)) {}
    void drain(std::span<const MatchEvent> events) override;

private:
    std::shared_ptr<Achievements::Log> _log;
    std::shared_ptr<Awards> _awards;
};

}  // namespace qel
