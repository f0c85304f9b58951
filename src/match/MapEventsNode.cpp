#include "match/MapEventsNode.h"

#include "match/Game.h"

namespace qel {

MapEventsNode::MapEventsNode(Game& game, Combat& combat) : Node(NAME), _game(game), _combat(combat) {
    set_fixed_process(true);
    set_process_priority(PRIORITY);
    set_process_mode(ProcessMode::PAUSABLE);
    add_to_group("hold_emitters");
}

void MapEventsNode::on_fixed_process(double delta) {
    (void)delta;
    // Only ticks the controller ran: a held callback moves nothing.
    if (!_game.game_started() || _game.hold().on() || _game.replaying()) return;
    ++ticks_stepped;
    events.tick(_game, _combat);
}

}  // namespace qel
