/*
 * Lays out a turn's search as a queue of jobs, works through it in budgeted calls and settles on
 * one option as the bot's plan. _begin_thinking has to run first, because it fills ctx, the
 * snapshot of positions and units that the later steps read, and queues the jobs. _think_one then
 * carries on with a running solver, else with the job in resume, else starts the next queued job.
 * Finished searches go through _keep, which ranks them into best and safe. _conclude chooses
 * between those two, may swap in an escape or a Gate, and flies the chosen throw again from the
 * rounded aim point.
 */
#include "bot/BotThinking.h"

#include <algorithm>
#include <cmath>

#include "bot/BotBoulderRun.h"
#include "bot/BotPlayer.h"
#include "bot/BotSpecial.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "combat/UnitRef.h"
#include "match/MatchCombat.h"
#include "match/Game.h"
#include "match/SpellbookPanel.h"
#include "platform/log/Log.h"

namespace qel {

namespace {

double dist(Point2 a, Point2 b) { return DetMath::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

bool one_of(int id, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

}  // namespace

// Worth of each summon spell; spells it lacks are never summoned.
double BotThinking::summon_worth(int id) {
    // The worth serves as both value and rank of a summon option, so it competes directly with
    // throws. Spell 6 ranks 35: a ball of value 33 that lands right on the foe ranks 33 + 3 = 36
    // and beats it.
    static constexpr std::pair<int, double> WORTH[] = {
        {6, 35},  {23, 80}, {32, 30}, {33, 45}, {42, 45}, {44, 40}, {47, 85}, {56, 30},  {57, 55},  {59, 80}, {64, 30},
        {65, 55}, {67, 40}, {76, 25}, {77, 60}, {79, 25}, {90, 35}, {92, 45}, {104, 25}, {107, 70}, {118, 70}};
    for (const auto& [k, v] : WORTH)
        if (k == id) return v;
    // Zero keeps the spell out of the summon kind in kind_of, where it falls through to the test
    // for a plain ball.
    return 0.0;
}

double BotThinking::tower_pool(int id) {
    // These ids are also in kind_of's shield list and the two must agree: an id added only here
    // never becomes a shield job, and one added only there scores 0 in _shield_value.
    static constexpr std::pair<int, double> POOLS[] = {{2, 25},  {31, 100}, {55, 75}, {60, 75},
                                                       {81, 75}, {91, 75},  {114, 75}};
    for (const auto& [k, v] : POOLS)
        if (k == id) return v;
    return 0.0;
}

// The towers left out, 31, 60 and 81, have their value scaled by TOWER_KEEP in _shield_value.
bool BotThinking::reusable_tower(int id) { return one_of(id, {2, 55, 91, 114}); }

bool BotThinking::tower_fits(const Game& game, const Player& unit, const Spell& spell) const {
    auto* mc = dynamic_cast<MatchCombat*>(game.ports().services.get());
    // Without a MatchCombat behind the services port no placement can be tested, so every tower
    // spell is then worth nothing.
    if (!mc) return false;
    Combat& combat = mc->combat();
    return combat.towers._is_tower_placement_valid(UnitRef(const_cast<Player*>(&unit)),
                                                   _tower_shapes.of(combat, spell));
}

void BotThinking::clear() {
    has_ctx = false;
    // A fresh Ctx also drops the occ and bomb_flights caches, which belong to one snapshot of the
    // match.
    ctx = Ctx{};
    jobs.clear();
    solver.reset();
    resume.reset();
    best.reset();
    safe.reset();
    jobs_done = 0;
    tried_shields.clear();
    // -2 matches no job, since -1 already stands for a job without a foe.
    last_summon_foe = -2;
    boulder_bests.clear();
}

// Leaves ctx, best and safe in place, so _conclude can still choose among the options found so
// far.
void BotThinking::drop_work() {
    jobs.clear();
    solver.reset();
    resume.reset();
}

// Gives null for an empty seat and for a player being freed. Thinking is spread over several
// calls, so callers ask again each time instead of holding on to the pointer.
Player* BotThinking::_wendrel(const Game& game) const {
    Player* p = game.player(_bot.index);
    return (p && !p->is_being_freed()) ? p : nullptr;
}

bool BotThinking::_refused(const Game& game, const Spell& spell, std::string* reason) const {
    if (game.ports().services && game.ports().services->is_cooling_down(game, _bot.index, spell)) {
        if (reason) *reason = "recharging";
        return true;
    }
    // An empty string means the cast is allowed; any other text is the reason that ends up in the
    // bot's why.
    const std::string r = game.cast_rules().refusal(&spell, _wendrel(game));
    if (!r.empty()) {
        if (reason) *reason = r;
        return true;
    }
    return false;
}

std::string BotThinking::kind_of(const Spell& spell, int level) {
    const int id = spell.spell_id;
    // The first match decides. The id tests stand ahead of the can_fly test at the end, so from
    // level 1 a spell with its own planner never turns into a plain ball.
    if (level >= 1) {
        if (id == 29) return "boulder";
        if (id == 97) return "maelstrom";
        if (one_of(id, {20, 21, 58, 61, 73})) return "volley";
        if (id == 24) return "pebble";
        if (id == 68) return "aura";
        if (id == 100) return "deluge";
        if (one_of(id, {110, 13, 51})) return "arrow";
        if (one_of(id, {86, 149})) return "whip";
        if (id == 50) return "fan";
        if (one_of(id, {36, 126})) return "shock";
        if (one_of(id, {18, 102})) return "spray";
        if (id == 26) return "quake";
        if (one_of(id, {14, 15, 19, 40, 49, 63, 85, 89, 103})) return "bomb";
        if (one_of(id, {135, 38, 2, 31, 55, 60, 81, 91, 114})) return "shield";
        if (spell.summon_creature && summon_worth(id) > 0.0) return "summon";
    }
    // At level 0 this is the only way to a job, and only FIRE_BALL passes.
    if (BotAim::can_fly(&spell) && (level >= 1 || id == BotPlayer::FIRE_BALL)) return "ball";
    return "";
}

double BotThinking::_threat(const Game& game, int me) const {
    const Player* w = game.player(me);
    if (!w) return 0.0;
    const Point2 c = BotPlayer::centre(game, *w);
    // A sum over everything hostile in range, each foe and each minion with its own weight and
    // range. Two foes within 1100 and one hostile minion within 260 give 35 + 35 + 15 = 85.
    double t = 0.0;
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        if (s == me || !p || BotEval::ally(game, s, me) || game.player_dead(s) || p->sunk) continue;
        if (dist(BotPlayer::centre(game, *p), c) <= THREAT_FOE_RANGE) t += THREAT_FOE;
    }
    for (const Creature* m : game.state().creatures) {
        // Dead creatures still in the list and planted trees pose no threat.
        if (!m || m->creature_hp <= 0 || m->creature_type_id == PLANTED_TREE) continue;
        if (m->owner_player_index == me || BotEval::ally(game, m->owner_player_index, me)) continue;
        if (dist(BotPlayer::centre(game, *m), c) <= THREAT_MINION_RANGE) t += THREAT_MINION;
    }
    return t;
}

double BotThinking::_shield_value(const Game& game, int me, const Spell& spell) const {
    const Player* w = game.player(me);
    if (!w || w->is_in_tower) return 0.0;
    const double t = _threat(game, me);
    // No threat means no shield at all, however low the hit points are.
    if (t <= 0.0) return 0.0;
    double urgency = w->hp <= LOW_HP ? URGENT : 1.0;
    // Tested second so that it overrides URGENT. With a threat of 85, 100 hit points give 1.8 (at
    // most 110, but above 85), while 80 hit points give 3.0.
    if (w->hp <= t) urgency = DIRE;
    if (spell.spell_id == ABSORB_SHIELD) {
        // A shield that still holds makes a second one worthless.
        if (w->shield_hp > 0) return 0.0;
        // The shield counts for no more than the threat it could meet. With threat 85 and urgency
        // 1.8 this is min(50, 85) * 0.6 * 1.8 = 54.
        return std::min(SHIELD_ABSORB, t) * SHIELD_WEIGHT * urgency;
    }
    if (const double pool = tower_pool(spell.spell_id); pool > 0.0) {
        if (w->flight_active || !tower_fits(game, *w, spell)) return 0.0;
        // A tower is credited with at most TOWER_TURNS turns of the present threat. For spell 60
        // at threat 35 and urgency 1: min(75, 52.5) * 0.6 = 31.5, then * 0.7 = 22.05 because it is
        // not reusable.
        double v = std::min(pool, TOWER_TURNS * t) * SHIELD_WEIGHT * urgency;
        if (!reusable_tower(spell.spell_id)) v *= TOWER_KEEP;
        return v;
    }
    if (spell.spell_id == WIND_SHIELD) {
        // One deflector of its own is enough; while it is active another adds nothing.
        if (auto* mc = dynamic_cast<MatchCombat*>(game.ports().services.get()))
            for (const auto& d : mc->combat().deflectors.active_deflectors)
                if (d && d->owner_index == me) return 0.0;
        const Point2 c = BotPlayer::centre(game, *w);
        double v = (t * WIND_TURNS * 0.3 + 40.0 * _bot.ground()._risk(game, *w, c)) * urgency;
        // The exact comparison holds because urgency is only ever assigned constants. With threat
        // 35 and no ground risk the value is 35 * 3 * 0.3 = 31.5, halved to 15.75 when there is no
        // urgency.
        if (urgency == 1.0) v *= WIND_SAVE;
        return v;
    }
    return 0.0;
}

// Probes a ring of 32 points just outside the body and sorts each into rock, unit or open. It
// reads ctx.units, so the context must be filled before the call.
std::string BotThinking::_sealed(const Game& game, int me) {
    sealed_units_met = 0;
    const Player* w = game.player(me);
    const PixelTerrain* t = game.pixel_terrain();
    if (!w || !t || w->is_in_tower) return "";
    const Point2 c = BotPlayer::centre(game, *w);
    const double r = (w->mover ? w->mover->radius : 16) + SEAL_GAP;
    int open = 0, units = 0;
    for (int k = 0; k < SEAL_PROBES; ++k) {
        const double a = DetMath::TAU * k / SEAL_PROBES;
        const double x = c.x + DetMath::cos(a) * r, y = c.y + DetMath::sin(a) * r;
        if (t->is_solid(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)))) continue;
        bool in_unit = false;
        for (const BotUnit& u : ctx.units) {
            // The bot's own wendrel is left out, or its own body could count as an obstacle on the
            // ring.
            if (u.owner == me && u.wendrel) continue;
            if (dist(u.pos, {x, y}) < u.size / 2.0) in_unit = true;
        }
        if (in_unit) ++units;
        else ++open;
    }
    // Up to 3 open probes still count as sealed. One probe inside a unit is enough to answer
    // "unit": 20 in rock, 9 in units and 3 open gives "unit", while 29 in rock and 3 open gives
    // "rock".
    if (open <= SEAL_OPEN) return units > 0 ? "unit" : "rock";
    // Only an unsealed result leaves a count behind; _conclude uses it to decide whether the
    // costlier _boxed test is worth running.
    sealed_units_met = units;
    return "";
}

