#pragma once
// The match's state hashes: what peers, replays and the idle freeze compare.
// Each reads the match as it stands; none changes it.
//
// Light hash (compared every 60 ticks in replays, and by the move checks):
//   [seat, turn, phase, [x16, y16, hp] per wendrel with a mover,
//    [x16, y16, hp] per minion with a mover]
//   x16 = round(x * 16), halves away from zero.
//
// Full state hash (compared at turn starts). A list; each simulation area
// appends its own entries at the end, never in between:
//   sim_frame, turn, seat, phase, rounds,
//   per wendrel: [x, y, vx, vy as bits, flags, hp, max hp, shield hp, tower hp],
//   per minion: [x, y, vx, vy as bits, flags, hp, owner],
//   per seat: its charges [slot count, each remaining],
//   live projectiles: [spell id, x, y, vx, vy bits, age] each,
//   water line and floor as bits, resolve and settle accumulators as bits,
//   sequential-fire accumulator as bits, the terrain bytes,
//   then, as one list where the combat side keeps them, the lasting tables:
//   buffs, cooldowns and statuses by seat, damage auras, persistent effects
//   and rain, storms, dark defences, pending chain hops, the map events'
//   volcanoes, flocks and throws.
//
// Rest hash (the idle freeze): each mover's position and velocity bits,
// health, the phase, the seat, live projectiles and the familiars' shown
// positions; four equal ticks in a row mean the world is at rest. The hash
// is that of the flat list rest_values gives.
//
// Land hash: the terrain picture's bytes (0 without a picture).

#include <cstdint>
#include <vector>

namespace qel {

class Game;

class StateHasher {
public:
    static int64_t light(const Game& g);
    static int64_t full(const Game& g);
    static int64_t rest(const Game& g);
    static void rest_values(const Game& g, std::vector<int64_t>& out);
    static int64_t land(const Game& g);
};

}  // namespace qel
