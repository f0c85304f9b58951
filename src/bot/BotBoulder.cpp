// The mega boulder's search and worth: the search tries three or two speeds
// a part on a cheap ring of probes; only the chosen flight is re-flown
// exactly. The flight itself is BotBoulderRun's.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>

#include "bot/BotAim.h"
#include "bot/BotBoulderRun.h"
#include "bot/BotSpecial.h"
#include "core/DetMath.h"
#include "core/PixelTerrain.h"
#include "match/Game.h"

namespace qel {

namespace {

// The pointer reaches into f.blasts, so it holds only while that flight lives unchanged. It is
// null when the flight ended with no blast, or with the crack alone.
const BotBoulderFlight::Blast* first_blow(const BotBoulderFlight& f) {
    for (const BotBoulderFlight::Blast& b : f.blasts)
        if (!b.crack) return &b;
    return nullptr;
}

}  // namespace

// The run ends itself once its step count reaches BOULDER_TICKS, so the first advance already
// finishes it. A launch that is not finite is done before any step and comes back with 0 ticks.
BotBoulderFlight BotSpecial::boulder_fly(const PixelTerrain& terrain, Point2 from, double angle, double speed,
                                         const std::vector<BotUnit>& units, const Node* me_node, bool exact,
                                         bool keep_trace) {
    BotBoulderRun run(terrain, from, angle, speed, units, me_node, exact, keep_trace);
    while (!run.advance(BOULDER_TICKS)) {
    }
    return run.take();
}

// Sums the worth of the blows, each priced against the same list of units, which is not updated
// from one blow to the next. A flight with no blow is worth 0.
double BotSpecial::boulder_value(const Game& game, int me, const Spell& spell, const BotBoulderFlight& flight,
                                 const std::vector<BotUnit>& units) {
    // A copy, as the caller's spell must keep its own damage range: blows that met rock are still
    // priced with it.
    Spell on_unit = spell;
    on_unit.damage_min = 12;
    on_unit.damage_max = 25;
    double v = 0.0;
    for (const BotBoulderFlight::Blast& b : flight.blasts) {
        if (b.crack) continue;
        v += BotEval::value(game, me, b.on_unit ? on_unit : spell, b.at, "rock", units);
    }
    return v;
}

BotPlan BotSpecial::boulder_search(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                                   const std::vector<BotUnit>& units, const Node* me_node, int part) {
    BotPlan best;
    for (int k = 0; boulder_step(game, me, spell, from, foe_pos, units, me_node, part, k, best); ++k) {
    }
    return best;
}

// Tries row part + k * BOULDER_PARTS of the speed table, so different parts never share a row and
// a search can be spread over calls. `best` carries the choice from call to call, and false means
// this part has no further row.
bool BotSpecial::boulder_step(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                              const std::vector<BotUnit>& units, const Node* me_node, int part, int k, BotPlan& best) {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t || part < 0 || part >= BOULDER_PARTS || k < 0) return false;
    const std::vector<std::pair<int, double>>& table = BotAim::speeds();
    const size_t i = static_cast<size_t>(part) + static_cast<size_t>(k) * BOULDER_PARTS;
    if (i >= table.size()) return false;
    const auto [bar, speed] = table[i];
    for (const double angle : BotAim::angles_through(from, foe_pos, speed, BOULDER_GRAVITY)) {
        const BotBoulderFlight f = boulder_fly(*t, from, angle, speed, units, me_node, false);
        const BotBoulderFlight::Blast* blow = first_blow(f);
        if (!blow) continue;
        const double value = boulder_value(game, me, spell, f, units);
        // Between flights of like worth the weaker and shorter one wins: bar 50 and 200 ticks cost
        // 0.01 * (60 + 200) = 2.6 of the value.
        const double rank = value - 0.01 * (1.2 * bar + f.ticks);
        const double best_rank = best.ok ? best.rank : -std::numeric_limits<double>::infinity();
        // A tie keeps the flight found earlier. The infinite start lets the first flight with a
        // blow in even when its rank is negative.
        if (rank <= best_rank) continue;
        best.ok = true;
        best.angle = angle;
        best.speed = speed;
        best.bar = bar;
        best.value = value;
        best.rank = rank;
        best.land = blow->at;
        best.miss = DetMath::sqrt((blow->at.x - foe_pos.x) * (blow->at.x - foe_pos.x) +
                                  (blow->at.y - foe_pos.y) * (blow->at.y - foe_pos.y));
        best.hit = "rock";
        best.ticks = f.ticks;
        // Counts the crack as well, though it adds nothing to the value.
        best.blasts = static_cast<int>(f.blasts.size());
    }
    return i + BOULDER_PARTS < table.size();
}

// Flies the chosen angle and speed again with the terrain's circle outlines in place of the cheap
// ring. Without a terrain or a chosen flight it gives an empty plan.
BotPlan BotSpecial::boulder_refine(const Game& game, int me, const Spell& spell, Point2 from, Point2 foe_pos,
                                   const std::vector<BotUnit>& units, const Node* me_node, const BotPlan& best) {
    const PixelTerrain* t = game.pixel_terrain();
    if (!t || !best.ok || !best.angle) return BotPlan{};
    BotBoulderRun run(*t, from, *best.angle, best.speed, units, me_node, true, false);
    while (!run.advance(BOULDER_TICKS)) {
    }
    return boulder_refined(game, me, spell, foe_pos, units, best, run.flight());
}

BotPlan BotSpecial::boulder_refined(const Game& game, int me, const Spell& spell, Point2 foe_pos,
                                    const std::vector<BotUnit>& units, const BotPlan& best, const BotBoulderFlight& f) {
    // Angle, speed, bar and rank stay those of the search. If the exact flight has no blow, land
    // and miss stay too, while the value becomes 0.
    BotPlan out = best;
    out.value = boulder_value(game, me, spell, f, units);
    out.blasts = static_cast<int>(f.blasts.size());
    if (const BotBoulderFlight::Blast* blow = first_blow(f)) {
        out.land = blow->at;
        out.miss = DetMath::sqrt((blow->at.x - foe_pos.x) * (blow->at.x - foe_pos.x) +
                                 (blow->at.y - foe_pos.y) * (blow->at.y - foe_pos.y));
    }
    out.ticks = f.ticks;
    return out;
}

}  // namespace qel
