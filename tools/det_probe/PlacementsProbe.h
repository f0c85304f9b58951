#pragma once
// The placements part of the determinism probe: shields and walls (one with
// a trap) bending a stream of shots, every scatter pattern, and the spot
// rules of clicked casts over a grid of points.

#include <cstdint>

namespace qel {

uint64_t probe_placements();

}  // namespace qel
