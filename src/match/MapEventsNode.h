#pragma once
// The match's map events as its child "MapEvents": the strikes' state and
// one fixed-rate step right after the controller's tick (volcanoes, raven
// flocks, delayed throws), never while the match is held or re-played, so
// every peer steps them on the same ticks. The controller's turn start calls
// the strikes through the combat services.

#include "match/MapEvents.h"
#include "match/MatchSeams.h"
#include "platform/scene/Node.h"

namespace qel {

class Combat;
class Game;

class MapEventsNode : public Node, public HoldEmitter {
public:
    static constexpr const char* NAME = "MapEvents";
    // Right after the controller (priority -1000), before the units and shots.
    static constexpr int PRIORITY = -999;

    MapEventsNode(Game& game, Combat& combat);

    MapEvents events;
    void hold_tick(double delta) override { events.hold_tick(delta); }
    // Running ticks stepped (tests, probes).
    int64_t ticks_stepped = 0;

protected:
    void on_fixed_process(double delta) override;

private:
    Game& _game;
    Combat& _combat;
};

}  // namespace qel
