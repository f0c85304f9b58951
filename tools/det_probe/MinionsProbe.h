#pragma once
// The minions' part of the determinism probe: a dwarf, a golem, a flying
// dragon, a swimming troll, a skidding giant, a planted tree and a pegasus
// carrying a recall device, driven by input samples, move intents, damage
// and knockbacks toward the sea, for thousands of ticks.

#include <cstdint>

namespace qel {

uint64_t probe_minions();

}  // namespace qel
