#pragma once
// The thinking of a computer player: one look at the match lays out the
// turn's jobs (one per castable spell, foe and search part), which run one at
// a time under each sample's budget; a job that has started runs to its end
// and a running aim search flies one flight per unit of work, so a result
// never depends on the budget, only on how many samples it takes. The best
// option and the best harmless one are kept; the conclusion turns the best
// into the plan the turn machine carries out.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bot/BotAim.h"
#include "bot/BotEval.h"
#include "bot/BotOption.h"
#include "bot/BotSpecial.h"
#include "bot/BotTowerShapes.h"

namespace qel {

class BotBoulderRun;
class BotPlayer;
class Game;
class Player;
class SpellbookPanel;
class PixelMover;

class BotThinking {
public:
    static constexpr int FOCUS = 2;
    static constexpr double SHIELD_ABSORB = 50.0;
    static constexpr double SHIELD_WEIGHT = 0.6;
    static constexpr double THREAT_FOE = 35.0;
    static constexpr double THREAT_FOE_RANGE = 1100.0;
    static constexpr double THREAT_MINION = 15.0;
    static constexpr double THREAT_MINION_RANGE = 260.0;
    static constexpr int LOW_HP = 110;
    static constexpr double URGENT = 1.8;
    static constexpr double DIRE = 3.0;
    static constexpr int SEAL_PROBES = 32;
    static constexpr double SEAL_GAP = 8.0;
    static constexpr int SEAL_OPEN = 3;
    static constexpr double QUAKE_WORTH = 30.0;
    static constexpr int THORN_BALL = 84;
    static constexpr int ABSORB_SHIELD = 135;
    static constexpr int WIND_SHIELD = 38;
    static constexpr double TOWER_TURNS = 1.5;
    static constexpr double TOWER_KEEP = 0.7;
    static constexpr double WIND_TURNS = 3.0;
    static constexpr double WIND_SAVE = 0.5;
    static constexpr int BOX_UNITS = 4;
    static constexpr double BOX_SPAN = 48.0;
    static constexpr double ESCAPE_WORTH = 800.0;
    static constexpr double HAZARD_FLEE = 60.0;
    // Hit points a tower of the spell soaks, 0 for a spell that builds none.
    static double tower_pool(int id);
    static bool reusable_tower(int id);
    // The match's tower placement test on silhouettes the bot keeps, so no
    // cache of the match is written.
    bool tower_fits(const Game& game, const Player& unit, const Spell& spell) const;
    bool _boxed(Game& game);
    // Whether another unit stands round a body of the probe's size at the feet.
    bool _unit_round(const Game& game, Point2 feet) const;
    static constexpr int PLANTED_TREE = 12;
    // Valid landings scored when the bot aims a Gate it has cast.
    static constexpr int GATE_CANDIDATES = 10;

    struct Ctx {
        Point2 from;
        UnitMask::Bodies discs;
        UnitMask::Bodies discs_no_owner;
        std::vector<BotUnit> units;
        BotShooter shooter;
        BotAim::Occ occ;
        BombFlights bomb_flights;
    };
    struct Job {
        int slot = -1;
        SpellPtr spell;
        int foe = -1;
        std::string kind;
        int part = 0;
    };

    // A job of many flights or probes (an arrow, boulder, fan, spray or
    // summon search, or a boulder's exact re-flight) runs in steps; on the wall clock it waits between two
    // of them for the next sample once the budget is spent. The steps fold
    // into the same result in one go or in many.
    struct Resume {
        Job job;
        int step = 0;
        BotPlan plan;
        BotAim::Occ occ;
        std::optional<Point2> spot;
        // The exact flight of a boulder refinement, flown a slice a step.
        std::shared_ptr<BotBoulderRun> boulder;
    };

    explicit BotThinking(BotPlayer& bot) : _bot(bot) {}

    void clear();
    bool has_work() const { return !jobs.empty() || solver != nullptr || resume.has_value(); }
    void drop_work();