std::vector<int> BotThinking::_foes(const Game& game) const {
    std::vector<std::pair<double, int>> order;
    for (int s = 0; s < game.seat_count(); ++s) {
        const Player* p = game.player(s);
        if (s == _bot.index || !p || p->is_being_freed() || BotEval::ally(game, s, _bot.index) || game.player_dead(s) ||
            p->sunk)
            continue;
        order.emplace_back(dist(BotPlayer::centre(game, *p), ctx.from), s);
    }
    // Nearest first, and the stable sort keeps seat order among equal distances so the choice is
    // repeatable. Seats 1, 2 and 3 at distances 300, 120 and 500 give 2, then 1, as FOCUS is 2.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> out;
    for (size_t i = 0; i < order.size() && i < FOCUS; ++i) out.push_back(order[i].second);
    return out;
}

// Erasing moves the entries behind it, so no iterator into ctx.units may be kept across this call;
// _run_steps looks its foe's unit up afresh for that reason.
void BotThinking::drop_vanished_units() {
    ctx.units.erase(std::remove_if(ctx.units.begin(), ctx.units.end(), [](const BotUnit& u) { return !u.node; }),
                    ctx.units.end());
}

void BotThinking::_begin_thinking(Game& game) {
    clear();
    _bot.plan.reset();
    // why is written ahead of the checks that may return, so an early exit already carries a
    // fitting reason.
    _bot.why = "no wendrel to play";
    Player* w = _wendrel(game);
    if (!w || game.player_dead(_bot.index)) return;
    if (w->sunk || w->sinking || game.unit_control().selected()) {
        _bot.why = (w->sunk || w->sinking) ? "in the water" : "another unit is selected";
        return;
    }
    const PixelTerrain* terrain = game.pixel_terrain();
    SpellbookPanel* bar = game.state().spell_panel;
    if (!bar || !terrain || !terrain->terrain_image) {
        _bot.why = "no spell bar or land";
        return;
    }
    // The context.
    ctx.from = BotPlayer::centre(game, *w);
    ctx.discs = UnitMask::discs(game.match_surface(), w->is_in_tower ? &w->unit_surface() : nullptr);
    ctx.units = BotEval::units(game);
    // The shooter's position is floored to whole pixels, while ctx.from keeps its fraction. A
    // wendrel without a mover gets a radius of 16, as in _sealed.
    ctx.shooter = {std::floor(ctx.from.x), std::floor(ctx.from.y),
                   w->mover ? static_cast<double>(w->mover->radius) : 16.0};
    ctx.discs_no_owner = UnitMask::discs(game.match_surface(), &w->unit_surface());
    has_ctx = true;
    _bot.why = "no spell it can throw";
    // Sealed in: an escape at once, and no jobs.
    if (_bot.level >= 1) {
        // When _escape finds nothing the bot is not left idle: the ordinary jobs are laid as if it
        // were free.
        const std::string trap = _sealed(game, _bot.index);
        if (!trap.empty()) {
            if (std::optional<BotOption> out = _escape(game, trap)) {
                best = out;
                _bot.why = "sealed in: " + (out->spell ? out->spell->spell_name : std::string());
                return;
            }
        }
    }
    const std::vector<int> foes = _foes(game);
    bool laid_any = false;
    for (size_t slot = 0; slot < bar->spells.size(); ++slot) {
        const SpellPtr& spell = bar->spells[slot];
        if (!spell) continue;
        const std::string kind = kind_of(*spell, _bot.level);
        if (kind.empty()) continue;
        // Only a count of exactly 0 blocks the spell; a slot beyond the end of charges_remaining
        // counts as usable.
        if (slot < bar->charges_remaining.size() && bar->charges_remaining[slot] == 0) continue;
        std::string reason;
        if (_refused(game, *spell, &reason)) {
            _bot.why = "its spell is refused: " + reason;
            continue;
        }
        // Jobs of the kinds this thinking evaluates; the others stay unused.
        static const std::vector<std::string> KNOWN = {"ball",   "shield", "quake",     "arrow",  "volley", "aura",
                                                       "deluge", "shock",  "maelstrom", "bomb",   "summon", "pebble",
                                                       "whip",   "fan",    "spray",     "boulder"};
        // A new kind in kind_of has to be added to KNOWN as well, or its spells are passed over
        // without a reason in why.
        if (std::find(KNOWN.begin(), KNOWN.end(), kind) == KNOWN.end()) continue;
        if (!laid_any) _bot.why = "nothing it throws comes down anywhere";
        laid_any = true;
        if (kind == "shield") {
            // A shield needs a single job, not one per foe. Its foe may be -1, which _think_one
            // lets through without a seat check.
            jobs.push_back({static_cast<int>(slot), spell, foes.empty() ? -1 : foes.front(), kind, 0});
            continue;
        }
        // The number of slices one foe's search is cut into, each queued as its own job. With two
        // foes an arrow makes 8 jobs and a bomb 128.
        const int parts = kind == "arrow"                      ? 4
                          : kind == "bomb"                     ? 64
                          : kind == "boulder"                  ? BotSpecial::BOULDER_PARTS
                          : (kind == "fan" || kind == "spray") ? 5
                                                               : 1;
        for (int foe : foes) {
            for (int part = 0; part < parts; ++part) jobs.push_back({static_cast<int>(slot), spell, foe, kind, part});
            // Must be queued behind the boulder parts of the same foe: jobs run front to back, and
            // the refinement starts from the best plan those parts left in boulder_bests.
            if (kind == "boulder") jobs.push_back({static_cast<int>(slot), spell, foe, "boulder_refine", 0});
        }
    }
    if (_bot.level >= 1) _minion_options(game, foes);
}

