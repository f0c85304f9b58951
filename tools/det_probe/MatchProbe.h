#pragma once
// The match controller's part of the determinism probe: a few hundred ticks
// of a scripted three-seat match (walks, jumps, skips, a turn ended by its
// clock) run headless on a scene tree, hashed from its exact tick trace and
// its full state.

#include <cstdint>

namespace qel {

uint64_t probe_match();

}  // namespace qel
