// The award rows of a finished match, as the results roll and the
// breakdown read them.

#include "match/Game.h"

namespace qel {

std::vector<AwardRow> Game::award_results() const {
    if (!awards) return {};
    return awards->rows(map_event_settings.enabled && map_event_settings.zombie_monkeys);
}

}  // namespace qel
