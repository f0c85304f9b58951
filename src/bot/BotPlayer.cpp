/*
 * Plays a computer player's turn as a state machine, each call of `sample` giving back one input
 * sample. A throw passes from THINK through WAIT, PICKED and CHARGE to DONE; a minion's spell goes
 * through SWITCH first, and a move returns to THINK by way of SETTLE. The states share `plan`, the
 * aim point and one counter, which whoever enters a state must set for it. BotThinking supplies
 * the plans and BotGround the places to go. Positions are read through a per-seat view, so that
 * smoke hides units from the bot too. Random pauses and misses draw from one generator seeded anew
 * each turn.
 */
#include "bot/BotPlayer.h"

#include <algorithm>
#include <cmath>

#include "bot/BotAim.h"
#include "bot/BotEval.h"
#include "bot/BotProfiles.h"
#include "bot/BotSpecial.h"
#include "bot/BotThinking.h"
#include "core/DetMath.h"
#include "core/PixelMover.h"
#include "core/PixelTerrain.h"
#include "core/SpawnRules.h"
#include "core/SimInput.h"
#include "core/UnitMask.h"
#include "match/Game.h"
#include "match/SpellbookPanel.h"
#include "platform/det/DetValue.h"
#include "platform/log/Log.h"
#include "platform/os/Env.h"
#include "world/SmokeRules.h"
#include "match/MatchCombat.h"
#include "combat/UnitRef.h"

namespace qel {

namespace {

// Read once and kept, so changing the environment after the first call has no effect.
bool debug_on() {
    static const bool on = Env::has("BOT_WHY") || Env::has("BOT_DEBUG");
    return on;
}

// Aim coordinates go into samples as whole numbers. NaN and infinity become 0, and the clamp comes
// before the cast because converting an out-of-range double to an integer is undefined.
int64_t whole(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::clamp(std::round(v), -1.0e6, 1.0e6));
}

// What the seat being sampled sees: set for one `sample` call only.
struct View {
    int side = SmokeRules::SEEN_ALL;
    int64_t serial = 0;
    const GameCombat* combat = nullptr;
    std::optional<SmokeScene> scene;
};
// One view shared by the static position helpers, which have no player to ask. It is plain static
// state, so two seats must not be sampled at the same time.
View& view() {
    static View v;
    return v;
}

// Sets the seat's view, and puts back the one before however the call returns.
struct ViewScope {
    // The old view is moved out first, so scopes can nest. If the services are not a MatchCombat
    // with a GameCombat, the default view stays and positions are the true ones.
    ViewScope(const Game& game, int seat) : _before(std::move(view())) {
        View& v = view();
        v = View{};
        auto* mc = dynamic_cast<MatchCombat*>(game.ports().services.get());
        const auto* gc = mc ? dynamic_cast<const GameCombat*>(&mc->combat()) : nullptr;
        if (!gc) return;
        v.scene = gc->smoke.scene();
        v.side = SmokeRules::side_of(*v.scene, seat);
        v.serial = mc->match_serial;
        v.combat = gc;
    }
    ~ViewScope() { view() = std::move(_before); }
    ViewScope(const ViewScope&) = delete;
    ViewScope& operator=(const ViewScope&) = delete;

private:
    View _before;
};

}  // namespace

int BotPlayer::viewing_side() { return view().side; }

// Lets a caller ask for another seat's sight, even in the middle of a `sample` call, whose own
// view comes back on return.
Point2 BotPlayer::centre_seen_by(const Game& game, int seat, const Node& unit) {
    const ViewScope scope(game, seat);
    return centre(game, unit);
}

// Difficulty is clamped to the four rows. The last two rows differ only in the final figure, the
// spread of the planned miss in pixels, where 0.0 turns the miss off.
const BotPlayer::Pace& BotPlayer::pace_of(int difficulty) {
    static const Pace TABLE[4] = {{150, 270, 30, 60, 45.0},
                                  {110, 220, 20, 45, 22.0},
                                  {80, 160, 12, 30, 8.0},
                                  {80, 160, 12, 30, 0.0}};
    return TABLE[std::clamp(difficulty, 0, 3)];
}

const std::vector<int>& BotPlayer::LOADOUT_BASIC() {
    static const std::vector<int> v = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2, 4};
    return v;
}

