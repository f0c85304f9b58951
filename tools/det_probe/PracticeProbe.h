#pragma once
// The practice part of the determinism probe: the last lesson played from a
// fixed input log, with its pages, the player's skipped turns and the
// cyclopes' scripted turns (pick, jumps, walk and cast).

#include <cstdint>
#include <string>

namespace qel {

uint64_t probe_practice(const std::string& content_root);

}  // namespace qel