void BotThinking::_keep(BotOption option, const Job& job, double rank) {
    option.rank = rank;
    option.slot = job.slot;
    option.spell = job.spell;
    option.target = job.foe;
    // Strictly greater, so on equal ranks the option kept first stays and the order of the queue
    // breaks ties.
    if (!best || rank > best->rank) best = option;
    // Rank and value can disagree. A ball of value -1 with no miss ranks 2 and becomes best, while
    // one of value 1 with a miss as long as the distance ranks 1 and is kept here.
    if (option.value >= 0.0 && (!safe || rank > safe->rank)) safe = option;
}

void BotThinking::_think_one(Game& game, int64_t budget_usec) {
    // Unfinished work goes ahead of the queue, so at most one job is in progress and no new one
    // starts before it ends.
    if (solver) {
        _finish_throw(game, budget_usec);
        return;
    }
    if (resume) {
        _run_steps(game, budget_usec);
        return;
    }
    if (jobs.empty()) return;
    const Job job = jobs.front();
    jobs.pop_front();
    ++jobs_done;
    // The match goes on while jobs wait, so the foe may have left since the job was queued.
    if (job.foe >= 0) {
        const Player* foe = game.player(job.foe);
        if (!foe || foe->is_being_freed()) return;
    }
    Player* w = _wendrel(game);
    if (!w || !job.spell) return;
    if (job.kind == "shield") {
        if (std::find(tried_shields.begin(), tried_shields.end(), job.spell->spell_id) != tried_shields.end()) return;
        // Noted before the value is known, so a worthless shield held in a second slot is not
        // worked out again. The slot plays no part in the value.
        tried_shields.push_back(job.spell->spell_id);
        const double v = _shield_value(game, _bot.index, *job.spell);
        if (v <= 0.0) return;
        BotOption o;
        o.kind = "click";
        o.point = {std::round(ctx.from.x), std::round(ctx.from.y)};
        o.defend = true;
        o.value = v;
        _keep(o, job, v);
        return;
    }
    if (job.kind == "summon") {
        if (job.foe == last_summon_foe) return;
        last_summon_foe = job.foe;
        if (!game.player(job.foe)) return;
        resume = Resume{job, 0, BotPlan{}, BotAim::Occ{}, std::nullopt, nullptr};
        _run_steps(game, budget_usec);
        return;
    }
    if (job.kind == "boulder" || job.kind == "boulder_refine") {
        if (!game.player(job.foe)) return;
        auto mine =
            std::find_if(boulder_bests.begin(), boulder_bests.end(), [&](const auto& e) { return e.first == job.foe; });
        if (job.kind == "boulder") {
            resume = Resume{job, 0, BotPlan{}, BotAim::Occ{}, std::nullopt, nullptr};
            _run_steps(game, budget_usec);
            return;
        }
        // No entry means that none of the search parts found a usable throw at this foe, so there
        // is nothing to refine.
        if (mine == boulder_bests.end()) return;
        // The foe's search result; inside this block the name hides the member best.
        const BotPlan& best = mine->second;
        const PixelTerrain* t = game.pixel_terrain();
        if (!t || !best.ok || !best.angle) return;
        // The search plan travels along in the Resume because _run_steps needs its angle and speed
        // to restart the flight if the terrain changes.
        resume = Resume{job, 0, best, BotAim::Occ{}, std::nullopt, _boulder_run(*t, best, w)};
        _run_steps(game, budget_usec);
        return;
    }
    if (job.kind == "quake") {
        double worth = 0.0;
        for (int s = 0; s < game.seat_count(); ++s) {
            const Player* p = game.player(s);
            if (!p || game.player_dead(s) || !p->is_in_tower) continue;
            const bool own = s == _bot.index || BotEval::ally(game, s, _bot.index);
            // Each living player in a tower counts 30, for the cast if a foe and against it if the
            // bot or an ally. One foe and the bot itself in towers cancel to 0 and no option is
            // made; two foes and the bot leave 30.
            worth += own ? -QUAKE_WORTH : QUAKE_WORTH;
        }
        if (worth <= 0.0) return;
        BotOption o;
        o.kind = "click";
        o.point = {std::round(ctx.from.x), std::round(ctx.from.y)};
        o.value = worth;
        _keep(o, job, worth);
        return;
    }
    static const std::vector<std::string> PLANNED = {"arrow",  "bomb",      "pebble", "whip", "volley", "aura",
                                                     "deluge", "maelstrom", "shock",  "fan",  "spray"};
    if (std::find(PLANNED.begin(), PLANNED.end(), job.kind) != PLANNED.end()) {
        const Player* foe = game.player(job.foe);
        if (!foe) return;
        const auto it =
            std::find_if(ctx.units.begin(), ctx.units.end(), [&](const BotUnit& u) { return u.node.get() == foe; });
        // Plans are made against the units of the snapshot, so a foe that is not in it cannot be
        // planned for.
        if (it == ctx.units.end()) return;
        const BotUnit& fu = *it;
        BotPlan p;
        // These three are searched in steps through resume; the kinds below finish within this
        // call. The bomb parts share ctx.occ and ctx.bomb_flights, which last until clear.
        if (job.kind == "arrow" || job.kind == "fan" || job.kind == "spray") {
            resume = Resume{job, 0, BotPlan{}, BotAim::Occ{}, std::nullopt, nullptr};
            _run_steps(game, budget_usec);
            return;
        } else if (job.kind == "bomb")
            p = BotSpecial::bomb_search(game, _bot.index, *job.spell, ctx.from, fu, ctx.discs, ctx.discs_no_owner,
                                        ctx.units, job.part, &ctx.occ, &ctx.bomb_flights);
        else if (job.kind == "pebble")
            p = BotSpecial::pebble_plan(game, _bot.index, ctx.from, fu, ctx.discs, ctx.shooter, ctx.units);
        else if (job.kind == "whip") {
            const auto me =
                std::find_if(ctx.units.begin(), ctx.units.end(), [&](const BotUnit& u) { return u.node.get() == w; });
            if (me == ctx.units.end()) return;
            // The bot's own wendrel takes the place of the minion here, so the whip uses the same
            // search as a minion's own spell.
            const std::optional<BotOption> o = _minion_option(game, *me, *job.spell, fu.pos);
            if (!o) return;
            _keep(*o, job, o->value);
            return;
        } else if (job.kind == "volley") p = BotSpecial::volley_plan(game, _bot.index, *job.spell, fu, ctx.units);
        else if (job.kind == "aura") p = BotSpecial::aura_plan(game, _bot.index, *job.spell, fu, ctx.units);
        else if (job.kind == "deluge") p = BotSpecial::deluge_plan(game, _bot.index, fu, ctx.units);
        else if (job.kind == "maelstrom") p = BotSpecial::maelstrom_plan(game, _bot.index, fu, ctx.units);
        else p = BotSpecial::shock_plan(game, _bot.index, ctx.from, fu, ctx.discs_no_owner, ctx.units);
        _keep_plan(p, job);
        return;
    }
    if (job.kind == "ball") {
        const Player* foe = game.player(job.foe);
        const PixelTerrain* terrain = game.pixel_terrain();
        if (!foe || !terrain) return;
        BotAim::Options opt;
        opt.discs = ctx.discs;
        opt.shooter = ctx.shooter;
        opt.probe = BotAim::contact_radius(job.spell.get());
        opt.gravity = BotAim::gravity_of(job.spell.get());
        opt.spell = job.spell;
        // A radius that is not finite would spoil the avoid distance, so it counts as 0 and only
        // SELF_MARGIN remains.
        const double radius = std::isfinite(job.spell->explosion_radius) ? job.spell->explosion_radius : 0.0;
        opt.avoid = radius + BotPlayer::SELF_MARGIN;
        solver = std::make_unique<BotAim::Solver>(*terrain, ctx.from, BotPlayer::centre(game, *foe), std::move(opt));
        // The job has already left the queue, and the solver may need several calls, so
        // _finish_throw finds its job here.
        solver_job = job;
        _finish_throw(game, budget_usec);
    }
}

