#pragma once
// The window's views of a match starting: the screen's backdrop, replay
// player, get-ready stage and re-simulation bar, built when the match says.

#include "match/MatchViews.h"

namespace qel {

class MatchScreen;

class MatchScreenViews : public MatchViews {
public:
    explicit MatchScreenViews(MatchScreen& screen) : _screen(screen) {}

    void backdrop_changed(const Game& g) override;
    void picture_replay_begins(Game& g, const nlohmann::json& data) override;
    void match_opens(Game& g) override;
    void log_replay_begins(Game& g) override;

private:
    // The screen holds the match: it outlives every call.
    MatchScreen& _screen;
};

}  // namespace qel
