#pragma once
// The computer player's picture of the ground round its units: where a walk
// or a jump would take a unit (the real movement rules run on a probe body
// that is never registered, so nothing of the match moves), what the arena's
// announced strikes cost at a column, the worth of a standing spot, the best
// walk spot and jump, a wander spot, and the lines and launches a spot
// leaves open. Every cache lives for one turn; forecasts are made at most
// once per unit position and may be spread over thinking samples under a
// small budget, with the same results either way.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bot/BotHazards.h"
#include "combat/Point2.h"

namespace qel {

class BotPlayer;
class Game;
class Node;
class Player;
class PixelMover;

struct BotJump {
    std::string kind;  // "high_jump" or "long_jump"
    int dir = 0;
    Point2 to;
    double gain = 0.0;
};

struct BotWander {
    Point2 spot;
    std::optional<BotJump> jump;
};

class BotGround {
public:
    static constexpr double SPOT_RANGE = 240.0;
    static constexpr int SPOT_CLIMB = 14;
    static constexpr int SPOT_DROP = 40;
    static constexpr double SPOT_NEAR = 170.0;
    static constexpr double SPOT_FAR = 650.0;
    static constexpr double SPOT_MOVE_GAIN = 5.0;
    static constexpr double WANDER_CHANCE = 0.8;
    static constexpr double WANDER_SLACK = 6.0;
    static constexpr double WANDER_MIN = 40.0;
    static constexpr double RISK_WEIGHT = 70.0;
    static constexpr double JUMP_COST = 3.0;
    static constexpr double LAUNCH_BLOCKED = 15.0;
    static constexpr double LAUNCH_CLEAR = 64.0;
    static constexpr int WALK_FORECAST_TICKS = 300;
    static constexpr int64_t FORECAST_USEC = 3000;
    static constexpr int64_t FORECAST_MOBILE_USEC = 1500;
    static constexpr double LOOK_AHEAD = 56.0;
    static constexpr int STEPS_PER_SLICE = 10;
    static const char* const JUMP_KINDS[2];

    explicit BotGround(BotPlayer& bot);
    ~BotGround();

    // A new turn: every cache and blocked move is forgotten.
    void clear();

    double _hazard_cost(const Game& game, double x);
    double _risk(const Game& game, const Node& unit, Point2 point);
    std::vector<Point2> _walkable_spots(const Game& game, const Node& unit);
    double _spot_score(const Game& game, const Node& unit, Point2 feet);
    // The best walk spot of the wendrel, when it beats standing still.
    std::optional<Point2> _best_spot(const Game& game);
    double _spot_gain(const Game& game);
    std::optional<BotJump> _best_jump(const Game& game);
    std::optional<BotWander> _wander_spot(const Game& game);

    std::vector<Point2> _walk_forecast(const Game& game, const Node& unit, int dir);
    // Feet where the jump lands, forecast at once when not known yet.
    std::optional<Point2> _jump_cached(const Game& game, const Node& unit, const std::string& kind, int dir);
    // The landing only when a forecast already found it.
    std::optional<Point2> _jump_known(const Game& game, const Node& unit, const std::string& kind, int dir) const;
    // One budgeted slice of the wendrel's missing forecasts (each thinking sample).
    void _forecast_one_jump(const Game& game);

    bool _ground_ahead(const Game& game, const Node& unit, int dir, double reach) const;
    bool _clear_line(const Game& game, Point2 a, Point2 b) const;
    bool _launch_blocked(const Game& game, Point2 c, Point2 dir) const;

    // Moves that got nowhere this turn.
    std::vector<int> blocked_dirs;
    std::vector<std::pair<std::string, int>> blocked_jumps;
    bool dir_blocked(int dir) const;
    bool jump_blocked(const std::string& kind, int dir) const;

    // Forecasts finished this turn (tests read it to see the work spread).
    int forecasts_made = 0;

private:
    enum Kind { WALK = 0, HIGH_JUMP = 1, LONG_JUMP = 2 };
    using Key = std::tuple<const Node*, int64_t, int64_t, int, int>;
    struct Running;
    struct Result {
        std::vector<Point2> feet;  // walk: the spots; jump: the landing, if any
        bool landed = false;
    };

    Key _key(const Game& game, const Node& unit, int kind, int dir) const;
    std::unique_ptr<Running> _start(const Game& game, const Node& unit, int kind, int dir) const;
    // Steps a forecast up to `steps`; true when it has ended.
    bool _step(const Game& game, Running& run, int steps) const;
    const Result& _forecast(const Game& game, const Node& unit, int kind, int dir);
    const Player* _wendrel(const Game& game) const;
    std::vector<Point2> _scan_spots(const Game& game, const Node& unit);
    void _refresh(const Game& game);

    BotPlayer& _bot;
    int _turn = -1;
    bool _have_hazards = false;
    std::vector<BotHazards::Hazard> _hazards;
    std::map<std::tuple<int64_t, int64_t, int, bool>, double> _risks;
    std::map<Key, Result> _done;
    std::unique_ptr<Running> _running;
    bool _wander_made = false;
    std::optional<BotWander> _wander;
};

}  // namespace qel