const std::vector<int>& BotPlayer::LOADOUT() {
    static const std::vector<int> v = {4, 10, 24, 28, 29, 32, 62, 68, 90, 91, 96, 97, 100, 110, 114, 115};
    return v;
}

// The level is held to 0 to 2, which the level tests elsewhere rely on. Both helpers keep working
// on this very object, so it owns them and they go with it.
BotPlayer::BotPlayer(int index_, int level_)
    : index(index_),
      level(std::clamp(level_, 0, 2)),
      _think(std::make_unique<BotThinking>(*this)),
      _ground(std::make_unique<BotGround>(*this)) {}

BotPlayer::~BotPlayer() = default;

// Where the viewing seat believes a unit is. The mover's position comes before the node's when
// there is one, and any node that is neither player nor creature gives the origin.
Point2 BotPlayer::centre(const Game& game, const Node& unit) {
    (void)game;
    Point2 at{0.0, 0.0};
    if (const auto* p = dynamic_cast<const Player*>(&unit)) {
        at = p->mover ? Point2{p->mover->pos_x, p->mover->pos_y} : Point2::of(p->position);
    } else if (const auto* c = dynamic_cast<const Creature*>(&unit)) {
        at = c->mover ? Point2{c->mover->pos_x, c->mover->pos_y} : Point2::of(c->position);
    } else {
        return at;
    }
    const View& v = view();
    if (v.side == SmokeRules::SEEN_ALL || !v.combat || !v.scene) return at;
    // The cast is only there to build a UnitRef, which takes pointers to non-const units; nothing
    // is changed through it here.
    Node* n = const_cast<Node*>(&unit);
    const UnitRef ref =
        dynamic_cast<Player*>(n) ? UnitRef(dynamic_cast<Player*>(n)) : UnitRef(dynamic_cast<Creature*>(n));
    const int i = v.combat->smoke.index_of(*v.scene, ref);
    // A unit not in the smoke scene, or not hidden from this side, is given at its true place. A
    // hidden one is given where this side last saw it, with the true place passed along as an
    // argument.
    if (i < 0 || !SmokeRules::hidden_from(*v.scene, &v.scene->units[static_cast<size_t>(i)], v.side)) return at;
    const EventPoint seen =
        SmokeBooks::last_seen(v.serial, v.scene->units[static_cast<size_t>(i)].id, v.side, EventPoint{at.x, at.y});
    return {seen.x, seen.y};
}

// Level 0 is held to the fire ball. Above that, an id passes if it is in either list, or if a
// probe spell marked as summoning is classed as a summon at this level.
bool BotPlayer::can_use(int id, int level) {
    if (level <= 0) return id == FIRE_BALL;
    static const std::vector<int> OTHERS = {29, 97, 24, 68, 100, 26,
                                            // volleys, arrows, bombs, fans, shocks, sprays
                                            20, 21, 58, 61, 73, 110, 13, 51, 14, 15, 19, 40, 49, 63, 85, 89, 103, 50,
                                            36, 126, 18, 102,
                                            // whips, shields, towers
                                            86, 149, 135, 38, 2, 31, 55, 60, 81, 91, 114};
    if (std::find(BotAim::VERIFIED.begin(), BotAim::VERIFIED.end(), id) != BotAim::VERIFIED.end()) return true;
    if (std::find(OTHERS.begin(), OTHERS.end(), id) != OTHERS.end()) return true;
    Spell probe;
    probe.spell_id = id;
    probe.summon_creature = true;
    return BotThinking::kind_of(probe, level) == "summon";
}

// An empty book from the profile falls back to the standard loadout, so higher levels do not start
// without spells.
std::vector<int> BotPlayer::loadout_for(int level, int profile) {
    if (level <= 0) return LOADOUT_BASIC();
    std::vector<int> b = BotProfiles::book(profile);
    return b.empty() ? LOADOUT() : b;
}

// Infinity stands for an untimed turn: tests for too little time then fail by themselves, and
// waits run their full length.
double BotPlayer::time_left(const Game& game) {
    if (game.turn_time_limit() > 0.0) return game.turn_clock().left();
    return std::numeric_limits<double>::infinity();
}

// --- samples -------------------------------------------------------------------------------

