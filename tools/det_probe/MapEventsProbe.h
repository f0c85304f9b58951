#pragma once
// The map events' part of the determinism probe: strikes from the first turn
// on a volcano arena and a monkey arena over a headless combat match, with
// salvos, growth stamps, monkey throws and forecasts over several turns.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_map_events(const std::string& content_root);

}  // namespace qel
