/*
 * Decides which event a map has, when it starts, where it strikes and what the coming turns will
 * bring. Strikes are drawn from a generator made afresh from the simulation seed and the turn
 * number, so next_strikes can work out a future turn without touching any running state. That
 * holds only while the draws are made in the same order and number: strike_x takes one, and
 * smoke_rain then takes its jitters followed by the direction. A change to the draws of either
 * must be matched in next_strikes.
 */
#include "world/MapEventRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/DetMath.h"
#include "platform/det/DetHasher.h"

namespace qel {

namespace {

struct TableRow {
    const char* map;
    const char* kind;
    int every;
    const char* record;
    bool from_sky;
};

// The array size must match the number of rows: a row removed without lowering it leaves a null
// map name, which entry_for would compare against.
constexpr std::array<TableRow, 9> EVENTS = {{
    {"Redur'o Dudizera", "volcano", 5, "volcano", false},
    {"Zovud Odova", "comet", 1, "comet", true},
    {"Goblin Caves", "fissure", 2, "fissure", false},
    {"Verad Izize", "storm", 1, "storm", true},
    {"Graveyard", "chaos", 1, "rain_of_chaos", true},
    {"Sky Castles", "sky_ray", 2, "sky_ray", true},
    {"Rod'Or Areririd", "monkey", 1, "monkey", true},
    {"Arcane Crystals", "arrows", 1, "arcane_arrow", false},
    {"Ashen Shrines", "smoke", 1, "smoke_bomb", true},
}};

// The callers pass a 32-bit draw, which is never negative, so the remainder is not negative
// either.
int64_t positive_mod(int64_t value, int64_t m) { return m <= 0 ? 0 : value % m; }

}  // namespace

std::optional<MapEventEntry> MapEventRules::entry_for(const std::string& map_name) {
    for (const TableRow& row : EVENTS)
        if (map_name == row.map) return MapEventEntry{row.kind, row.every, row.record, row.from_sky};
    return std::nullopt;
}

int MapEventRules::start_turn(int start_from, bool zombie_monkeys, const std::string& kind, int seat_count) {
    // A negative start_from means unset; 0 is a real choice and starts the event at once.
    if (start_from >= 0) return start_from;
    if (zombie_monkeys && kind == "monkey") return 0;
    return ROUNDS_BEFORE * std::max(1, seat_count);
}

int MapEventRules::rounds_left(int start, int turn_number, int seat_count) {
    const int n = std::max(1, seat_count);
    // Rounds up: with start 20, turn 13 and 4 seats, 7 turns remain and (19 - 13 + 4) / 4 gives 2
    // rounds. At the start turn itself it gives 0.
    const int64_t left = (static_cast<int64_t>(start) - 1 - turn_number + n) / n;
    return static_cast<int>(std::max<int64_t>(0, left));
}

double MapEventRules::progress(int start, int turn_number) {
    // The divisor is at least 1, so a start of 0 gives 0 on turn 0 and 1 from turn 1 on.
    const double p = static_cast<double>(turn_number) / static_cast<double>(std::max(1, start));
    return std::clamp(p, 0.0, 1.0);
}

Pcg32 MapEventRules::turn_generator(int64_t sim_seed, int64_t turn) {
    return Pcg32(static_cast<uint64_t>(DetHasher::hash_ints({sim_seed, turn})));
}

uint32_t MapEventRules::draw_mod(Pcg32& gen, uint32_t m) {
    // Drawn before m is tested, so the generator moves on by one step even when m is 0.
    const uint32_t d = gen.next_u32();
    return m == 0 ? 0 : d % m;
}

double MapEventRules::strike_x(Pcg32& gen, int width, int turn, int start, int seat_count) {
    const int64_t w = width;
    const int64_t n = std::max(1, seat_count);
    const int64_t rounds = std::max<int64_t>(0, (static_cast<int64_t>(turn) - start) / n);
    // Strikes begin exactly at EDGE from a side, since reach is 1 in the first round and any
    // remainder is then 0. Each further round lets them land up to EDGE farther in.
    const int64_t reach = EDGE * rounds + 1;
    const int64_t span = std::max<int64_t>(1, w - 2 * EDGE);
    const int64_t d = gen.next_u32();
    int64_t x = 0;
    if (d % 2 != 0) {
        x = w - EDGE - positive_mod(d, reach);
        // Once the reach runs past the far edge, the same draw is spread over the whole span
        // instead. Reusing d keeps the cost at one draw on every path.
        if (x < EDGE) x = EDGE + d % span;
    } else {
        x = EDGE + positive_mod(d, reach);
        if (x > w - EDGE) x = EDGE + d % span;
    }
    return static_cast<double>(x);
}

SmokeRainPlan MapEventRules::smoke_rain(Pcg32& gen, double x, int width) {
    SmokeRainPlan plan;
    const double lo = 64.0;
    const double hi = static_cast<double>(width) - 64.0;
    for (int i = 0; i < SMOKE_RAIN; ++i) {
        // The remainder 0..48 is shifted to -24..24, and the first three marks sit around x at
        // -SMOKE_SPREAD, 0 and +SMOKE_SPREAD.
        const double jitter = static_cast<double>(static_cast<int64_t>(gen.next_u32() % 49) - 24);
        const double mark = x + static_cast<double>(i - 1) * SMOKE_SPREAD + jitter;
        // A too narrow arena leaves no span between the limits: the low limit wins.
        plan.marks.push_back(std::max(lo, std::min(hi, mark)));
    }
    plan.dir = gen.next_u32() % 2 == 0 ? 1.0 : -1.0;
    // Puts the marks in the order of travel: rising x for dir 1, falling for -1.
    std::sort(plan.marks.begin(), plan.marks.end());
    if (plan.dir < 0.0) std::reverse(plan.marks.begin(), plan.marks.end());
    return plan;
}

EventPoint MapEventRules::arrow_target(int turn_number, int seat_count, const std::optional<EventPoint>& wendrel_feet,
                                       const std::vector<EventPoint>& imp_feet, double x, double floor_y, Pcg32& gen,
                                       int width) {
    // The test is strict, so the switch to wendrel_feet comes one turn after the limit; without
    // that point the nearest imp is still used.
    if (turn_number > ARCANE_TARGETS_PLAYER_AFTER_ROUNDS * std::max(1, seat_count) && wendrel_feet) return *wendrel_feet;
    const EventPoint* best = nullptr;
    double best_d = 0.0;
    for (const EventPoint& f : imp_feet) {
        const double d = std::fabs(f.x - x) + std::fabs(f.y - floor_y);
        // Nearest by horizontal plus vertical distance from (x, floor_y); on a tie the earlier
        // entry wins. The generator is used only when the list is empty.
        if (!best || d < best_d) {
            best = &f;
            best_d = d;
        }
    }
    if (best) return *best;
    const int64_t span_x = std::max<int64_t>(1, static_cast<int64_t>(width) - 2 * EDGE);
    const int64_t span_y = std::max<int64_t>(1, static_cast<int64_t>(floor_y) - EDGE);
    const double px = static_cast<double>(EDGE + gen.next_u32() % span_x);
    const double py = static_cast<double>(EDGE + gen.next_u32() % span_y);
    return {px, py};
}

// Solves a*u*u + x*u + (a - y) = 0 for the slope u of a throw that passes through (X, Y), with y
// growing downwards and a pull of 4 per step squared. Example: X = 1024, Y = 0 at speed 64 gives a
// = 512, a discriminant of 0 and u = -1, so the result is 45, -45, 64.
ThrowSolution MapEventRules::throw_solve(int64_t X, int64_t Y) {
    const double x = static_cast<double>(X);
    const double y = static_cast<double>(Y);
    int v = 64;
    auto a_for = [x](int speed) { return 4.0 * x * x / (2.0 * static_cast<double>(speed) * static_cast<double>(speed)); };
    double a = a_for(v);
    const double b = x;
    double c = a - y;
    // Raises the speed in steps of 8 until the point is in reach, so the slowest fitting step is
    // used, up to 768. X = 0 makes a zero at once and ends in the empty result.
    while (a != 0.0) {
        if (b * b - 4.0 * a * c >= 0.0) break;
        if (v >= 768) break;
        v += 8;
        a = a_for(v);
        c = a - y;
    }
    const double disc = b * b - 4.0 * a * c;
    if (a == 0.0 || disc < 0.0) return {};
    const double root = DetMath::sqrt(disc);
    const double u1 = (-b + root) / (2.0 * a);
    const double u2 = (-b - root) / (2.0 * a);
    // Of the two arcs through the point, the flatter one is taken.
    const double u = std::fabs(u1) > std::fabs(u2) ? u2 : u1;
    const double vv = static_cast<double>(v) * static_cast<double>(v);
    int vx = static_cast<int>(DetMath::sqrt(vv / (u * u + 1.0)));
    int vy = u != 0.0 ? static_cast<int>(DetMath::sqrt(vv / (1.0 / (u * u) + 1.0))) : 0;
    if (X < 0) vx = -vx;
    if (u * x < 0.0) vy = -vy;
    return {vx, vy, v};
}

std::vector<StrikeForecast> MapEventRules::next_strikes(const TurnOrderView& order, const MapEventEntry& entry,
                                                        int64_t sim_seed, int start, int width) {
    std::vector<StrikeForecast> out;
    const int n = static_cast<int>(order.dead.size());
    if (n == 0 || order.current_seat < 0 || order.current_seat >= n) return out;
    // The team values index last below, so a list of the wrong length or with a value other than 0
    // or 1 falls back to plain seat order.
    const bool teams = order.team_mode && static_cast<int>(order.teams.size()) == n &&
                       std::all_of(order.teams.begin(), order.teams.end(), [](int t) { return t == 0 || t == 1; });
    int last[2] = {order.last_of_side[0], order.last_of_side[1]};
    int64_t t = order.turn_number;
    int cur = order.current_seat;
    const int every = std::max(1, entry.every);
    for (int round = 0; round < n; ++round) {
        ++t;
        int k = -1;
        if (teams) {
            const int side = order.teams[static_cast<size_t>(cur)];
            last[side] = cur;
            for (int pass = 0; pass < 2 && k < 0; ++pass) {
                // The other side is tried first, starting after the seat it last used; the own
                // side follows only when nobody there is alive.
                const int searched = pass == 0 ? 1 - side : side;
                int j = last[searched];
                for (int step = 0; step < n; ++step) {
                    j = (j + 1 + n) % n;
                    if (order.teams[static_cast<size_t>(j)] != searched) continue;
                    if (!order.dead[static_cast<size_t>(j)]) {
                        k = j;
                        break;
                    }
                    // A dead seat passed over uses up a turn number; seats of the side not
                    // searched do not.
                    ++t;
                }
            }
        } else {
            // Example: at turn 10 with seat 1 of 4 playing and seat 2 dead, turn 11 is spent on
            // seat 2 and seat 3 plays turn 12. The last candidate is the current seat, so a lone
            // survivor follows itself.
            int cand = (cur + 1) % n;
            for (int tries = 0; tries < n; ++tries) {
                if (!order.dead[static_cast<size_t>(cand)]) {
                    k = cand;
                    break;
                }
                cand = (cand + 1) % n;
                ++t;
            }
        }
        if (k < 0) break;
        cur = k;
        // The rhythm counts from turn 0, not from start: every 5 with start 12 strikes first on
        // turn 15.
        if (t < start || t % every != 0) continue;
        Pcg32 gen = turn_generator(sim_seed, t);
        StrikeForecast s;
        s.turn = static_cast<int>(t);
        s.x = strike_x(gen, width, static_cast<int>(t), start, n);
        s.from_sky = entry.from_sky;
        s.spell = entry.record;
        s.player = k;
        s.kind = entry.kind;
        if (entry.kind == "smoke") {
            // Steps over the jitter draws of smoke_rain, so the next draw is the one it takes its
            // direction from.
            for (int skip = 0; skip < SMOKE_RAIN; ++skip) gen.next_u32();
            s.dir = gen.next_u32() % 2 == 0 ? 1.0 : -1.0;
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace qel
