#pragma once
// The host's clock of a remote seat's turn: when the seat's owner lets the
// turn time run out and stays silent past GRACE, the host ends the turn
// itself and plays the rest of that turn (a skip takeover). Wall time reaches
// the simulation only as the "timeout" the host's own samples then carry.

#include <cstdint>

namespace qel {

class Game;

class ClockEnforcer {
public:
    // Seconds past a remote seat's turn time before the host ends the turn itself.
    static constexpr double GRACE = 5.0;

    explicit ClockEnforcer(Game& game) : _game(game) {}

    // Host, on a tick held for `owner`'s samples: counts down the seat's clock.
    void enforce(int64_t owner);
    // The host said it plays the seat from the tick (a joiner hears it).
    void take_skip(int seat, int64_t from_tick) {
        _skip_seat = seat;
        _skip_tick = from_tick;
    }
    // A skip takeover lasts for the turn it ended: a turn that opens after it ends it.
    void turn_opens(int64_t tick);
    // Whether the host plays the seat at the tick because of a skip takeover.
    bool host_plays(int seat, int64_t tick) const {
        return _skip_tick >= 0 && _skip_seat == seat && tick >= _skip_tick;
    }
    // The tick the host plays the current turn from (-1: none).
    int64_t skip_takeover_tick() const { return _skip_tick; }
    // Turns this host took over from a lapsed clock.
    int64_t skip_takeovers() const { return _skip_takeovers; }

private:
    Game& _game;
    int _skip_seat = -1;
    int64_t _skip_tick = -1;
    bool _counting = false;
    int _turn_number = -1;
    double _left = 0.0;
    double _last = 0.0;
    int64_t _skip_takeovers = 0;
};

}  // namespace qel