void BotThinking::_keep_plan(const BotPlan& p, const Job& job) {
    if (!p.ok) return;
    BotOption o;
    // Of the kinds that come this way only arrows and bombs are charged throws; the rest are cast
    // by clicking a point.
    o.kind = (job.kind == "arrow" || job.kind == "bomb") ? "throw" : "click";
    o.point = p.point;
    o.value = p.value;
    o.land = p.land;
    o.miss = p.miss;
    o.angle = p.angle;
    o.speed = p.speed;
    o.ticks = p.ticks;
    o.hit = p.hit;
    o.arrow_target = p.arrow_target;
    double rank = p.value;
    // A shorter flight earns up to 3 points of rank, with the value left alone. An arrow of value
    // 40 that flies a quarter of its reach ranks 40 + 3 * 0.75 = 42.25.
    if (job.kind == "arrow") rank += 3.0 * (1.0 - static_cast<double>(p.ticks) / BotSpecial::arrow_reach(*job.spell));
    _keep(o, job, rank);
}

void BotThinking::_run_steps(Game& game, int64_t budget_usec) {
    if (!resume) return;
    // A reference into the optional: once resume is reset, neither r nor job may be used.
    Resume& r = *resume;
    const Job& job = r.job;
    // The foe and the seat's wendrel may have gone while the job waited.
    const Player* foe = game.player(job.foe);
    Player* w = _wendrel(game);
    if (!foe || foe->is_being_freed() || !w || !job.spell) {
        resume.reset();
        return;
    }
    const auto fu =
        std::find_if(ctx.units.begin(), ctx.units.end(), [&](const BotUnit& u) { return u.node.get() == foe; });
    const bool on_foe_unit = job.kind == "arrow" || job.kind == "fan" || job.kind == "spray";
    // Only these kinds dereference fu. Summons and boulders aim at the foe's centre and run
    // without a unit entry.
    if (on_foe_unit && fu == ctx.units.end()) {
        resume.reset();
        return;
    }
    const Point2 at = BotPlayer::centre(game, *foe);
    const int64_t start = _bot.clock.peek();
    // The first step runs whatever the budget, so even a budget of 0 moves the job forward in
    // every call.
    for (bool first = true;; first = false) {
        // Steps never wait on a counted clock: its peek stands still.
        if (!first && _bot.clock && _bot.clock.peek() - start >= budget_usec) return;
        bool more = false;
        if (job.kind == "arrow") {
            BotSpecial::arrow_step(game, _bot.index, *job.spell, ctx.from, *fu, ctx.discs, ctx.shooter, ctx.units,
                                   job.part, r.step, r.occ, r.plan);
            // r.step is still the index of the step just flown, so the last one is ARROW_ANGLES -
            // 1.
            more = r.step + 1 < BotSpecial::ARROW_ANGLES;
        } else if (job.kind == "fan") {
            more = BotSpecial::fan_step(game, _bot.index, *job.spell, ctx.from, *fu, ctx.discs, ctx.shooter, ctx.units,
                                        job.part, r.step, r.plan);
        } else if (job.kind == "spray") {
            more = BotSpecial::spray_step(game, _bot.index, *job.spell, ctx.from, *fu, ctx.discs, ctx.shooter,
                                          ctx.units, job.part, r.step, r.plan);
        } else if (job.kind == "summon") {
            more = _summon_step(game, *job.spell, at, r.step, r.spot);
        } else if (job.kind == "boulder_refine") {
            // The rock changed while the job waited: the flight starts again on it.
            const PixelTerrain* t = game.pixel_terrain();
            if (!t) {
                resume.reset();
                return;
            }
            if (r.boulder->revision() != t->revision() || r.boulder->terrain() != t)
                r.boulder = _boulder_run(*t, r.plan, w);
            // advance returns true once the flight is over, hence the negation.
            more = !r.boulder->advance(BotSpecial::BOULDER_SLICE);
        } else {
            more = BotSpecial::boulder_step(game, _bot.index, *job.spell, ctx.from, at, ctx.units, w, job.part, r.step,
                                            r.plan);
        }
        // Counted before the loop can return for lack of budget, so the next call picks up at the
        // following step and repeats none.
        ++r.step;
        if (!more) break;
    }
    // Moved out before the reset, which would otherwise destroy the plan, spot and flight that
    // _end_steps reads.
    const Resume done = std::move(r);
    resume.reset();
    _end_steps(game, done);
}