nlohmann::json BotPlayer::_idle() const {
    return nlohmann::json::array({0, 0, 0, whole(_aim.x), whole(_aim.y), nlohmann::json::array()});
}

nlohmann::json BotPlayer::_press() const {
    return nlohmann::json::array(
        {SimInput::FIRE, SimInput::FIRE, 0, whole(_aim.x), whole(_aim.y), nlohmann::json::array()});
}

nlohmann::json BotPlayer::_release() const {
    return nlohmann::json::array({0, 0, SimInput::FIRE, whole(_aim.x), whole(_aim.y), nlohmann::json::array()});
}

// An idle sample with one [name, arguments] pair in the command list, so no button changes along
// with a command.
nlohmann::json BotPlayer::_command(const std::string& name, nlohmann::json args) const {
    nlohmann::json s = _idle();
    s[5].push_back(nlohmann::json::array({name, std::move(args)}));
    return s;
}

bool BotPlayer::_gate_mode(const Game& game) const {
    return game.click_mode() == Game::TARGETED && game.picked_spell() && game.picked_spell()->spell_id == GATE_ID;
}

// Everything from the last turn goes, blocked directions and jumps included. The generator is
// seeded from the match seed, turn and seat, so the same setup gives the same draws provided they
// are made in the same order.
void BotPlayer::_reset_turn(Game& game) {
    _turn_seen = game.turns().number();
    _state = State::THINK;
    _counter = THINK_TICKS;
    _thinking = false;
    _think->clear();
    plan.reset();
    moved = 0;
    _gate_retries = 0;
    _done_idle = 0;
    _turn_ticks = 0;
    _miss = MissSearch{};
    _ground->clear();
    _move_dir = 0;
    _move_dest.reset();
    _move_jump_tried.reset();
    _chosen_jump.reset();
    _minion = ObjectRef<Node>();
    _minions_moved.clear();
    const int64_t h = DetValue::list({game.setup().sim_seed, game.turns().number(), index, "pace"}).hash();
    _pace.seed(static_cast<uint64_t>(h));
    const Pace& p = pace_of(difficulty);
    _ready_tick = static_cast<int>(_pace.range_int(p.think_lo, p.think_hi));
    // Caps the pause at a share of the turn counted at 60 ticks a second: a 20 second turn has
    // 1200 ticks to take the share from.
    if (game.turn_time_limit() > 0.0)
        _ready_tick = std::min(_ready_tick, static_cast<int>(std::floor(game.turn_time_limit() * 60.0 * PACE_SHARE)));
}

// The view must be set before anything reads a position. Ticks count only in MOVE and AIM, so
// other phases do not use up the thinking pause.
nlohmann::json BotPlayer::sample(Game& game) {
    const ViewScope scope(game, index);
    if (game.turns().number() != _turn_seen) _reset_turn(game);
    if (game.turns().phase() == TurnPhase::MOVE || game.turns().phase() == TurnPhase::AIM) ++_turn_ticks;
    if (game.state().game_over) return _idle();
    return _act(game);
}

nlohmann::json BotPlayer::_act(Game& game) {
    switch (_state) {
        case State::THINK: return _think_sample(game);
        case State::WAIT: return _wait_sample(game);
        case State::SWITCH: return _switch_sample(game);
        case State::PICKED: return _picked_sample(game);
        case State::CLICK_UP: _state = State::DONE; return _release();
        case State::ARROW_UP:
            _counter = 3;
            _state = State::ARROW_CAST;
            return _release();
        // Some idle samples pass between the arrow click and the charge. The throw's aim, put
        // aside in _picked_sample, is then restored; without that the throw would go toward the
        // arrow's target.
        case State::ARROW_CAST:
            if (--_counter > 0) return _idle();
            _aim = _saved_aim;
            return _begin_charge(game);
        // One sample per increment, cut short when the clock runs down. The command still carries
        // the full _pending count.
        case State::CHARGE:
            if (--_counter > 0 && time_left(game) > PACE_SPARE) return _idle();
            _state = State::DONE;
            if (debug_on())
                Log::info("BOT ", index, ": cast at ", whole(_aim.x), ",", whole(_aim.y), " with ", _pending,
                          " increments");
            return _command("cast", nlohmann::json::array({whole(_aim.x), whole(_aim.y), _pending}));
        case State::DONE: return _done_sample(game);
        case State::MOVE: return _move_tick(game);
        case State::SETTLE: return _settle_tick(game);
        case State::MINION_SWITCH: return _minion_switch_tick(game);
        case State::MINION_MOVE: return _minion_move_tick(game);
        case State::SWITCH_BACK: return _switch_back_tick(game);
    }
    return _idle();
}

