#pragma once
// The results stage's view of a finished match's awards: the award rows as
// the awards made them when the match ended, and the statistics by seat,
// read from the match's award tracker (kept alive with this view).
#include <memory>
#include <vector>

#include "presentation/ResultsSource.h"

namespace qel {

class AwardsTable;
class Game;

class GameResults : public ResultsSource {
public:
    explicit GameResults(const Game& game);

    std::vector<AwardRow> award_results() const override { return _rows; }
    std::vector<int64_t> stat(std::string_view key) const override;

private:
    std::vector<AwardRow> _rows;
    std::shared_ptr<const AwardsTable> _awards;
};

}  // namespace qel
