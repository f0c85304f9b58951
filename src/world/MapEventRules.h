#pragma once
// The arenas' timed strikes as pure rules: the event table, the start and
// countdown, the strike place drawn from the turn's own generator, the smoke
// rain's marks, the monkeys' throw solver and the forecast walk over the turn
// order. Nothing here touches the shared random sequence: the turn's
// generator is seeded from [simulation seed, turn number], so the same turn
// always strikes the same spot on every peer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/det/Pcg32.h"
#include "world/EventPoint.h"

namespace qel {

struct MapEventEntry {
    std::string kind;
    int every = 1;
    std::string record;   // spell record id of the strike
    bool from_sky = false;
};

// What the forecast needs of the match: the turn order state, copied.
struct TurnOrderView {
    int turn_number = 0;
    int current_seat = 0;
    std::vector<bool> dead;          // one per seat
    bool team_mode = false;
    std::vector<int> teams;          // one per seat; -1 for none
    int last_of_side[2] = {-1, -1};
};

struct StrikeForecast {
    int turn = 0;
    double x = 0.0;
    bool from_sky = false;
    std::string spell;
    int player = 0;
    std::string kind;
    double dir = 0.0;  // smoke only: +1 or -1
};

struct ThrowSolution {
    int vx = 0;
    int vy = 0;
    int v = 0;
    bool reaches() const { return v != 0; }
};

struct SmokeRainPlan {
    std::vector<double> marks;  // in flight order
    double dir = 1.0;
};

class MapEventRules {
public:
    static constexpr int ROUNDS_BEFORE = 10;
    static constexpr int EDGE = 128;
    static constexpr double SKY_Y = -480.0;
    static constexpr int MONKEY_STATE = 36;
    static constexpr int MONKEY_CAP = 4;
    static constexpr int ARCANE_TARGETS_PLAYER_AFTER_ROUNDS = 20;
    static constexpr double LAUNCHER_UP = 32.0;
    static constexpr int LAUNCHER_MAX_AGE = 100;
    static constexpr int ZOMBIE_MONKEY_HEALTH = 75;
    static constexpr int SMOKE_RAIN = 3;
    static constexpr double SMOKE_SPREAD = 112.0;
    static constexpr int IMP_CREATURE_TYPE = 11;

    // The entry of an arena by its name; none for arenas without events.
    static std::optional<MapEventEntry> entry_for(const std::string& map_name);

    // start_from >= 0 wins; zombie monkeys on a monkey arena start at once;
    // else ten rounds of the seats.
    static int start_turn(int start_from, bool zombie_monkeys, const std::string& kind, int seat_count);
    static int rounds_left(int start, int turn_number, int seat_count);
    static double progress(int start, int turn_number);

    // The generator of turn t, apart from the shared sequence.
    static Pcg32 turn_generator(int64_t sim_seed, int64_t turn);
    static uint32_t draw_mod(Pcg32& gen, uint32_t m);
    // One draw: the strike x of turn t on a w-pixel arena.
    static double strike_x(Pcg32& gen, int width, int turn, int start, int seat_count);

    // The smoke rain's three marks and the flock's direction, drawn after x.
    static SmokeRainPlan smoke_rain(Pcg32& gen, double x, int width);

    // The launcher's arrow target: the seat's wendrel's feet after twenty
    // rounds unless it shelters in an arcane tower (no feet given), else the
    // living imp's feet nearest the strike point (minion-list order, only a
    // strictly smaller distance replaces), else a point drawn x first.
    static EventPoint arrow_target(int turn_number, int seat_count, const std::optional<EventPoint>& wendrel_feet,
                                   const std::vector<EventPoint>& imp_feet, double x, double floor_y, Pcg32& gen,
                                   int width);

    // The slope solve for a throw through (X, Y) in sixteenths of a pixel.
    static ThrowSolution throw_solve(int64_t X, int64_t Y);

    // The next seat_count turns' strikes, soonest first.
    static std::vector<StrikeForecast> next_strikes(const TurnOrderView& order, const MapEventEntry& entry,
                                                    int64_t sim_seed, int start, int width);
};

}  // namespace qel