nlohmann::json BotPlayer::_think_sample(Game& game) {
    // 1. Gate retry
    if (_gate_mode(game)) {
        if (--_counter > 0) return _idle();
        const std::optional<Point2> spot = _gate_spot(game);
        if (!spot) {
            _state = State::DONE;
            return _idle();
        }
        _aim = {std::round(spot->x), std::round(spot->y)};
        BotOption g;
        g.kind = "click";
        g.point = _aim;
        g.gate = _aim;
        g.target = index;
        g.increments = 2;
        plan = g;
        _state = State::CLICK_UP;
        return _press();
    }
    // 2.
    if (game.turns().phase() != TurnPhase::MOVE) return _idle();
    // 3.
    if (!_thinking) {
        _thinking = true;
        _think->_begin_thinking(game);
    } else {
        const int64_t start = clock ? clock() : 0;
        _ground->_forecast_one_jump(game);
        _think->drop_vanished_units();
        while (_think->has_work()) {
            // Each job is told what is left of this sample's budget: if 300 of 1000 microseconds
            // are gone, the next job gets 700. Unfinished work waits for the next sample.
            const int64_t spent = clock ? clock() - start : think_budget_usec;
            if (spent >= think_budget_usec) break;
            _think->_think_one(game, think_budget_usec - spent);
        }
    }
    // 4.
    if (game.turn_time_limit() > 0.0 && time_left(game) < THINK_DEADLINE && _think->has_work()) {
        _think->drop_work();
        _counter = 0;
    }
    // 5.
    --_counter;
    if (_counter > 0 || _think->has_work()) return _idle();
    // 6.
    _think->_conclude(game);
    if (debug_on()) {
        if (plan)
            Log::info("BOT ", index, ": plan ", plan->kind, " ",
                      plan->spell ? plan->spell->spell_name : std::string("-"), " value ", plan->value, " rank ",
                      plan->rank, " after ", _think->jobs_done, " jobs");
        else Log::info("BOT ", index, ": no plan (", why, ")");
    }
    // The order matters: a minion's walk goes first, then a plan cast by a minion, and only then
    // may the bot itself move. A move ends in a rethink, so the plan at hand is not cast before
    // it.
    if (_minion_walk_start(game)) return _idle();
    if (plan && plan->unit) {
        _state = State::WAIT;
        return _idle();
    }
    if (_wants_to_move(game)) return _start_move(game);
    // The last resort before skipping: with nothing to cast, a gate toward the fight is taken as
    // the plan.
    if (!plan && level >= 1) {
        if (std::optional<BotOption> g = _think->_gate_to_fight(game)) {
            plan = g;
            plan->increments = 2;
            _aim = plan->point;
        }
    }
    if (!plan) {
        _state = State::DONE;
        return _command("skip", nlohmann::json::array());
    }
    _state = State::WAIT;
    return _idle();
}

// Waits until the turn's drawn pause is over, and uses the time to refine the planned miss by one
// flight per sample. With little clock left it goes on at once.
nlohmann::json BotPlayer::_wait_sample(Game& game) {
    if (game.turns().phase() != TurnPhase::MOVE) return _idle();
    if (_miss.active && !_miss.done) _miss_step(game);
    if (_turn_ticks < _ready_tick && time_left(game) > PACE_SPARE + 1.0) return _idle();
    if (!plan) {
        _state = State::DONE;
        return _command("skip", nlohmann::json::array());
    }
    if (plan->unit) {
        _state = State::SWITCH;
        _counter = SWITCH_TICKS;
        return _idle();
    }
    _state = State::PICKED;
    _counter = _aim_ticks(game);
    return _command("spell", nlohmann::json::array({plan->slot}));
}

