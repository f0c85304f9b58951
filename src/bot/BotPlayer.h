#pragma once
// The computer player of one seat. The match asks it for one input sample a
// tick while its seat plays, on the machine that owns the seat only; the
// sample goes down a person's road (input log, lockstep exchange), so peers
// and replays play the recorded samples and never run a bot. It may think
// under a wall-clock budget and draw from private generators: nothing it
// does reaches the match except through its samples.
//
// A per-turn machine: THINK (spread over ticks under the budget) → WAIT (a
// human-like moment, the planned miss searched meanwhile) → "spell" pick →
// a click (press, release on the next tick) or a throw (one sample begins
// the charge, n − 1 idle samples, then "cast" with the increments; no fire
// bit is held) → DONE, whose patience ends a cast the match ignored with
// cancel_aim at 60 idle ticks and "skip" at 63. Every refusal ends in "skip".
//
// Collaborators: BotThinking (jobs, options, conclusion), BotAim (forecast
// and solver), BotEval (blast worth), BotSpecial (planners of special spells),
// BotGround (forecasts of walks and jumps, spots, hazards). The movement of
// the wendrel and of its minions are this class's own (BotMovement.cpp,
// BotMinionMoves.cpp).

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/BotClock.h"
#include "bot/BotGround.h"
#include "bot/BotOption.h"
#include "combat/Point2.h"
#include "match/MatchSeams.h"
#include "platform/det/Pcg32.h"
#include "platform/scene/ObjectRef.h"

namespace qel {

class Game;
class Node;
class BotThinking;
class Player;
class Creature;

class BotPlayer : public SeatPlayer {
public:
    enum class State {
        THINK,
        WAIT,
        SWITCH,
        PICKED,
        CLICK_UP,
        ARROW_UP,
        ARROW_CAST,
        CHARGE,
        DONE,
        MOVE,
        MINION_MOVE,
        MINION_SWITCH,
        SWITCH_BACK,
        SETTLE
    };

    static constexpr int THINK_TICKS = 45;
    static constexpr int RETHINK_TICKS = 6;
    static constexpr double THINK_DEADLINE = 2.0;
    static constexpr double PACE_SHARE = 0.3;
    static constexpr double PACE_SPARE = 1.2;
    static constexpr double AIM_REACH = 3000.0;
    static constexpr double SELF_MARGIN = 24.0;
    static constexpr int MISS_TRIES = 10;
    static constexpr int GATE_ID = 4;
    static constexpr int GATE_TRIES = 3;
    static constexpr int GATE_WAIT = 20;
    static constexpr int DONE_PATIENCE = 60;
    static constexpr int SKIP_AFTER = 63;
    static constexpr int SWITCH_TICKS = 12;
    static constexpr int64_t THINK_BUDGET_USEC = 8000;
    static constexpr int64_t THINK_BUDGET_MOBILE_USEC = 4000;
    static constexpr int64_t THINK_BUDGET_HOST_USEC = 20000;
    static constexpr int FIRE_BALL = 12;

    struct Pace {
        int think_lo, think_hi, aim_lo, aim_hi;
        double miss_px;
    };
    static const Pace& pace_of(int difficulty);

    static const std::vector<int>& LOADOUT_BASIC();
    static const std::vector<int>& LOADOUT();

    explicit BotPlayer(int index = 0, int level = 2);
    ~BotPlayer() override;

    int index = 0;
    int level = 2;
    int difficulty = 1;
    int64_t think_budget_usec = THINK_BUDGET_USEC;
    BotClock clock = BotClocks::wall();
    // A mobile device thinks and forecasts on smaller budgets.
    bool mobile = false;
    std::optional<BotOption> plan;
    int moved = 0;
    std::string why;

    nlohmann::json sample(Game& game) override;
    // A bot without a profile keeps the seat's book and name (the seated bot has its own).
    std::vector<int64_t> book() const override { return {}; }
    std::string display_name() const override { return {}; }

    // The unit's mover position, or its world position without one; while a
    // sample is being made, a unit hidden from the bot's side is where that
    // side last saw it.
    static Point2 centre(const Game& game, const Node& unit);
    // The side `centre` answers for: every unit's true place outside `sample`.
    static int viewing_side();
    // `centre` as the seat's side sees it (what a sample of that seat reads).
    static Point2 centre_seen_by(const Game& game, int seat, const Node& unit);
    static bool can_use(int spell_id, int level);
    static std::vector<int> loadout_for(int level, int profile);
    static double time_left(const Game& game);

