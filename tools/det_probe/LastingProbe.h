#pragma once
// The lasting-effects part of the determinism probe: a few hundred ticks of
// zapping storm shields and decay auras, chain hops, effect clocks, rain,
// storms, dark defences and the seat tables over a fixture arena.

#include <cstdint>

namespace qel {

uint64_t probe_lasting();

}  // namespace qel