// Cycles through the units until the planned minion is selected, on even counts only, so an idle
// sample lies between two cycles. The counter bounds the search; if it runs out, the turn is
// skipped.
nlohmann::json BotPlayer::_switch_sample(Game& game) {
    Node* unit = plan ? plan->unit.get() : nullptr;
    if (!unit || game.turns().phase() != TurnPhase::MOVE) {
        const bool in_move = game.turns().phase() == TurnPhase::MOVE;
        plan.reset();
        _state = State::DONE;
        return in_move ? _command("skip", nlohmann::json::array()) : _idle();
    }
    if (game.unit_control().selected() != unit) {
        if (--_counter <= 0) {
            _state = State::DONE;
            return _command("skip", nlohmann::json::array());
        }
        return (_counter % 2 == 0) ? _command("cycle", nlohmann::json::array()) : _idle();
    }
    SpellbookPanel* bar = game.state().spell_panel;
    // A minion's option carries slot -1, so the slot is found by spell id in the bar now shown. If
    // an id appears twice the later slot wins.
    int slot = -1;
    if (bar)
        for (size_t i = 0; i < bar->spells.size(); ++i)
            if (bar->spells[i] && plan->spell && bar->spells[i]->spell_id == plan->spell->spell_id)
                slot = static_cast<int>(i);
    if (slot < 0) {
        _state = State::DONE;
        return _command("skip", nlohmann::json::array());
    }
    _state = State::PICKED;
    _counter = _aim_ticks(game);
    return _command("spell", nlohmann::json::array({slot}));
}

nlohmann::json BotPlayer::_picked_sample(Game& game) {
    if (--_counter > 0) return _idle();
    // If the pick did not lead to an aim, the plan is dropped. A skip is sent only in MOVE; in any
    // other phase the bot just idles.
    if (game.turns().phase() != TurnPhase::AIM || !plan) {
        const bool in_move = game.turns().phase() == TurnPhase::MOVE;
        if (debug_on()) Log::info("BOT ", index, ": the pick did not open an aim; skipping");
        plan.reset();
        _state = State::DONE;
        return in_move ? _command("skip", nlohmann::json::array()) : _idle();
    }
    if (plan->is_click()) {
        _aim = plan->point;
        _state = State::CLICK_UP;
        return _press();
    }
    // An arrow spell needs its target clicked before the throw. The aim for the throw is saved
    // here and brought back in ARROW_CAST.
    if (plan->arrow_target && game.click_mode() == Game::ARROW) {
        _saved_aim = _aim;
        _aim = {std::round(plan->arrow_target->x), std::round(plan->arrow_target->y)};
        _state = State::ARROW_UP;
        return _press();
    }
    return _begin_charge(game);
}

nlohmann::json BotPlayer::_begin_charge(Game& game) {
    const int inc = std::max(1, plan ? plan->increments : 1);
    // A search still under way may stand on an angle that would hit the bot itself, so that offset
    // is dropped and the throw goes as planned.
    if (_miss.active && !_miss.done && _hurts_me(game, _miss.land)) _miss.best = 0.0;
    if (_miss.active && _miss.best != 0.0 && plan && plan->angle) {
        const double a = *plan->angle + _miss.best;
        const Point2 from = _think->has_ctx ? _think->ctx.from : _aim;
        // Only the direction from the launch point matters, so the aim is set AIM_REACH away along
        // the turned angle; being far off keeps the rounding to whole pixels from bending it much.
        _aim = {std::round(from.x + DetMath::cos(a) * AIM_REACH), std::round(from.y + DetMath::sin(a) * AIM_REACH)};
    }
    _pending = inc;
    _state = State::CHARGE;
    // At 60 increments a second, 90 need 1.5 seconds. If that would eat into PACE_SPARE, the
    // charge is cut to one sample.
    _counter = (time_left(game) - inc / 60.0 < PACE_SPARE) ? 1 : inc;
    return _idle();
}

// A gate still asking for its click gets up to GATE_TRIES more attempts. Otherwise idle samples
// are counted, and the exact comparisons send the cancel and the skip once each rather than on
// every sample.
nlohmann::json BotPlayer::_done_sample(Game& game) {
    if (_gate_mode(game) && _gate_retries < GATE_TRIES) {
        ++_gate_retries;
        _state = State::THINK;
        _counter = GATE_WAIT;
        _done_idle = 0;
        return _idle();
    }
    if (game.turns().phase() == TurnPhase::MOVE || game.turns().phase() == TurnPhase::AIM) {
        ++_done_idle;
        if (_done_idle == DONE_PATIENCE) {
            nlohmann::json s = _idle();
            s[0] = SimInput::CANCEL_AIM;
            s[1] = SimInput::CANCEL_AIM;
            return s;
        }
        if (_done_idle == SKIP_AFTER) return _command("skip", nlohmann::json::array());
        return _idle();
    }
    _done_idle = 0;
    return _idle();
}

