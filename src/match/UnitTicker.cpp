#include "match/UnitTicker.h"

#include <algorithm>

#include "match/Game.h"

namespace qel {

void UnitTicker::on_fixed_process(double delta) {
    (void)delta;
    if (!_game.game_started() || _game.hold().on()) return;
    // Every rule steps by exactly 1/60 s of game time, whatever the tick rate.
    const double step = Game::TICK_DELTA;
    for (int s = 0; s < _game.seat_count(); ++s) {
        if (!_game.player_dead(s)) _game.state().players[static_cast<size_t>(s)]->tick(step);
    }
    // A minion's work may remove another: walk a copy, skip the removed.
    const std::vector<Creature*> order = _game.state().creatures;
    for (Creature* c : order) {
        if (std::find(_game.state().creatures.begin(), _game.state().creatures.end(), c) !=
            _game.state().creatures.end())
            c->tick(step);
    }
    if (Familiars* f = _game.familiars()) f->step(step);
    for (Player* p : _game.state().players) p->end_tick();
    for (Creature* c : _game.state().creatures) c->end_tick();
}

}  // namespace qel
