#pragma once
// What the match controller hands its recorder: the start (after the match
// has begun, before the first turn) and the picture clock's frames; the
// recorded match events (MatchNoted) and blasts (BoomRecorded) reach it as a
// view of the match's events, after the tick that made them. The recorder
// itself lives with the replays.

#include "match/MatchEventLog.h"

namespace qel {

class Game;

class MatchRecorder : public MatchEventView {
public:
    ~MatchRecorder() override = default;
    virtual void begin(Game& game) = 0;
    // Every controller callback (1/60 s of the picture clock), held or not.
    virtual void picture_tick(Game& game) = 0;
};

}  // namespace qel