// The draw is made even when the short clock overrides it, so time pressure does not shift the
// later random numbers.
int BotPlayer::_aim_ticks(const Game& game) {
    const Pace& p = pace_of(difficulty);
    const int n = static_cast<int>(_pace.range_int(p.aim_lo, p.aim_hi));
    return time_left(game) < PACE_SPARE + 2.0 ? 3 : n;
}

// Finds a landing place for the gate in two passes: a cheap score for a column every 24 pixels,
// then a full check of the best ones. Returns nothing without terrain, a player or a valid spot.
std::optional<Point2> BotPlayer::_gate_spot(Game& game) {
    PixelTerrain* t = game.pixel_terrain();
    const Player* w = game.player(index);
    if (!t || !w) return std::nullopt;
    const double surface = BotEval::surface_y(game, *t);
    const Point2 me = centre(game, *w);
    const double x0 = std::clamp(me.x, 64.0, std::max(64.0, t->width - 64.0));
    const std::vector<Point2> foes = _think->_foe_centres(game);
    struct Cand {
        int x, ground;
        double rough;
    };
    std::vector<Cand> cands;
    for (int x = 64; x <= t->width - 64; x += 24) {
        int ground = -1;
        for (int y = 64; y < surface; y += 2)
            if (t->is_solid(x, y)) {
                ground = y;
                break;
            }
        // Drops both columns with no ground above the surface, where the value is still -1, and
        // those already solid at the top row scanned.
        if (ground <= 64) continue;
        // Distance costs little: a column 500 pixels away loses 10 points.
        const double rough =
            _think->_gate_score(game, {static_cast<double>(x), static_cast<double>(ground)}, foes, false) -
            0.02 * std::fabs(x - x0);
        cands.push_back({x, ground, rough});
    }
    // Stable, so equal scores keep their left-to-right order and the result does not depend on the
    // sort.
    std::stable_sort(cands.begin(), cands.end(), [](const Cand& a, const Cand& b) { return a.rough > b.rough; });
    PixelMover probe;
    probe.terrain = ObjectRef<PixelTerrain>(t);
    probe.radius = SpawnRules::DISC_RADIUS;
    std::optional<Point2> best;
    double best_score = -std::numeric_limits<double>::infinity();
    int scored = 0;
    for (const Cand& c : cands) {
        // Only spots that pass every check count toward the limit; rejected ones make room for the
        // next in line.
        if (scored >= BotThinking::GATE_CANDIDATES) break;
        const int y = BotThinking::_quick_landing(probe, c.x, c.ground, t->height);
        if (y < 0 || y == 64) continue;
        const Point2 feet{static_cast<double>(c.x), static_cast<double>(y)};
        if (!BotThinking::gate_spot_valid(game, *w, feet)) continue;
        ++scored;
        // The danger of being dunked weighs heavily: a risk of 0.5 costs 35 points, as much as
        // 1750 pixels of distance.
        const double score = _think->_gate_score(game, feet, foes, false) - 0.02 * std::fabs(c.x - x0) -
                             70.0 * BotEval::dunk_risk(game, {feet.x, feet.y - 16.0}, 32.0, false);
        if (score > best_score) {
            best_score = score;
            best = feet;
        }
    }
    return best;
}

// --- the planned miss ------------------------------------------------------------------------

bool BotPlayer::_hurts_me(const Game& game, std::optional<Point2> land) const {
    // An unknown landing counts as harmful, so a miss that hits nothing is not accepted by the
    // search.
    if (!land || !plan || !plan->spell) return true;
    const Player* w = game.player(index);
    if (!w) return false;
    const Point2 c = centre(game, *w);
    const double r = w->mover ? w->mover->radius : UnitMask::DEFAULT_RADIUS;
    const double d = DetMath::sqrt((land->x - c.x) * (land->x - c.x) + (land->y - c.y) * (land->y - c.y));
    // Measured to the edge of the body: a blast of 40 and a body of 16 rule out landings nearer
    // than 56 pixels plus the margin.
    return d < plan->spell->explosion_radius + r + SELF_MARGIN;
}

