#pragma once
// The units' part of the determinism probe: thousands of ticks of four
// wendrels on a generated arena, walking, jumping, casting, flying, standing
// in towers, sinking and skidding, with their familiars following.

#include <cstdint>

namespace qel {

uint64_t probe_units();

}  // namespace qel
