#pragma once
// What the screen builds around a match as it starts: the start-up tells
// the moment, the screen builds its views. Nothing a view does reaches a
// rule, so a match without views (headless) plays exactly as one with them.

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class MatchViews {
public:
    virtual ~MatchViews() = default;
    // The background picture or its blur is set (the arena built) or changed.
    virtual void backdrop_changed(const Game& g) = 0;
    // A picture replay begins: its player, with the file's record.
    virtual void picture_replay_begins(Game& g, const nlohmann::json& data) = 0;
    // The first turn is about to open, or a draft has just ended: the get-ready stage.
    virtual void match_opens(Game& g) = 0;
    // An input-log replay plays: the re-simulation bar.
    virtual void log_replay_begins(Game& g) = 0;
};

}  // namespace qel