    void _begin_thinking(Game& game);
    void _think_one(Game& game, int64_t budget_usec);
    void _finish_throw(Game& game, int64_t budget_usec);
    // Runs steps of the job in `resume` until it ends or the budget is spent.
    void _run_steps(Game& game, int64_t budget_usec);
    void _end_steps(Game& game, const Resume& r);
    // The exact re-flight of the boulder throw `best` from this pass's start.
    std::shared_ptr<BotBoulderRun> _boulder_run(const PixelTerrain& terrain, const BotPlan& best, const Node* me);
    // Keeps a planner's plan for a job as an option.
    void _keep_plan(const BotPlan& p, const Job& job);
    void _keep(BotOption option, const Job& job, double rank);
    void _conclude(Game& game);
    std::optional<BotOption> _gate_to_fight(Game& game);
    std::optional<BotOption> _escape(Game& game, const std::string& trap);
    // The options of the seat's minions' own spells against the foes.
    void _minion_options(Game& game, const std::vector<int>& foes);
    std::optional<BotOption> _minion_option(Game& game, const BotUnit& u, const Spell& spell, Point2 foe);
    std::vector<BotUnit> _others(const BotUnit& u) const;
    // Where the elves' volley markers stand (none until the match places one).
    static std::vector<Point2> volley_markers(const Game& game);
    Point2 _clamp45(const Game& game, const Spell& spell, Point2 d) const;
    // Feet where the spell's minion may stand, toward the point first.
    std::optional<Point2> _summon_spot(Game& game, const Spell& spell, Point2 toward);
    // The k-th place of that search (one offset beside the wendrel), setting
    // `spot` when it finds one; true while a later place is left.
    bool _summon_step(Game& game, const Spell& spell, Point2 toward, int k, std::optional<Point2>& spot);
    static double summon_worth(int id);
    std::optional<Point2> _safe_gate_spot(Game& game);
    double _room_from(const Game& game, Point2 feet, int dir);
    double _gate_score(const Game& game, Point2 feet, const std::vector<Point2>& foes, bool with_risk);
    std::vector<Point2> _foe_centres(const Game& game) const;
    std::optional<std::pair<int, SpellPtr>> _ready_spell(const Game& game, int id) const;
    // A click of a ready bar spell at a point, cast on the bot's own behalf.
    BotOption _own_click(const std::pair<int, SpellPtr>& ready, Point2 at, double rank) const;
    // The Gate's landing rule as the bot reads it (nothing of the match changes).
    static bool gate_spot_valid(const Game& game, const Player& unit, Point2 feet);
    static int _quick_landing(const PixelMover& probe, int x, int ground, int height);

    // The kind of job a bar spell makes at a level ("" to skip it).
    static std::string kind_of(const Spell& spell, int level);
    double _threat(const Game& game, int me) const;
    double _shield_value(const Game& game, int me, const Spell& spell) const;
    // "" when not sealed in, else "rock" or "unit".
    std::string _sealed(const Game& game, int me);
    std::vector<int> _foes(const Game& game) const;
    void drop_vanished_units();

    static int increments_for(double speed, double power_min = 200.0, double power_max = 1200.0,
                              double charge_speed = 500.0);

    Ctx ctx;
    bool has_ctx = false;
    std::deque<Job> jobs;
    std::unique_ptr<BotAim::Solver> solver;
    Job solver_job;
    std::optional<Resume> resume;
    std::optional<BotOption> best;
    std::optional<BotOption> safe;
    int jobs_done = 0;
    int sealed_units_met = 0;
    std::vector<int> tried_shields;
    int last_summon_foe = -2;
    // The best boulder search result so far, per foe seat.
    std::vector<std::pair<int, BotPlan>> boulder_bests;

private:
    Player* _wendrel(const Game& game) const;
    bool _refused(const Game& game, const Spell& spell, std::string* reason) const;

    BotPlayer& _bot;
    // A cache only: the answers are those of a fresh read.
    mutable BotTowerShapes _tower_shapes;
};

}  // namespace qel
