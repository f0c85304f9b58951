#pragma once
// The mover's part of the determinism probe: a few hundred ticks of several
// bodies walking, jumping, flying and being knocked about on a generated
// landscape that is dug while they move.

#include <cstdint>

namespace qel {

uint64_t probe_mover();

}  // namespace qel
