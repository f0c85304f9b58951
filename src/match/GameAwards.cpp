// The award rows of a finished match, as the results roll and the
// breakdown read them.

#include "match/Game.h"

namespace qel {

std::vector<AwardRow> Game::award_results() const {
    if (!_ports.awards) return {};
    return _ports.awards->rows(_setup.map_event_settings.enabled && _setup.map_event_settings.zombie_monkeys);
}

}  // namespace qel
