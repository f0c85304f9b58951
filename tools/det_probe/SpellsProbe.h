#pragma once
// The spell behaviours' part of the determinism probe: bursts, clockwork,
// breaths, stream carriers and water balls of the shipped records cast over a
// generated arena with wendrels; every shot's position in sixteenths and the
// hit points hashed each tick, the terrain at the end.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_spells(const std::string& content_root);

}  // namespace qel