std::shared_ptr<BotBoulderRun> BotThinking::_boulder_run(const PixelTerrain& terrain, const BotPlan& best,
                                                         const Node* me) {
    // Dereferences best.angle unchecked. _think_one starts a refinement only from a plan that has
    // an angle, and a restart uses that same plan.
    return std::make_shared<BotBoulderRun>(terrain, ctx.from, *best.angle, best.speed, ctx.units, me, true, false);
}

void BotThinking::_end_steps(Game& game, const Resume& r) {
    const BotPlan& p = r.plan;
    if (r.job.kind == "boulder_refine") {
        const Player* foe = game.player(r.job.foe);
        if (!foe) return;
        // The score kept for a boulder comes from the flown re-flight together with the search
        // plan, not from the search alone.
        const BotPlan refined = BotSpecial::boulder_refined(
            game, _bot.index, *r.job.spell, BotPlayer::centre(game, *foe), ctx.units, p, r.boulder->flight());
        BotOption o;
        o.kind = "throw";
        o.value = refined.value;
        o.land = refined.land;
        o.miss = refined.miss;
        o.angle = refined.angle;
        o.speed = refined.speed;
        o.bar = refined.bar;
        o.ticks = refined.ticks;
        o.hit = refined.hit;
        _keep(o, r.job, refined.value);
        return;
    }
    if (r.job.kind == "arrow" || r.job.kind == "fan" || r.job.kind == "spray") {
        _keep_plan(p, r.job);
        return;
    }
    if (r.job.kind == "summon") {
        if (!r.spot) return;
        BotOption o;
        o.kind = "click";
        o.point = *r.spot;
        o.value = summon_worth(r.job.spell->spell_id);
        _keep(o, r.job, o.value);
        return;
    }
    // A search part makes no option by itself. It only competes by rank for the foe's entry in
    // boulder_bests, which the later refinement job turns into an option.
    if (!p.ok) return;
    auto mine =
        std::find_if(boulder_bests.begin(), boulder_bests.end(), [&](const auto& e) { return e.first == r.job.foe; });
    if (mine == boulder_bests.end()) boulder_bests.emplace_back(r.job.foe, p);
    else if (p.rank > mine->second.rank) mine->second = p;
}

