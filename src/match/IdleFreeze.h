#pragma once
// The idle freeze: while a person's turn waits on a still sample and the
// world is at rest, the tick is held instead of played, so nothing moves and
// sim_frame stays; only looks go on. A world counts as at rest after
// REST_TICKS played ticks in a row left it unchanged (RestWatch).

#include <nlohmann/json.hpp>

#include "match/RestWatch.h"

namespace qel {

class Game;

class IdleFreeze {
public:
    static constexpr int REST_TICKS = 4;

    explicit IdleFreeze(Game& game) : _game(game) {}

    // A tick starts unfrozen; its sample source decides.
    void begin_tick() { _frozen_now = false; }
    // Whether this still sample of a resting world may be held instead of played.
    bool skippable(const nlohmann::json& sample);
    // This tick is an idle freeze: nothing moves and no sample is played.
    void freeze_this_tick() { _frozen_now = true; }
    bool frozen_now() const { return _frozen_now; }
    // A played tick: the world's rest values before its commands.
    void note_rest() { _rest.note(_game); }

private:
    Game& _game;
    RestWatch _rest;
    bool _frozen_now = false;
};

}  // namespace qel