// Decides whether this throw is to miss, and by how much. Only the bot's own throws with a known
// landing qualify; every early return leaves the search inactive, so the throw goes exactly as
// planned.
void BotPlayer::_miss_begin(Game& game) {
    _miss = MissSearch{};
    const double px = pace_of(difficulty).miss_px;
    if (level <= 0 || !(px > 0.0) || !plan || !plan->spell || plan->unit || !plan->land || plan->kind != "throw" ||
        !_think->has_ctx || _think->ctx.discs.empty())
        return;
    // The size comes from a bell curve around 0, so small misses are the commonest, and those
    // under 2 pixels are not worth a search. The side is drawn apart from it.
    const double wanted = std::fabs(_pace.normal(0.0, px));
    if (wanted < 2.0) return;
    _miss.active = true;
    _miss.done = false;
    _miss.wanted = wanted;
    _miss.sign = _pace.next_real() < 0.5 ? 1.0 : -1.0;
    _miss.land = plan->land;
    (void)game;
}

// Tries one turned angle per call, looking for the one that lands about `wanted` pixels from the
// planned point. The offset grows by 1.8 times until a flight lands too far off, then the gap is
// halved.
void BotPlayer::_miss_step(Game& game) {
    MissSearch& m = _miss;
    const PixelTerrain* terrain = game.pixel_terrain();
    if (!plan || !plan->angle || !plan->land || !plan->spell || !terrain || !_think->has_ctx) {
        m.done = true;
        m.best = 0.0;
        return;
    }
    ++m.tries;
    double offset;
    if (!m.high) {
        offset = m.step;
        m.step *= 1.8;
    } else {
        // With 0.010 too small and 0.018 too large, 0.014 is flown next, and its result replaces
        // one of the two bounds.
        offset = (m.low + *m.high) / 2.0;
    }
    const BotThinking::Ctx& ctx = _think->ctx;
    const double angle = *plan->angle + offset * m.sign;
    const BotFlight f =
        BotSpecial::is_bomb(plan->spell->spell_id)
            ? BotSpecial::bomb_fly(*terrain, ctx.from, angle, plan->speed, *plan->spell, ctx.discs, ctx.discs_no_owner)
            : BotAim::fly(*terrain, ctx.from, angle, plan->speed, ctx.discs, ctx.shooter,
                          BotAim::contact_radius(plan->spell.get()), BotAim::gravity_of(plan->spell.get()),
                          plan->spell.get(), nullptr, plan->arrow_target);
    const bool lands = !f.hit.empty();
    // A flight that hits nothing gets a huge distance, so it becomes the upper bound and the
    // search turns back toward smaller angles.
    const double dev = lands ? DetMath::sqrt((f.land.x - plan->land->x) * (f.land.x - plan->land->x) +
                                             (f.land.y - plan->land->y) * (f.land.y - plan->land->y))
                             : 1.0e9;
    if (dev >= m.wanted) {
        m.high = offset;
        m.high_land = lands ? std::optional<Point2>(f.land) : std::nullopt;
    } else {
        m.low = offset;
        m.low_land = f.land;
    }
    m.best = (m.high ? *m.high : m.low) * m.sign;
    // The landing has to match the bound chosen for `best`, since _hurts_me judges that throw by
    // it. An upper bound that hit nothing leaves it empty.
    m.land = m.high ? m.high_land : (m.low_land ? m.low_land : plan->land);
    if (m.tries >= MISS_TRIES || (m.high && *m.high - m.low < 0.0005)) {
        m.done = true;
        if (_hurts_me(game, m.land)) {
            // If the found miss would hurt the bot, the search starts over once on the other side
            // with the same size. `turned` stops it from switching for ever; a second failure
            // gives up the miss.
            if (!m.turned) {
                const double wanted = m.wanted;
                const double sign = -m.sign;
                m = MissSearch{};
                m.active = true;
                m.done = false;
                m.wanted = wanted;
                m.sign = sign;
                m.turned = true;
                m.land = plan->land;
            } else {
                m.best = 0.0;
            }
        }
    }
}

}  // namespace qel