void BotThinking::_finish_throw(Game& game, int64_t budget_usec) {
    if (!solver) return;
    // While the solver is unfinished it stays in place, and the next _think_one comes straight
    // back here. A negative budget is passed on as 0.
    if (!solver->step(std::max<int64_t>(0, budget_usec), _bot.clock)) return;
    // Copied, because the result lives inside the solver that the next statement destroys.
    const BotAim::Result r = solver->result;
    solver.reset();
    const Job job = solver_job;
    if (!r.ok) return;
    const Player* foe = game.player(job.foe);
    if (!foe || foe->is_being_freed()) return;
    BotOption o;
    o.kind = "throw";
    o.angle = r.angle;
    o.bar = r.bar;
    o.speed = r.speed;
    o.land = r.land;
    o.hit = r.hit;
    o.ticks = r.ticks;
    o.miss = r.miss;
    double v = 0.0;
    if (_bot.level >= 1) {
        v = BotEval::value(game, _bot.index, *job.spell, r.land, r.hit, ctx.units);
        // This spell counts only on a direct unit hit; any other landing is set to 0, even one
        // that was valued below zero.
        if (job.spell->spell_id == THORN_BALL && r.hit != "unit") v = 0.0;
    }
    o.value = v;
    double rank;
    if (_bot.level == 0) {
        // Level 0 does not weigh damage: the value stays 0 and the throw that lands closest to its
        // target wins.
        rank = -r.miss;
    } else {
        // Kept at 1 or more so the division below holds even at point-blank range. A miss of 60 at
        // a distance of 300 adds 3 * 0.8 = 2.4, enough to separate throws of similar value without
        // outweighing real differences.
        const double reach = std::max(1.0, dist(ctx.from, BotPlayer::centre(game, *foe)));
        rank = v + 3.0 * (1.0 - std::min(1.0, r.miss / reach));
    }
    _keep(o, job, rank);
}