    // --- state, read by tests and the thinking ---------------------------------
    State state() const { return _state; }
    int counter() const { return _counter; }
    int ready_tick() const { return _ready_tick; }
    Point2 aim() const { return _aim; }
    int pending_increments() const { return _pending; }
    bool thinking() const { return _thinking; }
    BotThinking& thinker() { return *_think; }
    const BotThinking& thinker() const { return *_think; }
    BotGround& ground() { return *_ground; }
    const BotGround& ground() const { return *_ground; }

    // Planned miss search (public for tests).
    struct MissSearch {
        bool active = false;
        bool done = true;
        double wanted = 0.0;
        double sign = 1.0;
        double step = 0.002;
        double low = 0.0;
        std::optional<double> high;
        double best = 0.0;
        int tries = 0;
        bool turned = false;
        std::optional<Point2> land;
        std::optional<Point2> low_land;
        std::optional<Point2> high_land;
    };
    const MissSearch& miss_search() const { return _miss; }
    void _miss_begin(Game& game);
    void _miss_step(Game& game);
    bool _hurts_me(const Game& game, std::optional<Point2> land) const;

protected:
    friend class BotThinking;
    nlohmann::json _idle() const;
    nlohmann::json _press() const;
    nlohmann::json _release() const;
    nlohmann::json _command(const std::string& name, nlohmann::json args) const;
    void _reset_turn(Game& game);
    nlohmann::json _act(Game& game);
    nlohmann::json _think_sample(Game& game);
    nlohmann::json _wait_sample(Game& game);
    nlohmann::json _switch_sample(Game& game);
    nlohmann::json _picked_sample(Game& game);
    nlohmann::json _done_sample(Game& game);
    nlohmann::json _begin_charge(Game& game);
    int _aim_ticks(const Game& game);
    bool _gate_mode(const Game& game) const;
    std::optional<Point2> _gate_spot(Game& game);

    // Movement (level 2): the wendrel's walks and jumps, one stretch at a time.
    bool _wants_to_move(Game& game);
    // The walking direction (0: none), and the destination it sets.
    int _walk_direction(Game& game, std::optional<double>* dest);
    nlohmann::json _walk_sample(int64_t extra) const;
    nlohmann::json _start_move(Game& game);
    nlohmann::json _move_tick(Game& game);
    nlohmann::json _end_stretch(Game& game);
    nlohmann::json _rest();
    nlohmann::json _settle_tick(Game& game);

    // Minion moves (level 2): up to three minions walk or fly toward the foes.
    bool _minion_walk_start(Game& game);
    nlohmann::json _minion_switch_tick(Game& game);
    nlohmann::json _minion_move_tick(Game& game);
    nlohmann::json _minion_flight_tick(Game& game, const Creature& unit);
    nlohmann::json _switch_back(Game& game);
    nlohmann::json _switch_back_tick(Game& game);
    int _walk_budget(const Game& game, bool flies) const;
    double _engage_of(const Game& game, const Creature& unit) const;
    bool _flyer_line(const Game& game, const Creature& unit, Point2 from, Point2 goal) const;
    std::optional<Point2> _nearest_foe(const Game& game, Point2 from) const;
    nlohmann::json _key_sample(int64_t bit) const;

public:
    // The minion being moved, and how many were moved this turn.
    const Node* walking_minion() const { return _minion.get(); }
    int minions_moved() const { return static_cast<int>(_minions_moved.size()); }

protected:
    std::unique_ptr<BotThinking> _think;
    std::unique_ptr<BotGround> _ground;
    int _turn_seen = std::numeric_limits<int>::min();
    State _state = State::THINK;
    int _counter = 0;
    Point2 _aim{0.0, 0.0};
    Point2 _saved_aim{0.0, 0.0};
    int _pending = 0;
    int _gate_retries = 0;
    int _done_idle = 0;
    int _turn_ticks = 0;
    int _ready_tick = 0;
    bool _thinking = false;
    Pcg32 _pace;
    MissSearch _miss;
    int _move_dir = 0;
    std::optional<double> _move_dest;
    double _move_start_x = 0.0;
    bool _move_jumped = false;
    bool _move_left_ground = false;
    std::optional<std::pair<std::string, int>> _move_jump_tried;
    std::optional<BotJump> _chosen_jump;
    int _still = 0;
    ObjectRef<Node> _minion;
    bool _minion_ranged = false;
    bool _minion_jumped = false;
    double _minion_dest = 0.0;
    Point2 _minion_start;
    int _flight_back_off = 0;
    int _flight_climb = 0;
    bool _flight_climbed = false;
    std::vector<ObjectRef<Node>> _minions_moved;

public:
    const std::vector<int>& blocked_directions() const { return _ground->blocked_dirs; }
};

}  // namespace qel
