#pragma once
// The map events' strikes from the sky in a real match: a comet, a rain of
// chaos, a sky ray and a storm fired by the turn's generator, each followed
// for a few seconds of ticks, hashed from the drops and the full state.

#include <cstdint>

namespace qel {

uint64_t probe_map_strikes(const char* content_dir);

}  // namespace qel