// Finds how many charge ticks give a wanted speed by replaying the charge at 60 ticks a second.
// With the default arguments each tick adds 500 / 60, about 8.33 power, so the bar fills in about
// 120 ticks.
int BotThinking::increments_for(double speed, double power_min, double power_max, double charge_speed) {
    // A speed that is not finite, an empty power range or a charge that does not grow would make
    // the replay meaningless, so the shortest charge is returned.
    if (!std::isfinite(speed) || !(power_max > power_min) || !(charge_speed > 0.0)) return 1;
    double power = power_min;
    std::vector<int> fits;
    int nearest = 1;
    double gap = std::numeric_limits<double>::infinity();
    for (int n = 1; n <= 199; ++n) {
        power = std::min(power + charge_speed / 60.0, power_max);
        const double bar = std::clamp((power - power_min) / (power_max - power_min) * 100.0, 0.0, 100.0);
        const double s = BotAim::speed_for_bar(bar);
        if (std::fabs(s - speed) < 1e-9) fits.push_back(n);
        else if (std::fabs(s - speed) < gap) {
            gap = std::fabs(s - speed);
            nearest = n;
        }
        // At full power further ticks leave the bar unchanged and could only repeat the same
        // speed.
        if (power >= power_max) break;
    }
    // Several counts can give the same speed. The middle one leaves room on both sides: 10, 11 and
    // 12 give 11.
    if (!fits.empty()) return fits[fits.size() / 2];
    return nearest;
}

