#pragma once
// What the arena threatens over the coming turns, as the computer player
// reads it: fissures still in flight, live volcanoes, storms with turns left
// and the map event's next strikes, each a point x with a reach and a cost.
// Only read from the match; the list is made once a turn.

#include <string>
#include <vector>

namespace qel {

class Game;

class BotHazards {
public:
    struct Hazard {
        double x = 0.0;
        double reach = 0.0;
        double cost = 0.0;
    };

    static constexpr int FISSURE_SPELL = 35;
    static constexpr int STORM_SPELL = 46;
    static constexpr int STAR_STORM_SPELL = 75;

    static std::vector<Hazard> list(const Game& game);
    // The summed cost at x: each hazard within its reach costs less the farther it is.
    static double cost_at(const std::vector<Hazard>& hazards, double x);
    // Reach and cost of a map event's strike; false for an event that costs nothing.
    static bool event_row(const std::string& event, double& reach, double& cost);
};

}  // namespace qel
