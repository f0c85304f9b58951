#pragma once
// Local charging on the machine that drives the acting seat. In plain aiming
// the fire key never reaches the match: its press, the ticks it is held and
// its release become one "cast" command on the release tick, so every peer
// runs the same cast with the same charge. Only the charge meter on the unit
// shows the charge meanwhile (presentation).

#include <cstdint>

#include <nlohmann/json.hpp>

namespace qel {

class Game;

class LocalCharge {
public:
    explicit LocalCharge(Game& game) : _game(game) {}

    // This machine's sample with the fire key folded into a "cast" command.
    nlohmann::json apply(nlohmann::json sample);
    // A charge is being held.
    bool charging() const { return _charging; }

private:
    Game& _game;
    bool _charging = false;
    int64_t _charge_ticks = 0;
};

}  // namespace qel