void BotThinking::_conclude(Game& game) {
    _bot.plan.reset();
    if (!best) return;
    std::optional<BotOption> pick = best;
    // From level 1 a plan that does more harm than good is dropped for the best harmless option,
    // and with none of those the bot makes no plan.
    if (_bot.level >= 1 && pick->value < 0.0) {
        pick = safe;
        if (!pick) {
            _bot.why = "every throw would hurt it more than them";
            return;
        }
    }
    Player* me = _wendrel(game);
    // The cheap checks come first, so _boxed runs only if at least 4 of the ring probes met a
    // unit. A pick worth 800 or more is left alone.
    if (_bot.level >= 2 && me && !me->is_in_tower && sealed_units_met >= BOX_UNITS && pick->value < ESCAPE_WORTH &&
        _boxed(game)) {
        if (std::optional<BotOption> out = _escape(game, "unit")) {
            pick = out;
            _bot.why = "boxed in: " + (out->spell ? out->spell->spell_name : std::string());
        }
    }
    // The count is used up here, so a later conclusion does not act on an old ring probe.
    if (_bot.level >= 2) sealed_units_met = 0;
    if (_bot.level >= 2 && me && !me->is_in_tower && pick->value < ESCAPE_WORTH &&
        _bot.ground()._hazard_cost(game, BotPlayer::centre(game, *me).x) >= HAZARD_FLEE) {
        BotGround& g = _bot.ground();
        bool walk_out = false;
        if (me->mover && me->mover->on_ground && _bot.moved < 8) {
            const std::optional<BotJump> jump = g._best_jump(game);
            // Either a better standing place or a jump with enough gain will do; the Gate is then
            // not even looked up, and the pick stays as it was.
            walk_out =
                g._spot_gain(game) >= BotGround::SPOT_MOVE_GAIN || (jump && jump->gain >= BotGround::SPOT_MOVE_GAIN);
        }
        const auto gate = walk_out ? std::nullopt : _ready_spell(game, BotPlayer::GATE_ID);
        if (gate)
            if (const std::optional<Point2> spot = _safe_gate_spot(game)) {
                pick = _own_click(*gate, *spot, 850.0);
                _bot.why = "out of the way of the armageddon: Arcane Gate";
            }
    }
    _bot.plan = pick;
    _bot._miss = BotPlayer::MissSearch{};
    BotOption& plan = *_bot.plan;
    // A click has no flight: its aim is the point itself, and the charge count, re-flight and miss
    // search below are for throws only.
    if (plan.is_click()) {
        plan.increments = 2;
        _bot._aim = plan.point;
        return;
    }
    const Player* w = _wendrel(game);
    // Without a wendrel the default power range in the declaration of increments_for applies.
    plan.increments =
        w ? increments_for(plan.speed, w->POWER_MIN, w->POWER_MAX, w->CHARGE_SPEED) : increments_for(plan.speed);
    const double a = plan.angle.value_or(0.0);
    // Rounding to whole pixels turns the throw slightly. An offset of (30.4, 12.6) from a
    // whole-pixel start becomes (30, 13), and the angle goes from about 0.393 to 0.409; a longer
    // reach makes the change smaller.
    _bot._aim = {std::round(ctx.from.x + DetMath::cos(a) * BotPlayer::AIM_REACH),
                 std::round(ctx.from.y + DetMath::sin(a) * BotPlayer::AIM_REACH)};
    const PixelTerrain* terrain = game.pixel_terrain();
    if (plan.spell && terrain) {
        // Read back from the rounded aim, so the flight below follows the direction the aim point
        // really gives and not the one the search found.
        const double angle = DetMath::atan2(_bot._aim.y - ctx.from.y, _bot._aim.x - ctx.from.x);
        const BotFlight f =
            BotSpecial::is_bomb(plan.spell->spell_id)
                ? BotSpecial::bomb_fly(*terrain, ctx.from, angle, plan.speed, *plan.spell, ctx.discs,
                                       ctx.discs_no_owner)
                : BotAim::fly(*terrain, ctx.from, angle, plan.speed, ctx.discs, ctx.shooter,
                              BotAim::contact_radius(plan.spell.get()), BotAim::gravity_of(plan.spell.get()),
                              plan.spell.get(), nullptr, plan.arrow_target);
        // Angle, landing, hit and ticks now belong to the rounded aim, while value, rank and miss
        // keep the figures of the search.
        plan.angle = angle;
        plan.land = f.land;
        plan.hit = f.hit;
        plan.ticks = f.ticks;
    }
    _bot._miss_begin(game);
}

}  // namespace qel
