/*
 * Copies the award rows once at construction but reads statistics from the shared award table on
 * each call; without a table both come back empty.
 */
#include "presentation/GameResults.h"

#include <string>

#include "match/Game.h"
#include "match/MatchSinks.h"

namespace qel {

GameResults::GameResults(const Game& game) : _awards(game.ports().awards) {
    if (!_awards) return;
    for (const qel::AwardRow& r : game.verdict().award_results())
        _rows.push_back(AwardRow{r.index, r.title, r.seat, r.value});
}

std::vector<int64_t> GameResults::stat(std::string_view key) const {
    std::vector<int64_t> out;
    if (!_awards) return out;
    for (int v : _awards->stat(std::string(key))) out.push_back(v);
    return out;
}

}  // namespace qel
