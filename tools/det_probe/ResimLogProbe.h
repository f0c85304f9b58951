#pragma once
// The re-simulation part of the determinism probe: the committed duel
// record's input log re-played headless (without the combat side), hashed
// from the light hashes taken every 60 ticks on the way.

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_resim_log(const std::string& record_path);

}  // namespace qel
