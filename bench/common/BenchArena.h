#pragma once
// The benchmarks' 1920 x 960 arena picture: rolling ground drawn from a
// seeded ClassicRNG, so every run of a benchmark meets the same terrain.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/ClassicRNG.h"
#include "core/Spell.h"
#include "platform/image/Image.h"

namespace qel::bench {

constexpr int ARENA_W = 1920;
constexpr int ARENA_H = 960;

// The minion the scenes summon among the wendrels: a 60 hp dwarf of size 32.
inline std::shared_ptr<Spell> dwarf_minion() {
    auto minion = std::make_shared<Spell>();
    minion->spell_name = "Summon Dwarf";
    minion->summon_creature = true;
    minion->creature_type_id = 1;
    minion->creature_hp = 60;
    minion->creature_size = 32;
    return minion;
}

// Ground columns from x 0 up to land_to (the rest is open: a sea where the
// arena has water), each one step of at most 2 px from its neighbour.
inline std::shared_ptr<Image> rolling_arena(int64_t seed, int land_to = ARENA_W) {
    auto img = std::make_shared<Image>(ARENA_W, ARENA_H);
    ClassicRNG rng(seed, -1);
    int ground = ARENA_H / 2;
    for (int x = 0; x < land_to; ++x) {
        ground = std::clamp(ground + rng.next_bounded(5) - 2, ARENA_H / 3, ARENA_H - 80);
        img->fill_rect({x, ground, 1, ARENA_H - ground}, Color8{120, 140, 70, 255});
    }
    return img;
}

}  // namespace qel::bench
